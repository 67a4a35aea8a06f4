// Every variant of the picture loops that this processor can run gives
// exactly what the plain definition gives, at every length (vector tails
// included).

#include "tests/support/BmpFixture.h"
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "platform/core/MemFile.h"
#include "imaging/PixelKernels.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace pixels {

// Test names and failures show the instruction set by its name.
static void PrintTo(Isa isa, std::ostream* out)
{
    switch (isa) {
    case Isa::Portable: *out << "Portable"; return;
    case Isa::Avx2: *out << "Avx2"; return;
    case Isa::Avx512: *out << "Avx512"; return;
    case Isa::Avx512Vbmi: *out << "Avx512Vbmi"; return;
    }
    *out << "Unknown";
}

}  // namespace pixels

namespace {

using pixels::Isa;

class PixelKernels : public ::testing::TestWithParam<Isa> {
protected:
    void SetUp() override
    {
        m_previous = pixels::ActiveIsa();
        if (!pixels::SetIsa(GetParam()))
            GTEST_SKIP() << "this processor lacks the instruction set";
    }
    void TearDown() override { pixels::SetIsa(m_previous); }

    std::vector<std::uint8_t> Random(std::size_t n)
    {
        std::vector<std::uint8_t> v(n);
        for (auto& b : v)
            b = std::uint8_t(m_random());
        return v;
    }

    std::mt19937 m_random{20261218};
    Isa m_previous = Isa::Portable;
};

// The last length is shared with the helper threads, ending in a short piece.
const std::size_t kLengths[] = {0, 1, 15, 31, 32, 33, 63, 64, 65, 100, 127, 128, 129, 1000, 4099, 460'000 + 77};

TEST_P(PixelKernels, MapBytes)
{
    std::uint8_t map[256];
    for (int i = 0; i < 256; ++i)
        map[i] = std::uint8_t(m_random());
    for (const std::size_t n : kLengths) {
        std::vector<std::uint8_t> bytes = Random(n);
        bytes.push_back(0xA5);  // a guard byte past the end
        const std::vector<std::uint8_t> original = bytes;
        pixels::MapBytes(bytes.data(), n, map);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(bytes[i], map[original[i]]) << n << " at " << i;
        EXPECT_EQ(bytes[n], 0xA5) << n;
    }
}

// Bitmaps read (and so mapped to the console palette) with this
// instruction set hold the same bytes as with the portable loop, row
// padding included, at widths around the vector sizes; the file's colours
// are random, so the mapping reaches every part of the table.
TEST_P(PixelKernels, ReadBitmapMapsLikeThePortableLoop)
{
    std::vector<RGBQUAD> palette(256);
    for (auto& c : palette)
        c = RGBQUAD{std::uint8_t(m_random()), std::uint8_t(m_random()), std::uint8_t(m_random()), 0};
    for (const int width : {1, 3, 5, 31, 61, 63, 64, 65, 127, 130, 255, 1021}) {
        BmpFixture f = BmpFixture::Indexed8(width, 7, palette, [](int, int) { return std::uint8_t(0); });
        f.bits = Random(f.bits.size());  // padding bytes too
        const std::vector<std::uint8_t> file = f.Build();
        auto read = [&](Isa isa) {
            EXPECT_TRUE(pixels::SetIsa(isa));
            CDib dib;
            CMemFile memory(file.data(), file.size());
            EXPECT_TRUE(dib.Read(memory, 0, -1));
            return std::vector<std::uint8_t>(dib.GetBits(), dib.GetBits() + std::size_t(dib.GetStride()) * 7);
        };
        const std::vector<std::uint8_t> portable = read(Isa::Portable);
        const std::vector<std::uint8_t> tested = read(GetParam());
        ASSERT_EQ(tested, portable) << "width " << width;
        ASSERT_NE(portable, f.bits) << "width " << width << ": the mapping must change the bytes";
    }
}

TEST_P(PixelKernels, CopyTransparent)
{
    for (const std::size_t n : kLengths) {
        std::vector<std::uint8_t> src = Random(n);
        for (std::size_t i = 0; i < n; i += 3)
            src[i] = 7;  // plenty of transparent bytes
        std::vector<std::uint8_t> dst = Random(n + 1);
        const std::vector<std::uint8_t> before = dst;
        pixels::CopyTransparent(dst.data(), src.data(), n, 7);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst[i], src[i] == 7 ? before[i] : src[i]) << n << " at " << i;
        EXPECT_EQ(dst[n], before[n]) << n;
    }
}

TEST_P(PixelKernels, ExpandIndices)
{
    std::uint32_t table[256];
    for (auto& t : table)
        t = std::uint32_t(m_random());
    for (const std::size_t n : kLengths) {
        const std::vector<std::uint8_t> src = Random(n);
        std::vector<std::uint32_t> dst(n + 1, 0xDEADBEEF);
        pixels::ExpandIndices(dst.data(), src.data(), n, table);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(dst[i], table[src[i]]) << n << " at " << i;
        EXPECT_EQ(dst[n], 0xDEADBEEFu) << n;
    }
}

// Rows read bottom-up from a padded image into rows that start anywhere
// within a cache line: every row must be whole and nothing past the last
// pixel written.
TEST_P(PixelKernels, ExpandRows)
{
    std::uint32_t table[256];
    for (auto& t : table)
        t = std::uint32_t(m_random());
    // The last two are shared with the helper threads, in pieces of rows
    // (the first ending in a short piece, the second with rows longer than a piece).
    for (const auto& [width, rows] : {std::pair<std::size_t, std::size_t>{1, 3}, {15, 3}, {16, 3}, {17, 3}, {63, 3},
                                       {64, 3}, {65, 3}, {100, 3}, {129, 3}, {1021, 3}, {1000, 100}, {70001, 2}}) {
        const std::size_t stride = (width + 3) & ~std::size_t(3);
        const std::vector<std::uint8_t> image = Random(stride * rows);
        const std::uint8_t* top = image.data() + stride * (rows - 1);
        for (const std::size_t shift : {0, 1, 5, 15}) {
            std::vector<std::uint32_t> out(width * rows + shift + 16 + 1, 0xDEADBEEF);
            // From the first 64-byte boundary in out, then shift pixels on.
            const std::size_t start = ((0 - reinterpret_cast<std::uintptr_t>(out.data())) & 63) / 4 + shift;
            pixels::ExpandRows(out.data() + start, top, -std::ptrdiff_t(stride), width, rows, table);
            for (std::size_t row = 0; row < rows; ++row)
                for (std::size_t x = 0; x < width; ++x)
                    ASSERT_EQ(out[start + row * width + x], table[*(top - row * stride + x)])
                        << width << " wide, shifted " << shift << ", at " << x << "," << row;
            for (std::size_t i = 0; i < out.size(); ++i) {
                if (i < start || i >= start + width * rows) {
                    ASSERT_EQ(out[i], 0xDEADBEEFu) << width << " wide, shifted " << shift << ": written at " << i;
                }
            }
        }
    }
}

TEST_P(PixelKernels, NearestColorMatchesAFullSearch)
{
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    auto bruteForce = [&](int r, int g, int b) {
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < 256; ++i) {
            const int dr = table[i].rgbRed - r, dg = table[i].rgbGreen - g, db = table[i].rgbBlue - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance)
                best = i, bestDistance = d;
        }
        return best;
    };
    for (int n = 0; n < 20000; ++n) {
        // Random colours, and greys (where ties between entries abound).
        const std::uint32_t v = m_random();
        const int r = n % 2 ? int(v & 0xFF) : int((v >> 24) & 0xFF);
        const int g = n % 2 ? int((v >> 8) & 0xFF) : r;
        const int b = n % 2 ? int((v >> 16) & 0xFF) : r;
        ASSERT_EQ(CConsolePalette::Console().GetNearestPaletteIndex(RGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b))),
                  bruteForce(r, g, b))
            << r << "," << g << "," << b;
    }
}

// Palettes with no entry near the colour asked for, where a search that
// keeps its sums in 16 bits would see every distance as the same: the
// nearest is still the nearest, and among equals the first.
TEST_P(PixelKernels, NearestColorFarFromEveryEntry)
{
    struct Case {
        const char* name;
        std::array<std::int16_t, 3> filler;  // every entry but the two below
        int at1;
        std::array<std::int16_t, 3> colour1;
        int at2;
        std::array<std::int16_t, 3> colour2;
        std::array<std::int32_t, 3> asked;
        int nearest;
    };
    const Case cases[] = {
        {"black palette, white asked: the one grey entry late in it", {0, 0, 0}, 3, {0, 0, 0}, 250, {40, 40, 40}, {255, 255, 255}, 250},
        {"two far entries, the nearer last", {0, 0, 0}, 17, {0, 255, 0}, 255, {0, 255, 10}, {255, 255, 255}, 255},
        {"all entries at the same far distance: the first", {0, 0, 0}, 0, {0, 0, 0}, 1, {0, 0, 0}, {255, 255, 200}, 0},
        {"two entries within 16 bits, the rest beyond", {0, 0, 0}, 100, {255, 0, 0}, 200, {255, 30, 0}, {255, 255, 0}, 200},
    };
    for (const Case& c : cases) {
        alignas(32) std::array<std::int16_t, 256> red, green, blue;
        red.fill(c.filler[0]), green.fill(c.filler[1]), blue.fill(c.filler[2]);
        for (const auto& [at, colour] : {std::pair{c.at1, c.colour1}, std::pair{c.at2, c.colour2}})
            red[at] = colour[0], green[at] = colour[1], blue[at] = colour[2];
        EXPECT_EQ(pixels::NearestColor(red.data(), green.data(), blue.data(), c.asked[0], c.asked[1], c.asked[2]),
                  c.nearest)
            << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Isas, PixelKernels, ::testing::Values(Isa::Portable, Isa::Avx2, Isa::Avx512, Isa::Avx512Vbmi),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

}  // namespace
