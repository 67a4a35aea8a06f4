/*
 * Checks blank creation, solid fills and composing of 8-bit images pixel by pixel. Blank makes a
 * canvas of one index and Picture makes a source whose pixels follow from their place; Compose
 * then draws the picture onto the canvas. ExpectPlaced compares the result for several opaque
 * cases, while the transparent and clipping tests carry their own loops because some source pixels
 * must stay out. Canvas pixels outside the drawn part are expected to keep kGround.
 */
#include "imaging/ConsolePalette.h"
#include "imaging/Dib.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

constexpr std::uint8_t kWhite = 255, kRed = 249, kBlue = 252, kGround = 7;

CDib Blank(int width, int height, std::uint8_t index)
{
    CDib dib;
    EXPECT_TRUE(dib.CreateBlank(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *dib.GetPixelAddress(x, y) = index;
    return dib;
}

// A picture whose pixels are given by a function of their place.
CDib Picture(int width, int height, const std::function<std::uint8_t(int, int)>& pixel)
{
    CDib dib = Blank(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            *dib.GetPixelAddress(x, y) = pixel(x, y);
    return dib;
}

// Neighbouring pixels differ, so a picture shifted by a row or column shows up. Values are unique
// while x stays below 10 and start at 16, clear of kGround. The largest picture here, 9 by 8, ends
// at 16 + 70 + 8 = 94.
std::uint8_t Mark(int x, int y) { return std::uint8_t(16 + 10 * y + x); }

// Checks every pixel of canvas: inside the placed rectangle it must hold
// the picture's pixel, outside it the ground.
void ExpectPlaced(const CDib& canvas, int left, int top, int width, int height, const CDib& picture)
{
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x) {
            // Right and bottom edges are exclusive, so a rectangle of zero size has nothing inside
            // and the whole canvas must be ground.
            const bool inside = x >= left && x < left + width && y >= top && y < top + height;
            const int expected = inside ? picture.GetPixelValue(x - left, y - top) : kGround;
            ASSERT_EQ(canvas.GetPixelValue(x, y), expected) << "at " << x << "," << y;
        }
}

TEST(DibCreateBlank, HeaderAndSize)
{
    CDib dib;
    ASSERT_TRUE(dib.CreateBlank(5, 3));
    const BITMAPINFOHEADER* h = dib.GetBitmapInfo();
    EXPECT_EQ(h->biSize, 40u);
    EXPECT_EQ(h->biWidth, 5);
    EXPECT_EQ(h->biHeight, 3);
    EXPECT_EQ(h->biPlanes, 1);
    EXPECT_EQ(h->biBitCount, 8);
    EXPECT_EQ(h->biCompression + h->biSizeImage + h->biClrUsed + h->biClrImportant, 0u);
    EXPECT_EQ(dib.GetStride(), 8);
    // A second CreateBlank replaces the image.
    ASSERT_TRUE(dib.CreateBlank(1, 1));
    EXPECT_EQ(dib.GetWidth(), 1);
    // A refused size also drops the image held before: the 1x1 picture is gone afterwards.
    EXPECT_FALSE(dib.CreateBlank(-1, 4));
    EXPECT_TRUE(dib.IsEmpty());
    // The product of these sizes overflows an int, so this must be refused rather than wrap to a
    // small allocation.
    EXPECT_FALSE(dib.CreateBlank(INT_MAX, INT_MAX));
    EXPECT_TRUE(dib.IsEmpty());
}

TEST(DibFill, WritesNearestIndexIntoTheTopRowsOnly)
{
    CDib dib = Blank(6, 4, 0);
    // Six pixels take a stride of 8, so bytes 6 and 7 are padding. Rows are stored bottom first,
    // so this byte belongs to row 3, which the second Fill covers.
    const std::uint8_t padding = dib.GetBits()[6];
    dib.Fill(3, 2, RGB(254, 1, 0));  // not a console colour: nearest is FF0000
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(dib.GetPixelValue(x, y), x < 3 && y < 2 ? kRed : 0) << x << "," << y;
    dib.Fill(dib.GetWidth(), dib.GetHeight(), RGB(0, 0, 255));
    for (int y = 0; y < 4; ++y)
        EXPECT_EQ(dib.GetPixelValue(5, y), kBlue);
    EXPECT_EQ(dib.GetBits()[6], padding) << "row padding must not be written";
}

TEST(DibCompose, TransparentSkipsEveryPixelOfTheTopLeftIndex)
{
    // White border and a white hole in the middle of a red square.
    CDib picture = Picture(5, 5, [](int x, int y) {
        // Red cuts the white pixel at (2, 2) off from the border, so spreading transparency
        // inwards from the corner would wrongly copy it.
        const bool border = x == 0 || y == 0 || x == 4 || y == 4;
        return (border || (x == 2 && y == 2)) ? kWhite : kRed;
    });
    CDib canvas = Blank(7, 7, kGround);
    picture.Compose(canvas, 1, 1, 5, 5, 0, 0, true);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            // On the canvas rim this asks for a pixel outside the picture; the range test in
            // copied discards that value.
            const std::uint8_t source = picture.GetPixelValue(x - 1, y - 1);
            const bool copied = x >= 1 && x < 6 && y >= 1 && y < 6 && source != kWhite;
            EXPECT_EQ(canvas.GetPixelValue(x, y), copied ? kRed : kGround) << x << "," << y;
        }
}

TEST(DibCompose, TransparentIndexComesFromTheWholeSource)
{
    // Copying only the lower-right part: the key is still pixel (0, 0).
    CDib picture = Picture(4, 4, [](int x, int y) { return (x + y) % 2 ? kBlue : kWhite; });
    CDib canvas = Blank(4, 4, kGround);
    picture.Compose(canvas, 0, 0, 2, 2, 0, 0, true);
    EXPECT_EQ(canvas.GetPixelValue(0, 0), kGround);
    EXPECT_EQ(canvas.GetPixelValue(1, 0), kBlue);
}

TEST(DibCompose, OpaqueCopiesEveryPixel)
{
    CDib picture = Picture(3, 2, Mark);
    CDib canvas = Blank(5, 4, kGround);
    picture.Compose(canvas, 1, 1, 3, 2, 0, 0, false);
    ExpectPlaced(canvas, 1, 1, 3, 2, picture);
}

struct ClipCase {
    const char* name;
    int x, y;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class DibComposeClipping : public ::testing::TestWithParam<std::tuple<ClipCase, bool>> {};

// A 4x3 picture placed around a 6x5 canvas: every visible pixel lands at
// its own place, nothing outside the canvas is touched, and the last row
// and column of the canvas are written like any other.
TEST_P(DibComposeClipping, CutsAtTheEdges)
{
    const auto& [c, transparent] = GetParam();
    // Pixel (0,0) holds an index that occurs nowhere else, so transparency
    // only drops that one pixel.
    CDib picture = Picture(4, 3, [](int x, int y) { return x == 0 && y == 0 ? std::uint8_t(1) : Mark(x, y); });
    CDib canvas = Blank(6, 5, kGround);
    // Blank writes pixels but no padding, so the padding bytes are remembered here instead of
    // being assumed. The canvas takes 5 rows of 8 bytes.
    const std::vector<std::uint8_t> before(canvas.GetBits(), canvas.GetBits() + 8 * 5);
    picture.Compose(canvas, c.x, c.y, 4, 3, 0, 0, transparent);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            // Maps a canvas pixel back to the picture: at x = -2, canvas column 0 shows picture
            // column 2.
            const int sx = x - c.x, sy = y - c.y;
            const bool inside = sx >= 0 && sx < 4 && sy >= 0 && sy < 3 && !(transparent && sx == 0 && sy == 0);
            EXPECT_EQ(canvas.GetPixelValue(x, y), inside ? picture.GetPixelValue(sx, sy) : kGround) << c.name << " " << x << "," << y;
        }
    for (int row = 0; row < 5; ++row)  // the padding bytes of each row
        for (int pad = 6; pad < 8; ++pad)
            EXPECT_EQ(canvas.GetBits()[row * 8 + pad], before[row * 8 + pad]) << c.name;
}

// Eleven places, each run opaque and transparent. Some just touch an edge: TopLeft leaves only
// picture pixel (3, 2) at canvas (0, 0), and FarLeft ends right before column 0, since -4 + 4 = 0.
INSTANTIATE_TEST_SUITE_P(
    Sides, DibComposeClipping,
    ::testing::Combine(::testing::Values(ClipCase{"Inside", 1, 1}, ClipCase{"Left", -2, 1}, ClipCase{"Top", 1, -2},
                                         ClipCase{"Right", 4, 1}, ClipCase{"Bottom", 1, 3},
                                         ClipCase{"BottomRight", 3, 3}, ClipCase{"TopLeft", -3, -2},
                                         ClipCase{"LastColumnOnly", 5, 0}, ClipCase{"LastRowOnly", 0, 4},
                                         ClipCase{"FarOutside", 100, 100}, ClipCase{"FarLeft", -4, 0}),
                       ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Transparent" : "Opaque");
    });

TEST(DibCompose, PictureAsLargeAsTheCanvasCoversItExactly)
{
    CDib picture = Picture(6, 5, Mark);
    CDib canvas = Blank(6, 5, kGround);
    picture.Compose(canvas, 0, 0, 6, 5, 0, 0, false);
    ExpectPlaced(canvas, 0, 0, 6, 5, picture);
}

TEST(DibCompose, LargerPictureShowsItsTopLeftPart)
{
    CDib picture = Picture(9, 8, Mark);
    CDib canvas = Blank(6, 5, kGround);
    picture.Compose(canvas, 0, 0, 9, 8, 0, 0, false);
    ExpectPlaced(canvas, 0, 0, 6, 5, picture);
}

TEST(DibCompose, EmptyOrImpossibleRectanglesChangeNothing)
{
    CDib picture = Picture(3, 3, Mark);
    CDib canvas = Blank(4, 4, kGround);
    struct Case { int x, y, w, h; };
    // INT_MAX + 3 does not fit an int, so clipping must not rely on a plain x + w. INT_MIN +
    // INT_MAX is -1, which ends left of the canvas.
    for (const Case& c : {Case{0, 0, 0, 3}, Case{0, 0, 3, 0}, Case{0, 0, -3, 3}, Case{INT_MAX, 0, 3, 3},
                          Case{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, Case{0, INT_MAX - 1, 3, 3}}) {
        picture.Compose(canvas, c.x, c.y, c.w, c.h, 0, 0, false);
        ExpectPlaced(canvas, 0, 0, 0, 0, picture);
    }
}

TEST(DibCompose, SourceRectangleReachingPastTheSourceIsCut)
{
    CDib picture = Picture(2, 2, Mark);
    CDib canvas = Blank(5, 5, kGround);
    // The canvas has room for all 4x4 pixels asked for, so the cut to 2x2 can only come from the
    // size of the source.
    picture.Compose(canvas, 1, 1, 4, 4, 0, 0, false);
    ExpectPlaced(canvas, 1, 1, 2, 2, picture);
}

}  // namespace
