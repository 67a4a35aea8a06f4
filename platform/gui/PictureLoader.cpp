#include "PictureLoader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstring>

std::optional<CPictureLoader::Loaded> CPictureLoader::Load(const QString& path, CPaletteConverter::Dither dither,
                                                           QString* why)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);  // a photograph's orientation, as viewers show it
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return std::nullopt;
    }
    // Straight (not premultiplied) alpha: half opaque means alpha 128 whatever the colour.
    image.convertTo(QImage::Format_RGBA8888);
    Loaded loaded;
    const std::optional<CPaletteConverter::Result> result = CPaletteConverter(dither).Convert(
        image.constBits(), image.bytesPerLine(), image.width(), image.height(), loaded.dib);
    if (!result) {
        if (why)
            *why = QStringLiteral("not enough memory for a picture of %1 x %2").arg(image.width()).arg(image.height());
        return std::nullopt;
    }
    loaded.result = *result;
    return loaded;
}

QImage CPictureLoader::ToImage(const CDib& dib)
{
    if (dib.IsEmpty())
        return {};
    QImage image(dib.GetWidth(), dib.GetHeight(), QImage::Format_Indexed8);
    if (image.isNull())
        return {};
    QList<QRgb> colors(256);
    const RGBQUAD* table = dib.GetColorTable();
    for (int i = 0; i < 256; ++i)
        colors[i] = qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue);
    image.setColorTable(colors);
    for (int y = 0; y < dib.GetHeight(); ++y)
        std::memcpy(image.scanLine(y), dib.GetPixelAddress(0, y), std::size_t(dib.GetWidth()));
    return image;
}

QImage CPictureLoader::Preview(const QString& path, CPaletteConverter::Dither dither)
{
    CDib bitmap;
    try {
        if (bitmap.LoadFromFile(QFile::encodeName(path).toStdString()))
            return ToImage(bitmap);
    } catch (const std::exception&) {
        return {};
    }
    const std::optional<Loaded> loaded = Load(path, dither);
    return loaded ? ToImage(loaded->dib) : QImage();
}
