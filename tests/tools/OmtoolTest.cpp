// Runs the real omtool and reads its answers.

#include "tests/support/BmpFixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "tests/tools/OmtoolRun.h"
#include "platform/core/ProgramVersion.h"

#include <gtest/gtest.h>

namespace {

// Starts omtool as a separate process and compares its exit status, its JSON and its two output
// streams with known answers. Input comes either from sample bitmaps under kCorpus or from a
// BmpFixture whose bytes Write puts into a temporary folder, which must outlive the run that reads
// them. The bitmap tests check the reported fields and the pixel digest, the usage test checks
// which stream is written to, and the compose test opens the resulting PNG and looks at single
// pixels. Write returns only the path; its QFile closes on return, so the bytes are on disk by the
// time omtool starts.
QString Write(const QTemporaryDir& dir, const QString& name, const std::vector<std::uint8_t>& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    return path;
}

const QString kCorpus = QStringLiteral(OMBRIX_TEST_DATA "/bmp/");

TEST(OmtoolBitmap, DescribesAnAcceptedBitmap)
{
    const ToolRun r = Omtool({"bitmap", kCorpus + "g/pal8topdown.bmp"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.json["ok"].toBool());
    EXPECT_TRUE(r.json["message"].isNull());
    EXPECT_TRUE(r.json["insert"].isNull());
    EXPECT_EQ(r.json["width"].toInt(), 127);
    EXPECT_EQ(r.json["height"].toInt(), 64);  // turned over: positive
    // 127 one-byte pixels rounded up to a multiple of four.
    EXPECT_EQ(r.json["stride"].toInt(), 128);
    EXPECT_EQ(r.json["colorsUsed"].toInt(), 256);
    // The same picture stored bottom-up gives the same pixels.
    const ToolRun bottomUp = Omtool({"bitmap", kCorpus + "g/pal8.bmp"});
    EXPECT_EQ(r.json["pixels"].toString(), bottomUp.json["pixels"].toString());
    // SHA-256 is 32 bytes, 64 hex digits. Without this, two empty digests would satisfy the
    // comparison above.
    EXPECT_EQ(r.json["pixels"].toString().size(), 64);
}

TEST(OmtoolBitmap, PixelDigestIsOfTheTopRowFirstWithoutPadding)
{
    QTemporaryDir dir;
    // 1x2, top pixel white (255), bottom black (0): digest of bytes FF 00.
    BmpFixture f = BmpFixture::Indexed8(1, 2, ConsolePaletteEntries(), [](int, int y) { return std::uint8_t(y ? 0 : 255); });
    const ToolRun r = Omtool({"bitmap", Write(dir, "two.bmp", f.Build())});
    ASSERT_EQ(r.status, 0);
    // The length is given because the second byte is zero; read as a C string, the array would end
    // after FF.
    const QByteArray rows("\xff\x00", 2);
    EXPECT_EQ(r.json["pixels"].toString(),
              QString::fromLatin1(QCryptographicHash::hash(rows, QCryptographicHash::Sha256).toHex()));
    // One pixel a row leaves three bytes of padding in a stride of 4, and the digest above covers
    // none of them.
    EXPECT_EQ(r.json["stride"].toInt(), 4);
}

TEST(OmtoolBitmap, ReportsRejections)
{
    struct Case { const char* file; QJsonValue message; QJsonValue insert; };
    // QJsonValue() is JSON null: the last two files are rejected with no message, and the RLE one
    // has a message with nothing to insert.
    const Case cases[] = {
        {"g/pal4.bmp", 61330, "16 color or less"},
        {"g/rgb24.bmp", 61330, "True Color (greater than 256)"},
        {"g/pal8rle.bmp", 61334, QJsonValue()},
        {"g/pal8v5.bmp", QJsonValue(), QJsonValue()},
        {"b/shortfile.bmp", QJsonValue(), QJsonValue()},
    };
    for (const Case& c : cases) {
        const ToolRun r = Omtool({"bitmap", kCorpus + c.file});
        // A rejected bitmap is still an answer, so the status is 0 and only "ok" tells the
        // outcome.
        EXPECT_EQ(r.status, 0) << c.file;
        EXPECT_FALSE(r.json["ok"].toBool()) << c.file;
        // A key that is absent reads as undefined, which does not equal null, so the null cases
        // also prove that the key is there.
        EXPECT_EQ(r.json["message"], c.message) << c.file;
        EXPECT_EQ(r.json["insert"], c.insert) << c.file;
        // The picture's fields stay in the object as null, so a reader of the JSON finds the same
        // keys for either outcome.
        for (const char* key : {"width", "height", "stride", "colorsUsed", "pixels"})
            EXPECT_TRUE(r.json.contains(key) && r.json[key].isNull()) << c.file << " " << key;
    }
}

TEST(OmtoolBitmap, UsageAndUnreadableFilesAreErrors)
{
    // 2 is for a command line that cannot be understood, 1 for a file that cannot be opened.
    EXPECT_EQ(Omtool({"bitmap"}).status, 2);
    EXPECT_EQ(Omtool({"frobnicate"}).status, 2);
    const ToolRun missing = Omtool({"bitmap", "/nonexistent/x.bmp"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("/nonexistent/x.bmp"));
}

// --help and --version answer on standard output with 0; no command is a
// usage error on standard error.
TEST(OmtoolUsage, HelpAndVersionAnswerOnStandardOutput)
{
    struct Case {
        QStringList args;
        int status;
        QString outStart, errStart;
    };
    const QString version = "omtool " + QString::fromStdString(CProgramVersion::Dotted()) + "\n";
    const Case cases[] = {
        {{"--help"}, 0, "usage: omtool COMMAND", ""},
        {{"-h"}, 0, "usage: omtool COMMAND", ""},
        {{"--version"}, 0, version, ""},
        {{}, 2, "", "usage: omtool COMMAND"},
        {{"--versions"}, 2, "", "usage: omtool COMMAND"},
    };
    for (const Case& c : cases) {
        const ToolRun r = Omtool(c.args);
        const std::string shown = c.args.join(' ').toStdString();
        EXPECT_EQ(r.status, c.status) << shown;
        // An empty start: nothing at all on that stream.
        const auto begins = [](const QString& text, const QString& start) {
            // Needs its own branch: startsWith is true of any text when the start is empty, so
            // stray output would go unnoticed.
            return start.isEmpty() ? text.isEmpty() : text.startsWith(start);
        };
        EXPECT_TRUE(begins(r.out, c.outStart)) << shown << ": " << r.out.toStdString();
        EXPECT_TRUE(begins(r.err, c.errStart)) << shown << ": " << r.err.toStdString();
    }
}

TEST(OmtoolCompose, WritesTheComposedPicture)
{
    QTemporaryDir dir;
    BmpFixture f = BmpFixture::Indexed8(4, 4, ConsolePaletteEntries(), [](int x, int y) {
        // The corner differs from the rest so that copying it and leaving it out give different
        // pixels.
        return std::uint8_t(x == 0 && y == 0 ? 255 : 249);  // white corner, red elsewhere
    });
    const QString bmp = Write(dir, "red.bmp", f.Build());
    const QString png = dir.filePath("out.png");
    // The 4x4 picture at 8,6 overhangs the 10x8 canvas, so only columns 8 and 9 of rows 6 and 7
    // show. The one at 0,0 fits whole and covers 0 to 3 both ways.
    const ToolRun r = Omtool({"compose", png, "10x8", "--fill", "0000FF", bmp + "@8,6,transparent", bmp + "@0,0"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.trimmed(), png);
    const QImage image(png);
    // An image that failed to load has size 0x0, so this stops the test before any pixel is asked
    // for.
    ASSERT_EQ(image.size(), QSize(10, 8));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255));  // opaque: the corner is copied
    EXPECT_EQ(image.pixel(1, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(8, 6), qRgb(0, 0, 255));  // transparent corner shows the fill
    EXPECT_EQ(image.pixel(9, 7), qRgb(255, 0, 0));
    // Outside both pictures, so the fill remains.
    EXPECT_EQ(image.pixel(5, 5), qRgb(0, 0, 255));
}

}  // namespace
