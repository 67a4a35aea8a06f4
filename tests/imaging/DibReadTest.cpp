/*
 * Checks what CDib makes of bitmap files, mostly ones built in memory. A BmpFixture describes the
 * file, a test bends some of its fields, Build turns it into bytes, and ReadBytes passes these
 * through a CMemFile to CDib::Read and returns both the result and the reported failure. The tests
 * then look at the outcome, the header and table held in memory, and the pixels, which arrive as
 * console palette indices. LoadFromFile, which adds the path to a refusal, is tested last on real
 * files.
 */
#include "tests/support/BmpFixture.h"
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "tests/support/FailurePrinter.h"
#include "platform/core/MemFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// Yields 0 to 6 and changes by 1 per column and 2 per row modulo 7, so swapped rows or shifted
// columns are noticed: (4, 2) gives 8 % 7 = 1.
std::uint8_t Diagonal(int x, int y) { return std::uint8_t((x + 2 * y) % 7); }

// A valid 8-bit fixture in grey colours: index i is grey level i.
BmpFixture Grey8(int width = 5, int height = 3)
{
    BmpFixture f = BmpFixture::Indexed8(width, height, GreyPalette(), Diagonal);
    return f;
}

struct ReadOutcome {
    bool ok;
    std::optional<Failure> failure;
};

// The image comes from the caller, so a test can inspect it afterwards or read into it a second
// time.
ReadOutcome ReadBytes(const std::vector<std::uint8_t>& bytes, CDib& dib, std::int64_t offset = 0)
{
    CMemFile file(bytes.data(), bytes.size());
    ReadOutcome out{};
    out.ok = dib.Read(file, offset, -1, &out.failure);
    return out;
}

// The refusals, as the bitmap reader reports them: a memory file has no
// path, so what is no bitmap names none.
const std::optional<Failure> kNone;
const Failure kNotLoaded = failure::BitmapNotLoaded{""};
const Failure kCompressed = failure::BitmapCompressed{};
Failure Layout(int bitsPerPixel) { return failure::BitmapColorLayout{bitsPerPixel}; }

struct HeaderCase {
    const char* name;
    // Alters a valid fixture before it is built, so a refusal can be traced to this change alone.
    std::function<void(BmpFixture&)> bend;
    bool ok;
    std::optional<Failure> failure;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.name; }

class DibHeaderVariants : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DibHeaderVariants, AcceptOrRefuse)
{
    const HeaderCase& c = GetParam();
    BmpFixture f = Grey8();
    c.bend(f);
    CDib dib;
    const ReadOutcome out = ReadBytes(f.Build(), dib);
    EXPECT_EQ(out.ok, c.ok);
    EXPECT_EQ(out.failure, c.failure);
    // Emptiness must follow the outcome: a refused file leaves no image, and an accepted one
    // counts as an image even with zero columns.
    EXPECT_EQ(dib.IsEmpty(), !c.ok);
}

// Rows of a picture of bitCount bits per pixel, as the file stores them.
std::vector<std::uint8_t> RowsFor(int width, int height, int bitCount)
{
    // Rounds the bits of a row up to whole 32-bit units, then counts bytes. Five pixels of 24 bits
    // are 120 bits: (120 + 31) / 32 = 4 units, or 16 bytes; at 1 or 4 bits they fit in 4 bytes.
    const int stride = ((width * bitCount + 31) / 32) * 4;
    return std::vector<std::uint8_t>(std::size_t(stride) * height, 0x11);
}

// Several cases pin down the order of the checks. A wrong bit count is reported before
// compression, as Rle4ReportsBitCountFirst shows, and Rle8 is refused as compressed although its 6
// bytes are fewer than the rows need. A negative height means top-down and is accepted, while a
// negative width is not. INT_MIN has no positive counterpart in an int, and 3000000 * 2000000
// exceeds 32 bits although both factors fit.
INSTANTIATE_TEST_SUITE_P(
    Headers, DibHeaderVariants,
    ::testing::Values(
        HeaderCase{"Info40", [](BmpFixture&) {}, true, kNone},
        HeaderCase{"ColorsUsed100", [](BmpFixture& f) { f.colorsUsed = 100; f.palette.resize(100); }, true, kNone},
        HeaderCase{"Core12", [](BmpFixture& f) { f.headerSize = 12; }, true, kNone},
        HeaderCase{"OneBit", [](BmpFixture& f) { f.bitCount = 1; f.palette.resize(2); f.bits = RowsFor(5, 3, 1); }, false, Layout(1)},
        HeaderCase{"FourBit", [](BmpFixture& f) { f.bitCount = 4; f.palette.resize(16); f.bits = RowsFor(5, 3, 4); }, false, Layout(4)},
        HeaderCase{"TwentyFourBit", [](BmpFixture& f) { f.bitCount = 24; f.palette.clear(); f.bits = RowsFor(5, 3, 24); }, false, Layout(24)},
        HeaderCase{"CoreFourBit", [](BmpFixture& f) { f.headerSize = 12; f.bitCount = 4; f.palette.resize(16); f.bits = RowsFor(5, 3, 4); }, false, Layout(4)},
        HeaderCase{"Rle8", [](BmpFixture& f) { f.compression = 1; f.bits.resize(6); }, false, kCompressed},
        HeaderCase{"Rle4ReportsBitCountFirst", [](BmpFixture& f) { f.bitCount = 4; f.compression = 2; f.palette.resize(16); }, false, Layout(4)},
        HeaderCase{"Header108", [](BmpFixture& f) { f.headerSize = 108; }, false, kNotLoaded},
        HeaderCase{"Header124", [](BmpFixture& f) { f.headerSize = 124; }, false, kNotLoaded},
        HeaderCase{"NotBM", [](BmpFixture& f) { f.type = 0x4142; }, false, kNotLoaded},
        HeaderCase{"TopDown", [](BmpFixture& f) { f.height = -3; }, true, kNone},
        HeaderCase{"TopDownWithoutColumns", [](BmpFixture& f) { f.width = 0; f.height = -3; f.bits.clear(); }, true, kNone},
        HeaderCase{"GapBeforeBits", [](BmpFixture& f) { f.gapBeforeBits = 100; }, true, kNone},
        HeaderCase{"OversizeColorTablePresent", [](BmpFixture& f) { f.colorsUsed = 300; f.palette.resize(300); }, true, kNone},
        HeaderCase{"ColorTableLongerThanFile", [](BmpFixture& f) { f.colorsUsed = 305402420; }, false, kNotLoaded},
        HeaderCase{"BitsShorterThanRows", [](BmpFixture& f) { f.bits.resize(f.bits.size() - 1); }, false, kNotLoaded},
        HeaderCase{"FileSizeBeyondFile", [](BmpFixture& f) { f.fileSize = 0x7FFFFFFF; }, false, kNotLoaded},
        HeaderCase{"BitsOffsetBeyondFile", [](BmpFixture& f) { f.bitsOffset = 0x10000; }, false, kNotLoaded},
        HeaderCase{"FileSizeBelowOffset", [](BmpFixture& f) { f.fileSize = 26; }, false, kNotLoaded},
        HeaderCase{"NegativeWidth", [](BmpFixture& f) { f.width = -5; }, false, kNotLoaded},
        HeaderCase{"AbsurdWidth", [](BmpFixture& f) { f.width = INT_MAX; }, false, kNotLoaded},
        HeaderCase{"AbsurdHeight", [](BmpFixture& f) { f.height = INT_MIN; }, false, kNotLoaded},
        HeaderCase{"HugeBothWays", [](BmpFixture& f) { f.width = 3000000; f.height = 2000000; }, false, kNotLoaded}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DibRead, ShortFileAtEveryStageIsNotABitmap)
{
    const auto full = Grey8().Build();
    // Cuts fall on both sides of each boundary: the file header ends at 14, the info header at 14
    // + 40 = 54, and the colour table at 54 + 256 * 4 = 1078. The last two cuts land inside the
    // pixel rows.
    for (const std::size_t cut : std::initializer_list<std::size_t>{0, 1, 13, 14, 30, 53, 54, 100, 1077, 1078, 1080, full.size() - 1}) {
        CDib dib;
        const ReadOutcome out = ReadBytes({full.begin(), full.begin() + cut}, dib);
        EXPECT_FALSE(out.ok) << "cut at " << cut;
        EXPECT_EQ(out.failure, kNotLoaded) << "cut at " << cut;
        EXPECT_TRUE(dib.IsEmpty());
    }
    const auto core = [] { BmpFixture f = Grey8(); f.headerSize = 12; return f.Build(); }();
    // With the 12-byte header the colour table starts at 14 + 12 = 26 and holds 256 entries of 3
    // bytes, or 768, so 26 + 767 stops one byte short of its end.
    for (const std::size_t cut : std::initializer_list<std::size_t>{20, 30, 26 + 767, core.size() - 1}) {
        CDib dib;
        EXPECT_FALSE(ReadBytes({core.begin(), core.begin() + cut}, dib).ok) << "core cut at " << cut;
    }
}

TEST(DibRead, HeaderHeldAfterReading)
{
    CDib dib;
    ASSERT_TRUE(ReadBytes(Grey8(5, 3).Build(), dib).ok);
    const BITMAPINFOHEADER* h = dib.GetBitmapInfo();
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biWidth, 5);
    EXPECT_EQ(h->biHeight, 3);
    EXPECT_EQ(h->biPlanes, 1);
    EXPECT_EQ(h->biBitCount, 8);
    EXPECT_EQ(h->biCompression, 0u);
    EXPECT_EQ(h->biXPelsPerMeter, 2835);
    EXPECT_EQ(h->biClrUsed, 256u);
    // Header, colour table and pixels lie in one block, which the offset test below relies on when
    // it compares them in one go. The pixels start at 40 + 256 * 4 = 1064.
    EXPECT_EQ(static_cast<const void*>(dib.GetColorTable()), static_cast<const void*>(reinterpret_cast<const std::uint8_t*>(h) + 40));
    EXPECT_EQ(dib.GetBits(), reinterpret_cast<const std::uint8_t*>(h) + 1064);
}

TEST(DibRead, PixelsArriveAsConsoleIndicesOfTheirColours)
{
    // Three colours that are exactly in the console palette.
    std::vector<RGBQUAD> palette = {{0, 0, 0xFF, 0}, {0xFF, 0, 0, 0}, {0xFF, 0xFF, 0xFF, 0}};
    palette.resize(256);  // an OS/2 file always holds 256 entries
    // The two header sizes store colours differently, with 4 bytes per entry after the 40-byte
    // header and 3 after the 12-byte one, yet must give the same pixels.
    for (const std::uint32_t headerSize : {40u, 12u}) {
        BmpFixture f = BmpFixture::Indexed8(4, 2, palette, [](int x, int y) { return std::uint8_t((x + y) % 3); });
        f.headerSize = headerSize;
        f.colorsUsed = 3;
        CDib dib;
        ASSERT_TRUE(ReadBytes(f.Build(), dib).ok) << headerSize;
        // RGBQUAD starts with blue, so {0, 0, 0xFF, 0} in the palette above is red and becomes
        // 249.
        const int expected[3] = {249, 252, 255};  // FF0000, 0000FF, FFFFFF
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(dib.GetPixelValue(x, y), expected[(x + y) % 3]) << headerSize << " " << x << "," << y;
    }
}

TEST(DibRead, EntriesPastColorsUsedAreBlack)
{
    // Only 100 colours given: index 150 has no entry and is black.
    BmpFixture f = BmpFixture::Indexed8(2, 1, std::vector<RGBQUAD>(100, RGBQUAD{0xFF, 0xFF, 0xFF, 0}),
                                        [](int x, int) { return std::uint8_t(x == 0 ? 50 : 150); });
    f.colorsUsed = 100;
    CDib dib;
    ASSERT_TRUE(ReadBytes(f.Build(), dib).ok);
    // Index 50 lies within the 100 white entries. Because all of these are white, an index 150
    // that was wrapped or clamped into them would show as 255 instead of 0.
    EXPECT_EQ(dib.GetPixelValue(0, 0), 255);
    EXPECT_EQ(dib.GetPixelValue(1, 0), 0);
}

TEST(DibRead, TopDownRowsAreTurnedOver)
{
    // The file uses the console's own colours, so indices are expected back unchanged and can be
    // compared with 10 * y + x.
    BmpFixture bottomUp = BmpFixture::Indexed8(3, 4, ConsolePaletteEntries(), [](int x, int y) { return std::uint8_t(10 * y + x); });
    BmpFixture topDown = bottomUp;
    topDown.height = -4;
    // Three pixels take a stride of 4. Stored row 0 of the top-down file is row 3 of the bottom-up
    // one, which is the top of the picture.
    for (int y = 0; y < 4; ++y)  // store the same picture top row first
        std::memcpy(&topDown.bits[std::size_t(y) * 4], &bottomUp.bits[std::size_t(3 - y) * 4], 4);
    CDib a, b;
    ASSERT_TRUE(ReadBytes(bottomUp.Build(), a).ok);
    ASSERT_TRUE(ReadBytes(topDown.Build(), b).ok);
    EXPECT_EQ(b.GetHeight(), 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(b.GetPixelValue(x, y), 10 * y + x);
    // Once read, both images must be stored the same way: 4 rows of 4 bytes, padding included.
    EXPECT_EQ(std::memcmp(a.GetBits(), b.GetBits(), 16), 0);
}

TEST(DibRead, OffsetInsideAnotherFileReadsTheSameImage)
{
    const auto alone = Grey8(6, 5).Build();
    std::vector<std::uint8_t> archive(5000, 0x5A);
    archive.insert(archive.end(), alone.begin(), alone.end());
    archive.insert(archive.end(), 300, 0x77);  // whatever follows the entry
    CDib a, b;
    ASSERT_TRUE(ReadBytes(alone, a).ok);
    ASSERT_TRUE(ReadBytes(archive, b, 5000).ok);
    // Compares header, colour table and 5 rows of 8 bytes at once. The offsets inside the bitmap
    // count from its own start, not from the start of the archive.
    EXPECT_EQ(std::memcmp(a.GetBitmapInfo(), b.GetBitmapInfo(), 1064 + 8 * 5), 0);

    BmpFixture core = Grey8(6, 5);
    core.headerSize = 12;
    const auto coreBytes = core.Build();
    std::vector<std::uint8_t> coreArchive(5000, 0);
    coreArchive.insert(coreArchive.end(), coreBytes.begin(), coreBytes.end());
    CDib c;
    EXPECT_TRUE(ReadBytes(coreArchive, c, 5000).ok);
}

TEST(DibRead, StrideRoundsWidthUpToFour)
{
    const int expected[] = {4, 4, 4, 4, 8};
    for (int width = 1; width <= 5; ++width) {
        CDib dib;
        ASSERT_TRUE(ReadBytes(Grey8(width, 2).Build(), dib).ok) << width;
        EXPECT_EQ(dib.GetStride(), expected[width - 1]) << width;
        // The static helper must agree with the stride of an image that was really read.
        EXPECT_EQ(CDib::StrideFor(width), expected[width - 1]);
    }
}

TEST(DibRead, PixelAddressing)
{
    CDib dib;
    ASSERT_TRUE(ReadBytes(Grey8(5, 3).Build(), dib).ok);
    // Pixel (x, y) lies at bits + (height - y - 1) * stride + x.
    EXPECT_EQ(dib.GetPixelAddress(2, 0), dib.GetBits() + 2 * 8 + 2);
    // Row 2 is the bottom row and is stored first: (3 - 2 - 1) * 8 + 4 = 4.
    EXPECT_EQ(dib.GetPixelAddress(4, 2), dib.GetBits() + 4);
    // Width 5 and height 3 are the first coordinates outside. The extreme pair makes sure that the
    // range is checked before any offset is computed from it.
    for (const auto& [x, y] : std::initializer_list<std::pair<int, int>>{{-1, 0}, {0, -1}, {5, 0}, {0, 3}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(dib.GetPixelAddress(x, y), nullptr) << x << "," << y;
        EXPECT_EQ(dib.GetPixelValue(x, y), 0) << x << "," << y;
    }
    CDib empty;
    EXPECT_EQ(empty.GetColorTable(), nullptr);
    EXPECT_EQ(empty.GetPixelValue(0, 0), 0);
}

TEST(DibRead, RefusesWhenAlreadyHoldingAnImage)
{
    CDib dib;
    const auto bytes = Grey8().Build();
    ASSERT_TRUE(ReadBytes(bytes, dib).ok);
    // Unlike CreateBlank, Read does not replace a held image: it fails and leaves the first
    // picture in place.
    EXPECT_FALSE(ReadBytes(bytes, dib).ok);
    EXPECT_FALSE(dib.IsEmpty());
}

// A file that is no bitmap names itself, whichever step refused it; a
// bitmap that loads leaves no failure behind.
TEST(DibRead, LoadFromFileReportsWhyWithThePath)
{
    const std::string bmp = std::string(OMBRIX_TEST_DATA) + "/bmp/";
    const struct {
        std::string path;
        std::optional<Failure> failure;
    } cases[] = {
        {"/nonexistent/picture.bmp", Failure{failure::BitmapNotLoaded{"/nonexistent/picture.bmp"}}},
        {bmp, Failure{failure::BitmapNotLoaded{bmp}}},  // a folder opens, and does not read
        {bmp + "g/pal8v4.bmp", Failure{failure::BitmapNotLoaded{bmp + "g/pal8v4.bmp"}}},
        {bmp + "g/rgb24.bmp", Layout(24)},
        {bmp + "g/pal4.bmp", Layout(4)},
        {bmp + "g/pal8rle.bmp", kCompressed},
        {bmp + "g/pal8.bmp", kNone},
    };
    for (const auto& c : cases) {
        CDib dib;
        // Starts with an unrelated failure, so the test notices when a successful load does not
        // clear it or a refusal does not overwrite it.
        std::optional<Failure> failure = Failure{failure::ArchiveBitmapBad{"stale"}};
        EXPECT_EQ(dib.LoadFromFile(c.path, &failure), !c.failure) << c.path;
        EXPECT_EQ(failure, c.failure) << c.path;
        EXPECT_EQ(dib.IsEmpty(), bool(c.failure)) << c.path;
    }
}

}  // namespace
