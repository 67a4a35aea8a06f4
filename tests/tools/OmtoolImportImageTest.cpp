// omtool import-image: pictures of any format become bitmaps that the
// programs' own reader takes, in console colours.

#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "tests/tools/OmtoolRun.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the real omtool on pictures written to a temporary folder and checks the bitmaps it leaves
// behind. Make paints the input pixel by pixel, and Console supplies exact palette colours for the
// test that expects indices back. A finished bitmap is then read a second time, through omtool's
// own bitmap command or directly with CDib, so the importer's report is not the only evidence. The
// last test turns to failures, where the exit status, the two output streams and the absence of
// the output file are what count.
QColor Console(int index)
{
    const RGBQUAD q = CConsolePalette::Console().GetColorTable()[index];
    return QColor(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

QImage Make(int width, int height, QImage::Format format, const std::function<QColor(int, int)>& pixel)
{
    // Painting happens in ARGB32 and the conversion comes last, because setPixelColor cannot take
    // a free colour in a paletted format such as Indexed8.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelColor(x, y, pixel(x, y));
    return image.convertToFormat(format);
}

TEST(OmtoolImportImage, ConvertsEveryFormatToABitmapTheReaderTakes)
{
    struct Case {
        const char* file;
        const char* format;
        QImage image;
        bool transparent;
    };
    // Stays within QColor's 0 to 255 for the largest picture below: at 64x32 the last pixel is 63
    // * 4 = 252 and 31 * 8 = 248.
    auto ramp = [](int x, int y) { return QColor(x * 4, y * 8, 128); };
    // Columns 0 to 7 are fully clear, so pixel (0, 0) is one of them; the key index check at the
    // end of the loop reads that pixel.
    auto halfClear = [](int x, int) { return x < 8 ? QColor(0, 0, 0, 0) : QColor(200, 30, 30); };
    // The sizes matter too: 33 pixels of one byte need padding to 36 in a bitmap row, 64, 16 and
    // 20 need none, and 1x1 is the smallest picture there is.
    const Case cases[] = {
        {"ramp.png", "PNG", Make(64, 32, QImage::Format_RGB32, ramp), false},
        {"clear.png", "PNG", Make(16, 4, QImage::Format_ARGB32, halfClear), true},
        {"indexed.png", "PNG", Make(20, 10, QImage::Format_Indexed8, ramp), false},
        {"photo.jpg", "JPEG", Make(64, 32, QImage::Format_RGB32, ramp), false},
        {"deep.bmp", "BMP", Make(33, 7, QImage::Format_RGB32, ramp), false},
        {"one.png", "PNG", Make(1, 1, QImage::Format_RGB32, ramp), false},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString in = dir.filePath(c.file), out = dir.filePath(QString(c.file) + ".bmp");
        ASSERT_TRUE(c.image.save(in, c.format));
        const ToolRun r = Omtool({"import-image", in, out});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_EQ(r.json["width"].toInt(), c.image.width());
        EXPECT_EQ(r.json["height"].toInt(), c.image.height());
        EXPECT_EQ(r.json["transparent"].toBool(), c.transparent);
        // The key index is null exactly when the picture has no clear pixel, so a reader can tell
        // "no key" from index 0.
        EXPECT_EQ(r.json["keyIndex"].isNull(), !c.transparent);
        EXPECT_GE(r.json["colorsUsed"].toInt(), 1);
        EXPECT_LE(r.json["colorsUsed"].toInt(), 256);

        // A second run reads the file just written; its "ok" is the bitmap reader's verdict, not
        // the importer's.
        const ToolRun back = Omtool({"bitmap", out});
        ASSERT_EQ(back.status, 0);
        EXPECT_TRUE(back.json["ok"].toBool()) << back.out.toStdString();
        EXPECT_EQ(back.json["width"].toInt(), c.image.width());
        EXPECT_EQ(back.json["height"].toInt(), c.image.height());
        if (c.transparent) {
            CDib dib;
            ASSERT_TRUE(dib.LoadFromFile(out.toStdString()));
            EXPECT_EQ(dib.GetPixelValue(0, 0), r.json["keyIndex"].toInt());
        }
    }
}

TEST(OmtoolImportImage, ConsoleColoursComeBackAsTheirIndices)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("exact.png"), out = dir.filePath("exact.bmp");
    // 256 pixels, one for each palette index: the pixel at x = 3, y = 2 has the colour of entry 2
    // * 16 + 3 = 35.
    ASSERT_TRUE(Make(16, 16, QImage::Format_RGB32, [](int x, int y) { return Console(y * 16 + x); }).save(in));
    for (const char* dither : {"diffusion", "ordered", "none"}) {
        const ToolRun r = Omtool({"import-image", in, out, "--dither", dither});
        ASSERT_EQ(r.status, 0) << dither << r.err.toStdString();
        EXPECT_EQ(r.json["colorsUsed"].toInt(), 256) << dither;
        CDib dib;
        ASSERT_TRUE(dib.LoadFromFile(out.toStdString()));
        // Compares indices, not colours. A colour that is already in the palette leaves no error
        // to spread, so the three dither choices must agree here.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(dib.GetPixelValue(x, y), y * 16 + x) << dither << " " << x << "," << y;
    }
}

TEST(OmtoolImportImage, DitherChoiceChangesTheResult)
{
    QTemporaryDir dir;
    const QString in = dir.filePath("grey.png");
    // A ramp of greys from 0 to 127, one a column. Palette colours alone would not do, since the
    // test above shows that they come out alike under every choice.
    ASSERT_TRUE(Make(128, 16, QImage::Format_RGB32, [](int x, int) { return QColor(x, x, x); }).save(in));
    QStringList digests;
    for (const char* dither : {"diffusion", "ordered", "none"}) {
        const QString out = dir.filePath(QString(dither) + ".bmp");
        ASSERT_EQ(Omtool({"import-image", in, out, "--dither", dither}).status, 0) << dither;
        // Kept in the order of the loop: 0 is diffusion, 1 is ordered, 2 is none. The comparisons
        // below rely on it.
        digests << Omtool({"bitmap", out}).json["pixels"].toString();
    }
    EXPECT_NE(digests[0], digests[1]);
    EXPECT_NE(digests[0], digests[2]);
    EXPECT_NE(digests[1], digests[2]);
    // Diffusion is the default.
    const QString plain = dir.filePath("plain.bmp");
    ASSERT_EQ(Omtool({"import-image", in, plain}).status, 0);
    EXPECT_EQ(Omtool({"bitmap", plain}).json["pixels"].toString(), digests[0]);
}

TEST(OmtoolImportImage, ErrorsLeaveNoFile)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.png"), notPicture = dir.filePath("words.png");
    ASSERT_TRUE(Make(2, 2, QImage::Format_RGB32, [](int, int) { return QColor(1, 2, 3); }).save(good));
    QFile f(notPicture);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture at all");
    // Closing flushes QFile's buffer, so the text is on disk before omtool opens the file.
    f.close();
    struct Case {
        QStringList args;
        int status;
    };
    const QString out = dir.filePath("out.bmp");
    // Status 2 stands for arguments that make no sense, 1 for sensible arguments whose files
    // cannot be read or written.
    const Case cases[] = {
        {{"import-image"}, 2},
        {{"import-image", good}, 2},
        {{"import-image", good, out, "--dither"}, 2},
        {{"import-image", good, out, "--dither", "random"}, 2},
        {{"import-image", dir.filePath("missing.png"), out}, 1},
        {{"import-image", notPicture, out}, 1},
        {{"import-image", good, dir.filePath("no/such/folder/out.bmp")}, 1},
    };
    for (const Case& c : cases) {
        const ToolRun r = Omtool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.startsWith("omtool: ")) << r.err.toStdString();
        // Nothing creates this path before the loop, so finding it means that this run or an
        // earlier one left it there.
        EXPECT_FALSE(QFile::exists(out));
    }
}

}  // namespace
