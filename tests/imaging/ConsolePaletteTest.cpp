#include "tests/support/BmpFixture.h"
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"
#include "platform/core/MemFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include <set>

namespace {

const CConsolePalette& Palette() { return CConsolePalette::Console(); }

TEST(ConsolePalette, BuildsVersionEntriesAndFlags)
{
    const LOGPALETTE& lp = Palette().GetLogPalette();
    EXPECT_EQ(lp.palVersion, 0x300);
    EXPECT_EQ(lp.palNumEntries, 256);
    PALETTEENTRY entries[256];
    ASSERT_EQ(Palette().GetPaletteEntries(0, 256, entries), 256u);
    for (int i = 0; i < 256; ++i) {
        const bool system = i <= 9 || i >= 246;
        EXPECT_EQ(entries[i].peFlags, system ? 0 : PC_NOCOLLAPSE) << "entry " << i;
    }
}

TEST(ConsolePalette, HoldsTheConsoleColoursAtTheirPlaces)
{
    struct Case { int index; std::uint8_t r, g, b; };
    const Case cases[] = {
        {0, 0x00, 0x00, 0x00}, {7, 0xC0, 0xC0, 0xC0}, {9, 0xA6, 0xCA, 0xF0}, {10, 0x04, 0x04, 0x04},
        {22, 0xFF, 0x7C, 0x80}, {24, 0xD6, 0x00, 0x93}, {127, 0xFF, 0x00, 0xCC}, {151, 0x66, 0xCC, 0x66},
        {233, 0xA5, 0x00, 0x21}, {246, 0xFF, 0xFB, 0xF0}, {249, 0xFF, 0x00, 0x00}, {255, 0xFF, 0xFF, 0xFF},
    };
    PALETTEENTRY entries[256];
    Palette().GetPaletteEntries(0, 256, entries);
    const RGBQUAD* table = Palette().GetColorTable();
    for (const Case& c : cases) {
        EXPECT_EQ(entries[c.index], (PALETTEENTRY{c.r, c.g, c.b, entries[c.index].peFlags})) << c.index;
        EXPECT_EQ(table[c.index], (RGBQUAD{c.b, c.g, c.r, 0})) << c.index;
    }
}

TEST(ConsolePalette, ColoursAreDistinctAndLackTwoCubeColours)
{
    std::set<COLORREF> colours;
    const RGBQUAD* table = Palette().GetColorTable();
    for (int i = 0; i < 256; ++i)
        colours.insert(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    EXPECT_EQ(colours.size(), 256u);
    EXPECT_EQ(colours.count(RGB(0x33, 0xFF, 0x00)), 0u);
    EXPECT_EQ(colours.count(RGB(0x00, 0xFF, 0x33)), 0u);
}

TEST(ConsolePalette, GetPaletteEntriesStopsAtTheEnd)
{
    PALETTEENTRY entries[8];
    EXPECT_EQ(Palette().GetPaletteEntries(250, 8, entries), 6u);
    EXPECT_EQ(entries[5], (PALETTEENTRY{0xFF, 0xFF, 0xFF, 0}));
    EXPECT_EQ(Palette().GetPaletteEntries(256, 1, entries), 0u);
}

TEST(ConsolePalette, NearestIndex)
{
    struct Case { COLORREF color; int index; };
    const Case cases[] = {
        {RGB(254, 0, 0), 249},        // nearest to FF0000
        {RGB(0xFF, 0xFF, 0xFF), 255},  // exact colours give their own index
        {RGB(0x80, 0x00, 0x00), 1},
        {RGB(0x33, 0xFF, 0x00), 52},   // missing cube colour: 33CC00, 66FF00, 00FF00 tie; lowest wins
        {RGB(1, 1, 1), 0},
        {RGB(2, 2, 2), 0},             // tie between 000000 and 040404: the lower index
    };
    for (const Case& c : cases)
        EXPECT_EQ(Palette().GetNearestPaletteIndex(c.color), c.index) << std::hex << c.color;
}

TEST(ConsolePalette, MapToPaletteConvertsPixelsAndTable)
{
    // Entry 0 of the file is red 254, entry 1 pure white, the rest unused.
    std::vector<RGBQUAD> palette = {{0, 0, 254, 0}, {255, 255, 255, 0}};
    BmpFixture f = BmpFixture::Indexed8(3, 2, palette, [](int x, int) { return std::uint8_t(x % 2); });
    f.colorsUsed = 2;
    const auto bytes = f.Build();
    CMemFile file(bytes.data(), bytes.size());
    CDib dib;
    ASSERT_TRUE(dib.Read(file, 0, -1));
    EXPECT_EQ(dib.GetPixelValue(0, 0), 249);
    EXPECT_EQ(dib.GetPixelValue(1, 0), 255);
    EXPECT_EQ(dib.GetPixelValue(2, 1), 249);
    EXPECT_EQ(std::memcmp(dib.GetColorTable(), Palette().GetColorTable(), 1024), 0);

    // A second mapping changes nothing.
    const std::vector<std::uint8_t> before(dib.GetBits(), dib.GetBits() + dib.GetStride() * dib.GetHeight());
    EXPECT_TRUE(dib.MapToPalette(&Palette()));
    EXPECT_TRUE(std::equal(before.begin(), before.end(), dib.GetBits()));
    EXPECT_FALSE(dib.MapToPalette(nullptr));
}

TEST(ConsolePalette, PictureInConsoleColoursKeepsItsBytes)
{
    BmpFixture f = BmpFixture::Indexed8(5, 3, ConsolePaletteEntries(),
                                        [](int x, int y) { return std::uint8_t(x * 50 + y * 7); });
    const auto bytes = f.Build();
    CMemFile file(bytes.data(), bytes.size());
    CDib dib;
    ASSERT_TRUE(dib.Read(file, 0, -1));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(dib.GetPixelValue(x, y), x * 50 + y * 7);
}

TEST(ConsolePalette, BlankImageCarriesTheConsoleColours)
{
    CDib dib;
    ASSERT_TRUE(dib.CreateBlank(7, 2));
    EXPECT_EQ(std::memcmp(dib.GetColorTable(), Palette().GetColorTable(), 1024), 0);
}

}  // namespace
