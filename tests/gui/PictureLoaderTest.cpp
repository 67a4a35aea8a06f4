// Pictures read for import: a PNG is read a row at a time and converted
// as it comes, every other format whole through Qt's readers; either way
// the picture must come out as Qt reads it.

#include "imaging/Dib.h"
#include "imaging/PaletteConverter.h"
#include "platform/gui/PictureLoader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Dither = CPaletteConverter::Dither;

QImage Make(int width, int height, QImage::Format format, const std::function<QColor(int, int)>& pixel)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, pixel(x, y));
    return image.convertToFormat(format);
}

QColor Shade(int x, int y)
{
    return QColor(int(120 + 90 * std::sin(x * 0.11 + y * 0.05)), int(110 + 80 * std::sin(y * 0.09 - x * 0.03 + 1)),
                  int(100 + 90 * std::cos(x * 0.07 + y * 0.13)));
}

std::vector<std::uint8_t> Bytes(const CDib& dib)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < dib.GetHeight(); ++y)
        bytes.insert(bytes.end(), dib.GetPixelAddress(0, y), dib.GetPixelAddress(0, y) + dib.GetStride());
    return bytes;
}

// The picture as Qt reads it, converted whole.
std::vector<std::uint8_t> AsQtReadsIt(const QString& path, Dither dither, CPaletteConverter::Result* result)
{
    QImage image = QImageReader(path).read();
    EXPECT_FALSE(image.isNull());
    image.convertTo(QImage::Format_RGBA8888);
    CDib dib;
    const auto converted = CPaletteConverter(dither).Convert(image.constBits(), image.bytesPerLine(), image.width(),
                                                             image.height(), dib);
    EXPECT_TRUE(converted.has_value());
    if (converted && result)
        *result = *converted;
    return Bytes(dib);
}

TEST(PictureLoader, APngReadRowByRowIsThePictureQtReads)
{
    struct Case {
        const char* name;
        QImage image;
    };
    auto soft = [](int x, int y) {
        QColor c = Shade(x, y);
        c.setAlpha(x < 10 ? 0 : x < 20 ? 100 : x < 30 ? 200 : 255);
        return c;
    };
    const Case cases[] = {
        {"rgb", Make(97, 61, QImage::Format_RGB32, Shade)},
        {"rgba", Make(97, 61, QImage::Format_ARGB32, soft)},
        {"sixteen bits", Make(50, 40, QImage::Format_RGBA64, soft)},
        {"palette", Make(64, 33, QImage::Format_Indexed8, Shade)},
        {"palette with clear", Make(64, 33, QImage::Format_Indexed8, soft)},
        {"grey", Make(70, 20, QImage::Format_Grayscale8, Shade)},
        {"grey sixteen bits", Make(70, 20, QImage::Format_Grayscale16, Shade)},
        {"one bit", Make(41, 9, QImage::Format_Mono, [](int x, int y) { return (x + y) % 3 ? Qt::white : Qt::black; })},
        {"one pixel", Make(1, 1, QImage::Format_RGB32, Shade)},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".png");
        ASSERT_TRUE(c.image.save(path, "PNG"));
        for (Dither d : {Dither::Diffusion, Dither::Ordered, Dither::None}) {
            CPaletteConverter::Result expected;
            const std::vector<std::uint8_t> want = AsQtReadsIt(path, d, &expected);
            const std::optional<CPictureLoader::Loaded> loaded = CPictureLoader::Load(path, d);
            ASSERT_TRUE(loaded.has_value());
            EXPECT_TRUE(Bytes(loaded->dib) == want) << int(d);
            EXPECT_EQ(loaded->result.transparent, expected.transparent);
            EXPECT_EQ(loaded->result.keyIndex, expected.keyIndex);
            EXPECT_EQ(loaded->result.colorsUsed, expected.colorsUsed);
        }
    }
}

TEST(PictureLoader, ADamagedPictureIsRefusedWithTheReadersAccount)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png");
    ASSERT_TRUE(Make(200, 150, QImage::Format_RGB32, Shade).save(good, "PNG"));
    QFile file(good);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    QByteArray flipped = bytes;
    flipped[bytes.size() / 2] = char(flipped[bytes.size() / 2] ^ 0x5A);
    const Case cases[] = {
        {"cut short", bytes.left(bytes.size() / 2)},
        {"header only", bytes.left(40)},
        {"a byte changed", flipped},
        {"not a picture", QByteArray("\x89PNG\r\n\x1a\n and then nothing like one")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QString(c.name) + ".png");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(c.bytes);
        out.close();
        QString why;
        EXPECT_FALSE(CPictureLoader::Load(path, Dither::Diffusion, &why).has_value());
        EXPECT_FALSE(why.isEmpty());
    }
}

// TIFF and WebP (lossless) come through Qt's plug-ins: the same picture
// imports as from a PNG.
class PictureLoaderFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(PictureLoaderFormats, ImportLikeThePng)
{
    const QByteArray format = GetParam();
    if (!QImageWriter::supportedImageFormats().contains(format) || !QImageReader::supportedImageFormats().contains(format))
        GTEST_SKIP() << "no Qt image plug-in for " << format.constData() << " here (qt6-image-formats-plugins)";
    QTemporaryDir dir;
    const QImage image = Make(97, 61, QImage::Format_RGB32, Shade);
    const QString png = dir.filePath("picture.png"), other = dir.filePath("picture." + QString::fromLatin1(format));
    ASSERT_TRUE(image.save(png, "PNG"));
    QImageWriter writer(other, format);
    writer.setQuality(100);  // WebP: lossless
    ASSERT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    for (Dither d : {Dither::Diffusion, Dither::Ordered, Dither::None}) {
        const auto fromPng = CPictureLoader::Load(png, d), fromOther = CPictureLoader::Load(other, d);
        ASSERT_TRUE(fromPng && fromOther) << int(d);
        EXPECT_TRUE(Bytes(fromOther->dib) == Bytes(fromPng->dib)) << int(d);
        EXPECT_EQ(fromOther->result.colorsUsed, fromPng->result.colorsUsed);
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureLoaderFormats, ::testing::Values("tiff", "webp", "bmp"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
