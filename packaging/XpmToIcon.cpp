// xpm_to_icon IN.xpm OUT.png [SIZE] | IN.xpm OUT.svg: the package's icons
// from the designer's own pictures, made at build time. A PNG is scaled to
// SIZE pixels square (crisp at whole multiples, smoothed otherwise); the
// SVG draws each run of equal pixels of a row as one rectangle, so that it
// scales to any size.

#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

bool WriteSvg(const QImage& image, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream out(&file);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << image.width() << "\" height=\"" << image.height()
        << "\" viewBox=\"0 0 " << image.width() << ' ' << image.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb colour = image.pixel(x, y);
            int end = x + 1;
            while (end < image.width() && image.pixel(end, y) == colour)
                ++end;
            if (qAlpha(colour) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\"#"
                    << QString::asprintf("%02x%02x%02x", qRed(colour), qGreen(colour), qBlue(colour)) << '"';
                if (qAlpha(colour) != 255)
                    out << " fill-opacity=\"" << QString::number(qAlpha(colour) / 255.0, 'f', 3) << '"';
                out << "/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    out.flush();
    return out.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: xpm_to_icon IN.xpm OUT.png [SIZE] | IN.xpm OUT.svg\n", stderr);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]), "XPM").convertToFormat(QImage::Format_ARGB32);
    const QString out = QString::fromLocal8Bit(argv[2]);
    bool written = false;
    if (!image.isNull() && out.endsWith(QStringLiteral(".svg"))) {
        written = WriteSvg(image, out);
    } else if (!image.isNull()) {
        const int size = argc == 4 ? std::atoi(argv[3]) : image.width();
        const bool whole = size > 0 && size % image.width() == 0 && size % image.height() == 0;
        const QImage scaled = size == image.width() ? image
                              : size > 0 ? image.scaled(size, size, Qt::IgnoreAspectRatio,
                                                        whole ? Qt::FastTransformation : Qt::SmoothTransformation)
                                         : QImage();
        written = !scaled.isNull() && scaled.save(out, "PNG");
    }
    if (!written) {
        std::fprintf(stderr, "xpm_to_icon: cannot convert %s\n", argv[1]);
        return 1;
    }
    return 0;
}
