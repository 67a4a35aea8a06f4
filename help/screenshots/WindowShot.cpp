// Writes a picture of one X window as PNG, for the help pages' pictures:
//   help_window_shot WINDOW-ID OUT.png
// It waits until the window has painted: two grabs a moment apart that
// agree and are not one flat colour.

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

namespace {

bool IsFlat(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: help_window_shot WINDOW-ID OUT.png\n");
        return 2;
    }
    bool ok = false;
    const WId window = QString::fromLocal8Bit(argv[1]).toULongLong(&ok, 0);
    if (!ok) {
        std::fprintf(stderr, "help_window_shot: %s is no window id\n", argv[1]);
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    QImage last;
    while (clock.elapsed() < 10000) {
        const QImage image = QGuiApplication::primaryScreen()->grabWindow(window).toImage();
        if (!image.isNull() && !IsFlat(image) && image == last) {
            if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
                std::fprintf(stderr, "help_window_shot: cannot write %s\n", argv[2]);
                return 1;
            }
            return 0;
        }
        last = image;
        QThread::msleep(250);
    }
    std::fprintf(stderr, "help_window_shot: window %s did not settle\n", argv[1]);
    return 1;
}
