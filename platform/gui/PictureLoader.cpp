#include "platform/gui/PictureLoader.h"

#include "imaging/ArrivingRows.h"
#include "platform/gui/PngRowReader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstring>
#include <future>
#include <vector>

namespace {

// The format a picture's first bytes show, for the formats most pictures
// come in. Told the format, the reader asks only the plug-in that reads
// it; left to find it, it loads every image plug-in there is to ask each.
QByteArray FormatOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = file.read(16);
    if (head.startsWith("\x89PNG\r\n\x1a\n"))
        return "png";
    if (head.startsWith("\xff\xd8\xff"))
        return "jpeg";
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return "gif";
    if (head.startsWith("BM"))
        return "bmp";
    if (head.startsWith("RIFF") && head.mid(8, 4) == "WEBP")
        return "webp";
    if (head.startsWith("II*\0") || head.startsWith("MM\0*"))
        return "tiff";
    return {};
}

// The converters kept for the process: each fills its table of nearest
// colours once.
const CPaletteConverter& ConverterFor(CPaletteConverter::Dither dither)
{
    static const CPaletteConverter diffusion(CPaletteConverter::Dither::Diffusion),
        ordered(CPaletteConverter::Dither::Ordered), none(CPaletteConverter::Dither::None);
    switch (dither) {
    case CPaletteConverter::Dither::Diffusion:
        return diffusion;
    case CPaletteConverter::Dither::Ordered:
        return ordered;
    case CPaletteConverter::Dither::None:
        break;
    }
    return none;
}

QImage Read(const QString& path, QString* why)
{
    const QByteArray format = FormatOf(path);
    if (!format.isEmpty()) {
        QImageReader reader(path, format);
        reader.setAutoDetectImageFormat(false);
        reader.setAutoTransform(true);  // a photograph's orientation, as viewers show it
        QImage image = reader.read();
        if (!image.isNull())
            return image;
    }
    // Not what its first bytes looked like, or no plug-in for it: every
    // reader there is may try.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull() && why)
        *why = reader.errorString();
    return image;
}

// A PNG converted while it is read: the rows reach the converter, on a
// thread of its own, as they come. Nothing when the file is not read here
// or is damaged; the whole reader then tries it.
std::optional<CPictureLoader::Loaded> LoadPng(const QString& path, const CPaletteConverter& converter)
{
    CPngRowReader png(QFile::encodeName(path).toStdString());
    if (!png.IsOpen())
        return std::nullopt;
    std::vector<std::uint8_t> pixels;
    try {
        pixels.resize(std::size_t(png.Width()) * std::size_t(png.Height()) * 4);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    const std::ptrdiff_t stride = std::ptrdiff_t(png.Width()) * 4;
    CArrivingRows rows;
    CPictureLoader::Loaded loaded;
    std::future<std::optional<CPaletteConverter::Result>> converted;
    try {
        converted = std::async(std::launch::async, [&] {
            return converter.Convert(pixels.data(), stride, png.Width(), png.Height(), loaded.dib,
                                     CPaletteConverter::Layout::Rgba, &rows);
        });
    } catch (const std::system_error&) {
        return std::nullopt;
    }
    const bool read = png.Read(pixels.data(), stride, rows);
    const std::optional<CPaletteConverter::Result> result = converted.get();
    if (!read || !result)
        return std::nullopt;
    loaded.result = *result;
    return loaded;
}

}  // namespace

std::optional<CPictureLoader::Loaded> CPictureLoader::Load(const QString& path, CPaletteConverter::Dither dither,
                                                           QString* why)
{
    const CPaletteConverter& converter = ConverterFor(dither);
    converter.Prepare();  // the nearest colours are found while the picture is read
    if (FormatOf(path) == "png") {
        if (std::optional<Loaded> loaded = LoadPng(path, converter))
            return loaded;
    }
    QImage image = Read(path, why);
    if (image.isNull())
        return std::nullopt;
    // Straight (not premultiplied) alpha: half opaque means alpha 128
    // whatever the colour. Most pictures come as one of these two, which
    // the converter reads as they are.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    Loaded loaded;
    const std::optional<CPaletteConverter::Result> result =
        converter.Convert(image.constBits(), image.bytesPerLine(), image.width(), image.height(), loaded.dib,
                          CPaletteConverter::Layout::Bgra);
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
