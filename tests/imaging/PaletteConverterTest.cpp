/*
 * Builds small pictures from a function of x and y, converts them to indices into the console
 * palette, and reads the indices back to compare them with known indices, with another run of the
 * converter, or with the picture itself through the palette's colour table. Pictures are RGBA
 * bytes, top row first, and the seeded generators make them the same on every run. Some tests
 * convert once per dithering mode; others use no dithering, so that the index of a pixel follows
 * from its own colour. Where rows arrive during the conversion, a second thread is involved, and
 * it is joined before the results are read.
 */
#include "imaging/ArrivingRows.h"
#include "imaging/ConsolePalette.h"
#include "imaging/HelperThreads.h"
#include "imaging/Dib.h"
#include "imaging/PaletteConverter.h"

#include "tests/support/PictureFidelity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

using Dither = CPaletteConverter::Dither;

struct Rgba {
    std::uint8_t r, g, b, a;
};

// A picture of width x height RGBA pixels, top row first, rows packed.
struct Picture {
    int width, height;
    std::vector<std::uint8_t> bytes;
    // Calls pixel once for each position, along each row and then down, so a function that draws
    // random numbers, as in Photograph, gives the same picture each time. The factors are widened
    // to size_t before they are multiplied, so that the product is not formed in int.
    Picture(int w, int h, const std::function<Rgba(int, int)>& pixel) : width(w), height(h), bytes(std::size_t(w) * std::size_t(h) * 4)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba p = pixel(x, y);
                // Four bytes a pixel and no padding: in a picture 35 wide, pixel (2, 1) starts at
                // byte (1 * 35 + 2) * 4 = 148.
                std::uint8_t* to = &bytes[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                to[0] = p.r, to[1] = p.g, to[2] = p.b, to[3] = p.a;
            }
    }
    const Rgba At(int x, int y) const
    {
        const std::uint8_t* p = &bytes[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
};

struct Converted {
    CDib dib;
    CPaletteConverter::Result result;
};

// Converts with the default layout, which is RGBA. A failed conversion is reported here, and the
// caller still gets a Converted back.
Converted Convert(const Picture& in, Dither dither)
{
    Converted c;
    const auto result = CPaletteConverter(dither).Convert(in.bytes.data(), std::ptrdiff_t(in.width) * 4, in.width,
                                                          in.height, c.dib);
    // An EXPECT and not an ASSERT, because ASSERT returns without a value and cannot stand in a
    // function that returns one. The test of result below then keeps an empty optional from being
    // read.
    EXPECT_TRUE(result.has_value());
    if (result)
        c.result = *result;
    return c;
}

Rgba PaletteColor(int index)
{
    // RGBQUAD keeps blue first in memory, so the channels are taken by name. Alpha is set to 255
    // to make the colour fully opaque.
    const RGBQUAD q = CConsolePalette::Console().GetColorTable()[index];
    return {q.rgbRed, q.rgbGreen, q.rgbBlue, 255};
}

const Dither kAllDithers[] = {Dither::Diffusion, Dither::Ordered, Dither::None};

const char* Name(Dither d)
{
    return d == Dither::Diffusion ? "diffusion" : d == Dither::Ordered ? "ordered" : "none";
}

TEST(PaletteConverter, ConsoleColoursComeBackExactInEveryMode)
{
    // Every console colour, in blocks and scattered, with a last column that
    // is not a multiple of four wide.
    const Picture in(35, 19, [](int x, int y) { return PaletteColor((x * 7 + y * 31) % 256); });
    for (Dither d : kAllDithers) {
        const Converted c = Convert(in, d);
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
                ASSERT_EQ(c.dib.GetPixelValue(x, y), (x * 7 + y * 31) % 256) << Name(d) << " at " << x << "," << y;
        // Every pixel is opaque, so no index is set aside as a key and the corner keeps its own
        // colour, as the loop above has already required.
        EXPECT_FALSE(c.result.transparent);
        // Counts the distinct indices that are really in the image, so colorsUsed is checked
        // against the output and not against the input.
        std::set<int> used;
        for (int y = 0; y < in.height; ++y)
            for (int x = 0; x < in.width; ++x)
                used.insert(c.dib.GetPixelValue(x, y));
        EXPECT_EQ(c.result.colorsUsed, int(used.size())) << Name(d);
    }
}

// The mean over blocks of 8 x 8 pixels follows the picture's own much more
// closely with dithering than with the nearest colour alone.
double BlockError(const Picture& in, const CDib& out)
{
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    double error = 0;
    int blocks = 0;
    for (int by = 0; by + 8 <= in.height; by += 8)
        for (int bx = 0; bx + 8 <= in.width; bx += 8) {
            double want[3] = {0, 0, 0}, got[3] = {0, 0, 0};
            for (int y = by; y < by + 8; ++y)
                for (int x = bx; x < bx + 8; ++x) {
                    const Rgba p = in.At(x, y);
                    const RGBQUAD q = table[out.GetPixelValue(x, y)];
                    want[0] += p.r, want[1] += p.g, want[2] += p.b;
                    got[0] += q.rgbRed, got[1] += q.rgbGreen, got[2] += q.rgbBlue;
                }
            // The sums cover 64 pixels, so dividing their difference by 64 gives the difference of
            // the means: sums of 6400 and 6528 are 2 levels apart. The absolute value is taken
            // after summing, which lets errors of opposite sign within a block cancel, as
            // dithering intends.
            for (int k = 0; k < 3; ++k)
                error += std::abs(want[k] - got[k]) / 64;
            ++blocks;
        }
    return error / blocks / 3;
}

TEST(PaletteConverter, DitheringKeepsSmoothGradientsSmooth)
{
    struct Case {
        const char* name;
        std::function<Rgba(int, int)> pixel;
    };
    // The shades are chosen for x up to 255 and y up to 47, where no sum passes 255 and wraps in
    // the byte: the largest red of the skin tones is 180 + 63 = 243 and the largest blue of the
    // sky 200 + 42 = 242. A larger picture would need other slopes.
    const Case cases[] = {
        {"grey ramp", [](int x, int) { return Rgba{std::uint8_t(x), std::uint8_t(x), std::uint8_t(x), 255}; }},
        {"skin tones", [](int x, int y) { return Rgba{std::uint8_t(180 + x / 4), std::uint8_t(120 + y), std::uint8_t(90 + x / 8), 255}; }},
        {"blue sky", [](int x, int y) { return Rgba{std::uint8_t(40 + y), std::uint8_t(90 + y + x / 16), std::uint8_t(200 + x / 6), 255}; }},
    };
    for (const Case& c : cases) {
        const Picture in(256, 48, c.pixel);
        const double none = BlockError(in, Convert(in, Dither::None).dib);
        const double diffusion = BlockError(in, Convert(in, Dither::Diffusion).dib);
        const double ordered = BlockError(in, Convert(in, Dither::Ordered).dib);
        // Diffusion has a fixed limit and must also stay below a third of the undithered error;
        // ordered dithering need only stay below two thirds. With an undithered error of 4.5, the
        // limits are 1.5 for diffusion and 3 for ordered.
        EXPECT_LT(diffusion, 2.0) << c.name;
        EXPECT_LT(diffusion * 3, none) << c.name;
        EXPECT_LT(ordered * 1.5, none) << c.name;
    }
}

TEST(PaletteConverter, NearestColourIsPerceptual)
{
    // By red, green and blue alone a dark green is nearest the grey 222222
    // (16), an olive nearest 666633 (74) and a plum nearest the blue 333366
    // (102); the eye sees them nearest the dark green 003300 (33), the
    // olive 666600 (41) and the plum 663366 (103).
    struct Case {
        Rgba in;
        int index;
    };
    // The first case in numbers: 183018 is 10, 14 and 10 away from 222222, a squared distance of
    // 396, but 24, 3 and 24 away from 003300, which makes 1161. A search by plain RGB distance
    // would therefore answer 16 and fail. The last three cases are one or two levels off a palette
    // colour and must settle on it.
    const Case cases[] = {
        {{0x18, 0x30, 0x18, 255}, 33}, {{0x72, 0x72, 0x22, 255}, 41}, {{0x4A, 0x2A, 0x6A, 255}, 103},
        {{0xFE, 0x00, 0x00, 255}, 249},
        {{0x00, 0x00, 0x02, 255}, 0},  {{0xFF, 0xFF, 0xFE, 255}, 255},
    };
    for (const Case& c : cases) {
        const Picture in(1, 1, [&](int, int) { return c.in; });
        EXPECT_EQ(Convert(in, Dither::None).dib.GetPixelValue(0, 0), c.index);
    }
}

// When anything is transparent, pixel (0, 0) must hold the key index, whatever the picture had
// there. cornerCleared tells that an opaque corner was given up for this, so it stays false where
// the corner was clear already or nothing is transparent.
TEST(PaletteConverter, LessThanHalfOpaqueBecomesTheKeyThatTheTopLeftPixelCarries)
{
    struct Case {
        const char* name;
        int width, height;
        std::function<Rgba(int, int)> pixel;
        bool transparent, cornerCleared;
    };
    // The clear colour is white with alpha 0, so only its alpha can make it transparent. Both
    // colours must outlive the cases, whose functions refer to them.
    const Rgba red{0xFF, 0, 0, 255}, clear{0xFF, 0xFF, 0xFF, 0};
    // In the soft edge alpha is x * 17, so column 7 has 119 and becomes the key, while column 8
    // has 136 and stays opaque.
    const Case cases[] = {
        {"left half clear", 8, 4, [&](int x, int) { return x < 4 ? clear : red; }, true, false},
        {"alpha 127 is clear, 128 opaque", 2, 1, [](int x, int) { return Rgba{0, 0, 0xFF, std::uint8_t(127 + x)}; }, true, false},
        {"opaque corner, clear middle", 5, 5, [&](int x, int y) { return x == 2 && y == 2 ? clear : red; }, true, true},
        {"soft edge", 16, 3, [](int x, int) { return Rgba{0x33, 0x99, 0x33, std::uint8_t(x * 17)}; }, true, false},
        {"all clear", 3, 3, [&](int, int) { return clear; }, true, false},
        {"1 x 1 clear", 1, 1, [&](int, int) { return clear; }, true, false},
        {"1 x 1 opaque", 1, 1, [&](int, int) { return red; }, false, false},
        {"opaque", 4, 4, [&](int, int) { return red; }, false, false},
    };
    for (const Case& c : cases) {
        const Picture in(c.width, c.height, c.pixel);
        for (Dither d : kAllDithers) {
            const Converted out = Convert(in, d);
            SCOPED_TRACE(std::string(c.name) + " " + Name(d));
            EXPECT_EQ(out.result.transparent, c.transparent);
            EXPECT_EQ(out.result.cornerCleared, c.cornerCleared);
            // Without transparency there is no key to look for, so keyIndex is not examined.
            if (!c.transparent)
                continue;
            EXPECT_EQ(out.dib.GetPixelValue(0, 0), out.result.keyIndex);
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x) {
                    // The comparison below works both ways: a clear pixel must hold the key, and
                    // an opaque one must not, even where the key would have been its nearest
                    // colour. The corner counts as clear even when its alpha is 255.
                    const bool clearPixel = in.At(x, y).a < 128 || (x == 0 && y == 0);
                    EXPECT_EQ(out.dib.GetPixelValue(x, y) == out.result.keyIndex, clearPixel) << x << "," << y;
                }
        }
    }
}

TEST(PaletteConverter, FreesAnIndexForTheKeyWhenOpaquePixelsUseAll256)
{
    // Column 16 is clear and the other 16 x 16 pixels use each index exactly once: the corner has
    // 1, and pixel (15, 15) has (240 + 15 + 1) % 256 = 0. No index is left over for the key.
    const Picture in(17, 16, [](int x, int y) {
        return x == 16 ? Rgba{0, 0, 0, 0} : PaletteColor((y * 16 + x + 1) % 256);
    });
    const Converted out = Convert(in, Dither::None);
    ASSERT_TRUE(out.result.transparent);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // The corner is left out because it is opaque in the picture but must carry the key.
            if (x || y) {
                EXPECT_NE(out.dib.GetPixelValue(x, y), out.result.keyIndex) << x << "," << y;
            }
        }
    EXPECT_EQ(out.dib.GetPixelValue(16, 0), out.result.keyIndex);
    // Index 0 is freed for the key, and the corner (index 1, used nowhere
    // else) takes the key: 254 opaque colours and the key.
    EXPECT_EQ(out.result.colorsUsed, 255);
}

TEST(PaletteConverter, SharedWorkGivesThePictureThatOneThreadGives)
{
    // Large enough to be shared with the helper threads; the nearest colour
    // of each pixel does not depend on who found it or when.
    std::mt19937 random(7);
    std::vector<Rgba> colors(4096);
    // A braced list is evaluated from left to right, so the fixed seed gives the same red, green
    // and blue on each run.
    for (Rgba& c : colors)
        c = {std::uint8_t(random()), std::uint8_t(random()), std::uint8_t(random()), 255};
    // Spreads the 4096 colours over 420,000 pixels, so each comes up many times and far apart.
    // Pixel (699, 599) takes colour (9087 + 4193) % 4096 = 992.
    const Picture large(700, 600, [&](int x, int y) { return colors[std::size_t((x * 13 + y * 7) % 4096)]; });
    // Holds each entry of colors once and in order, so column k of its conversion is the expected
    // index for colors[k].
    const Picture one(4096, 1, [&](int x, int) { return colors[std::size_t(x)]; });
    // Dithering would make the index depend on the position as well, and the two pictures could
    // not be compared.
    const Converted whole = Convert(large, Dither::None);
    const Converted single = Convert(one, Dither::None);
    for (int y = 0; y < large.height; ++y)
        for (int x = 0; x < large.width; ++x)
            ASSERT_EQ(whole.dib.GetPixelValue(x, y), single.dib.GetPixelValue((x * 13 + y * 7) % 4096, 0)) << x << "," << y;
}

// Smooth shading with fine grain, as in a photograph, and a soft-edged
// hole where it is transparent.
Picture Photograph(int width, int height)
{
    std::mt19937 random(11);
    return Picture(width, height, [&](int x, int y) {
        const double u = double(x) / width, v = double(y) / height;
        // One value from -6 to 6 is used for all three channels, so the grain changes the
        // brightness more than the hue. The cast to int comes before the subtraction, which would
        // otherwise wrap below zero in the generator's unsigned type.
        const int grain = int(random() % 13) - 6;
        // The shades used below stay between 4 and 216 with their grain; the clamp keeps the cast
        // from wrapping if their amplitudes are raised.
        auto channel = [&](double c) { return std::uint8_t(std::clamp(int(c) + grain, 0, 255)); };
        const double dx = u - 0.7, dy = v - 0.3;
        // Inside an ellipse around (0.7, 0.3) two of every three diagonals are clear. At 800 x
        // 600, pixel (560, 180) has 740 % 3 = 2 and gets alpha 40, below the limit of 128, while
        // its right neighbour has 741 % 3 = 0 and stays opaque.
        const bool clear = dx * dx + dy * dy < 0.004 && (x + y) % 3 != 0;
        return Rgba{channel(120 + 90 * std::sin(3.1 * u + 1.3 * v)), channel(110 + 80 * std::sin(2.3 * v - 0.7 * u + 1)),
                    channel(100 + 90 * std::cos(1.7 * u + 2.9 * v)), std::uint8_t(clear ? 40 : 255)};
    });
}

// Collects the rows from the top down by their addresses, so the result does not depend on the
// order in which they are stored. Whole strides are copied, so bytes that pad a row take part in
// the comparison too.
std::vector<std::uint8_t> Bytes(const CDib& dib)
{
    std::vector<std::uint8_t> bytes;
    for (int y = 0; y < dib.GetHeight(); ++y)
        bytes.insert(bytes.end(), dib.GetPixelAddress(0, y), dib.GetPixelAddress(0, y) + dib.GetStride());
    return bytes;
}

TEST(PaletteConverter, SameBytesWhateverTheNumberOfHelpers)
{
    // Large enough to be shared; the table of nearest colours filled ahead
    // by no helper or by three, or cell by cell on the way.
    const Picture in = Photograph(800, 600);
    for (Dither d : kAllDithers) {
        SCOPED_TRACE(Name(d));
        std::vector<std::vector<std::uint8_t>> results;
        // Four runs for each mode. The first, with no helpers and nothing prepared, is the one the
        // other three are compared with.
        for (unsigned helpers : {0u, 3u}) {
            for (bool prepared : {false, true}) {
                // Declared before the converter that is given it, so that it is destroyed after
                // it.
                CHelperThreads threads(helpers);
                const CPaletteConverter converter(d, threads);
                if (prepared)
                    converter.Prepare();
                CDib out;
                ASSERT_TRUE(converter.Convert(in.bytes.data(), std::ptrdiff_t(in.width) * 4, in.width, in.height, out));
                results.push_back(Bytes(out));
            }
        }
        for (std::size_t k = 1; k < results.size(); ++k)
            EXPECT_TRUE(results[k] == results[0]) << "run " << k;
    }
}

TEST(PaletteConverter, ReadsEitherByteOrder)
{
    const Picture in = Photograph(64, 48);
    // Swapping red and blue and naming the layout Bgra describes the same picture, so image and
    // key must both agree.
    std::vector<std::uint8_t> bgra = in.bytes;
    for (std::size_t i = 0; i < bgra.size(); i += 4)
        std::swap(bgra[i], bgra[i + 2]);
    for (Dither d : kAllDithers) {
        // One converter does both conversions, so the second must not be affected by the first.
        const CPaletteConverter converter(d);
        CDib rgba, swapped;
        const auto a = converter.Convert(in.bytes.data(), in.width * 4, in.width, in.height, rgba);
        const auto b = converter.Convert(bgra.data(), in.width * 4, in.width, in.height, swapped,
                                         CPaletteConverter::Layout::Bgra);
        ASSERT_TRUE(a && b) << Name(d);
        EXPECT_TRUE(Bytes(rgba) == Bytes(swapped)) << Name(d);
        EXPECT_EQ(a->keyIndex, b->keyIndex) << Name(d);
    }
}

TEST(PaletteConverter, RowsConvertedAsTheyArriveGiveThePictureConvertedWhole)
{
    const Picture in = Photograph(300, 200);
    for (Dither d : kAllDithers) {
        SCOPED_TRACE(Name(d));
        const CPaletteConverter converter(d);
        CDib whole;
        const auto expected = converter.Convert(in.bytes.data(), in.width * 4, in.width, in.height, whole);
        ASSERT_TRUE(expected);
        // The rows are written only as they are told, a few at a time.
        std::vector<std::uint8_t> arriving(in.bytes.size(), 0xAB);
        // Shared by both threads: this one tells how many rows are complete, and the conversion
        // waits on it before reading them.
        CArrivingRows rows;
        CDib streamed;
        std::optional<CPaletteConverter::Result> got;
        // Starts while the buffer still holds nothing but 0xAB. A row read too early would be
        // taken as opaque grey (alpha 171), and the image would differ from the whole conversion.
        std::thread converting([&] {
            got = converter.Convert(arriving.data(), in.width * 4, in.width, in.height, streamed,
                                    CPaletteConverter::Layout::Rgba, &rows);
        });
        for (int y = 0; y < in.height; y += 7) {
            // The last step is shorter: 200 rows make 28 steps of 7, and the one from row 196 ends
            // at 200 and not at 203.
            const int last = std::min(in.height, y + 7);
            std::copy(in.bytes.begin() + std::ptrdiff_t(y) * in.width * 4,
                      in.bytes.begin() + std::ptrdiff_t(last) * in.width * 4,
                      arriving.begin() + std::ptrdiff_t(y) * in.width * 4);
            // Takes the number of rows complete from the top, not the number just added. It must
            // follow the copy, since the other thread may read those rows as soon as it is told.
            rows.Arrived(last);
        }
        // Needed before got and streamed are read, and before the ASSERT below can leave the
        // scope: destroying a thread that is still joinable ends the program.
        converting.join();
        ASSERT_TRUE(got);
        EXPECT_TRUE(Bytes(streamed) == Bytes(whole));
        EXPECT_EQ(got->colorsUsed, expected->colorsUsed);
    }
}

TEST(PaletteConverter, APictureThatFailsWhileArrivingGivesNothing)
{
    const Picture in = Photograph(40, 30);
    for (Dither d : kAllDithers) {
        // Fails before any row has come and after 12 of 30. The remaining rows are never
        // announced, so Convert can return only by noticing the failure.
        for (int before : {0, 12}) {
            CArrivingRows rows;
            rows.Arrived(before);
            // Runs beside the conversion, so the failure may come before Convert starts or while
            // it waits; both must give no result and leave the image empty.
            std::thread failing([&] { rows.Fail(); });
            CDib out;
            EXPECT_FALSE(CPaletteConverter(d).Convert(in.bytes.data(), in.width * 4, in.width, in.height, out,
                                                      CPaletteConverter::Layout::Rgba, &rows))
                << Name(d) << " after " << before;
            failing.join();
            EXPECT_TRUE(out.IsEmpty());
        }
    }
}

// CIELAB under D65 and CIEDE2000 (Sharma, Wu and Dalal's formulation), as
// the import benchmark measures.


// Diffusion chooses each colour by CIELAB and by red, green and blue, the
// space it carries its error in: nearer the picture by both measures than
// choosing by CIELAB alone was.
TEST(PaletteConverter, DiffusionFollowsThePictureByBothMeasures)
{
    struct Case {
        const char* name;
        Picture in;
        double leastPsnr, mostDeltaE;
    };
    const Case cases[] = {
        {"photograph", Photograph(480, 270), 21.5, 7.9},
        {"ramps", Picture(480, 270, [](int x, int y) {
             // The divisors are the largest coordinates, so each ramp covers the full range: red
             // reaches 255 at x = 479, green at y = 269, and blue falls to 0 where x + y = 748.
             return Rgba{std::uint8_t(x * 255 / 479), std::uint8_t(y * 255 / 269), std::uint8_t(255 - (x + y) * 255 / 748), 255};
         }), 21.5, 7.0},
    };
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    for (const Case& c : cases) {
        const Converted out = Convert(c.in, Dither::Diffusion);
        CPictureFidelity fidelity;
        for (int y = 0; y < c.in.height; ++y)
            for (int x = 0; x < c.in.width; ++x) {
                const Rgba p = c.in.At(x, y);
                // These pixels hold the key, or may hold it in the case of the corner, and its
                // colour says nothing about how well the picture was followed.
                if (p.a < 128 || (x == 0 && y == 0))
                    continue;
                const RGBQUAD q = table[out.dib.GetPixelValue(x, y)];
                fidelity.Add({p.r, p.g, p.b}, {q.rgbRed, q.rgbGreen, q.rgbBlue});
            }
        // The limits face opposite ways: a higher signal-to-noise ratio is better, and a lower
        // colour difference is better.
        EXPECT_GE(fidelity.Psnr(), c.leastPsnr) << c.name;
        EXPECT_LE(fidelity.MeanDeltaE2000(), c.mostDeltaE) << c.name;
    }
}

TEST(PaletteConverter, VeryWidePicture)
{
    // Only the last column differs, and its two rows differ from each other, so a row cut short or
    // mixed up with the other shows in the index. That pixel takes bytes 65532 to 65535 of its
    // row.
    const Picture in(16384, 2, [](int x, int y) { return x == 16383 ? PaletteColor(250 + y) : Rgba{0x10, 0x20, 0x30, 255}; });
    for (Dither d : kAllDithers) {
        const Converted out = Convert(in, d);
        ASSERT_EQ(out.dib.GetWidth(), 16384);
        // The width is a multiple of four, so the rows need no padding.
        EXPECT_EQ(out.dib.GetStride(), 16384);
        EXPECT_EQ(out.dib.GetHeight(), 2);
    }
    // The exact indices are checked without dithering, where the neighbours of the last pixel have
    // no influence on it.
    const Converted out = Convert(in, Dither::None);
    EXPECT_EQ(out.dib.GetPixelValue(16383, 0), 250);
    EXPECT_EQ(out.dib.GetPixelValue(16383, 1), 251);
}

TEST(PaletteConverter, RefusesAnEmptyPicture)
{
    // A real pixel, so the refusal must come from the width or height and not from missing data.
    const std::uint8_t pixel[4] = {0, 0, 0, 255};
    for (const auto& [w, h] : {std::pair{0, 1}, {1, 0}, {-1, 5}}) {
        CDib out;
        EXPECT_FALSE(CPaletteConverter().Convert(pixel, 4, w, h, out).has_value()) << w << "x" << h;
        EXPECT_TRUE(out.IsEmpty());
    }
}

TEST(PaletteConverter, DitherNames)
{
    EXPECT_EQ(CPaletteConverter::DitherFromName("diffusion"), Dither::Diffusion);
    EXPECT_EQ(CPaletteConverter::DitherFromName("ordered"), Dither::Ordered);
    EXPECT_EQ(CPaletteConverter::DitherFromName("none"), Dither::None);
    // The names are matched with their case, in the lower-case spelling that Name also uses.
    EXPECT_FALSE(CPaletteConverter::DitherFromName("Diffusion").has_value());
    EXPECT_FALSE(CPaletteConverter::DitherFromName("").has_value());
}

}  // namespace
