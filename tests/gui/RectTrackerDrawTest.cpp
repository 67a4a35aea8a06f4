/*
 * Checks the marks of CRectTracker, and the drawing context's calls for outlines and hatching,
 * pixel by pixel. Draw runs a callback on a painted Background and returns the image, which is
 * then held against a fresh Background. In the black-mark tests a pixel is either exactly black or
 * unchanged, so blended or stray pixels count as errors. ExpectMarksOnlyWhere limits where marks
 * may fall; the tests add loops of their own for where marks must be.
 */
#include "tests/support/GeometryPrinters.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/core/RectTracker.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// pixel() gives an RGB32 image's colours with full alpha, so black reads as this value and not as
// 0.
constexpr QRgb kBlack = 0xFF000000;
// Right and bottom are exclusive: the last column is 44 and the last row 35. At least 5 pixels
// stay free on every side, where stray marks would show.
constexpr RECT kRect{5, 6, 45, 36};  // 40 x 30 on a 52 x 42 image

// A background of varied colours, none black, so that any pixel the
// drawing touches shows.
QImage Background()
{
    // Red runs from 60 to 213 and green from 40 to 204, so both fit a byte, and no two pixels have
    // the same colour.
    QImage image(52, 42, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(60 + 3 * x, 40 + 4 * y, 200));
    return image;
}

QImage Draw(const std::function<void(CDrawingContext&)>& draw)
{
    QImage image = Background();
    QPainter painter(&image);
    // A caller's opaque background mode must not fill between dots and lines.
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    CQtDrawingContext dc(painter);
    draw(dc);
    return image;
}

QImage DrawTracker(const RECT& rect, unsigned style)
{
    return Draw([&](CDrawingContext& dc) { CRectTracker(rect, style).Draw(dc); });
}

// Half-open, so a rectangle whose right is not beyond its left, or bottom not below its top,
// contains no pixel.
bool Inside(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool OnOutline(const RECT& r, int x, int y)
{
    // The far sides lie at right - 1 and bottom - 1. In a rectangle one pixel wide, left and right
    // are the same column.
    return Inside(r, x, y) && (x == r.left || x == r.right - 1 || y == r.top || y == r.bottom - 1);
}

// Every pixel is either black, where allowed, or the background untouched.
void ExpectMarksOnlyWhere(const QImage& image, const std::function<bool(int, int)>& allowed)
{
    // A failed assertion leaves only this function; the caller goes on with its own checks.
    const QImage background = Background();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p == kBlack) {
                ASSERT_TRUE(allowed(x, y)) << "mark at " << x << "," << y;
            } else {
                ASSERT_EQ(p, background.pixel(x, y)) << "background changed at " << x << "," << y;
            }
        }
}

bool IsMark(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == kBlack;
}

// Hatching inside area: one-pixel diagonal lines, all one way, with
// background between them on every row.
void ExpectHatching(const QImage& image, const std::function<bool(int, int)>& area)
{
    ExpectMarksOnlyWhere(image, area);
    // Both start out true, and a pixel that differs from its diagonal neighbour rules that
    // direction out. A blank or solid area would leave both standing, so exactly one has to
    // survive.
    bool rising = true, falling = true;
    int marks = 0, pixels = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!area(x, y))
                continue;
            ++pixels;
            marks += IsMark(image, x, y);
            // The area is asked about the neighbour before its pixel is read, so no pixel outside
            // the image is read as long as the area lies within it.
            if (area(x + 1, y)) {
                ASSERT_FALSE(IsMark(image, x, y) && IsMark(image, x + 1, y)) << "lines run together at " << x << "," << y;
            }
            if (area(x + 1, y - 1))
                rising = rising && IsMark(image, x, y) == IsMark(image, x + 1, y - 1);
            if (area(x + 1, y + 1))
                falling = falling && IsMark(image, x, y) == IsMark(image, x + 1, y + 1);
        }
    EXPECT_TRUE(rising != falling) << "the lines are diagonal, one way";
    // Bounds on the density: for the 40 by 30 interior, 1200 pixels, there must be more than 75
    // and fewer than 600 marks.
    EXPECT_GT(marks, pixels / 16);
    EXPECT_LT(marks, pixels / 2);
}

TEST(RectTrackerDraw, SolidLineIsTheOnePixelOutline)
{
    const QImage image = DrawTracker(kRect, CRectTracker::solidLine);
    ExpectMarksOnlyWhere(image, [](int x, int y) { return OnOutline(kRect, x, y); });
    // The check above allows marks on the outline but demands none; these loops demand all of
    // them.
    for (int x = kRect.left; x < kRect.right; ++x)
        ASSERT_TRUE(IsMark(image, x, kRect.top) && IsMark(image, x, kRect.bottom - 1)) << x;
    for (int y = kRect.top; y < kRect.bottom; ++y)
        ASSERT_TRUE(IsMark(image, kRect.left, y) && IsMark(image, kRect.right - 1, y)) << y;
}

TEST(RectTrackerDraw, DottedLineAlternatesAlongEverySide)
{
    const QImage image = DrawTracker(kRect, CRectTracker::dottedLine);
    ExpectMarksOnlyWhere(image, [](int x, int y) { return OnOutline(kRect, x, y); });
    // Compares neighbours only, so the dots may start with either a mark or a gap. The corner
    // pixels belong to two sides each, so the pattern has to agree there.
    for (int x = kRect.left; x + 1 < kRect.right; ++x)
        for (int y : {kRect.top, kRect.bottom - 1})
            ASSERT_NE(IsMark(image, x, y), IsMark(image, x + 1, y)) << x << "," << y;
    for (int y = kRect.top; y + 1 < kRect.bottom; ++y)
        for (int x : {kRect.left, kRect.right - 1})
            ASSERT_NE(IsMark(image, x, y), IsMark(image, x, y + 1)) << x << "," << y;
}

TEST(RectTrackerDraw, ResizeInsideFillsTheEightHandles)
{
    // Built only to be asked for its handle rectangles and style; DrawTracker makes another
    // tracker from the same values for the drawing.
    const CRectTracker tracker(kRect, CRectTracker::resizeInside);
    auto inHandle = [&](int x, int y) {
        for (int handle = 0; handle < 8; ++handle)
            if (Inside(tracker.HandleRect(handle), x, y))
                return true;
        return false;
    };
    const QImage image = DrawTracker(kRect, tracker.m_nStyle);
    ExpectMarksOnlyWhere(image, inHandle);
    // Handles have to be filled without gaps, so every pixel in one of them must be marked.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inHandle(x, y)) {
                ASSERT_TRUE(IsMark(image, x, y)) << x << "," << y;
            }
}

TEST(RectTrackerDraw, HatchInsideHatchesTheWholeInterior)
{
    ExpectHatching(DrawTracker(kRect, CRectTracker::hatchInside),
                   [](int x, int y) { return Inside(kRect, x, y); });
}

TEST(RectTrackerDraw, HatchedBorderIsABandInsideTheEdges)
{
    constexpr int w = CRectTracker::kBorderWidth;
    // kBorderWidth pixels in from each edge; the band is what lies in kRect but not in here.
    const RECT inner{kRect.left + w, kRect.top + w, kRect.right - w, kRect.bottom - w};
    auto inBand = [&](int x, int y) { return Inside(kRect, x, y) && !Inside(inner, x, y); };
    const QImage image = DrawTracker(kRect, CRectTracker::hatchedBorder);
    // Checked as one area, so the four sides' hatching must join up.
    ExpectHatching(image, inBand);
    // The strips overlap at the corners: top and bottom take the full width, left and right the
    // full height.
    const RECT sides[] = {
        {kRect.left, kRect.top, kRect.right, inner.top},
        {kRect.left, inner.bottom, kRect.right, kRect.bottom},
        {kRect.left, kRect.top, inner.left, kRect.bottom},
        {inner.right, kRect.top, kRect.right, kRect.bottom},
    };
    for (const RECT& side : sides) {
        // Counted for each side, so that a bare side is reported by its rectangle.
        int marks = 0;
        for (int y = side.top; y < side.bottom; ++y)
            for (int x = side.left; x < side.right; ++x)
                marks += IsMark(image, x, y);
        EXPECT_GT(marks, 0) << side;
    }
}

TEST(RectTrackerDraw, UnnormalisedRectangleDrawsAsItsNormalForm)
{
    const unsigned all = CRectTracker::solidLine | CRectTracker::hatchedBorder | CRectTracker::resizeInside;
    const QImage expected = DrawTracker(kRect, all);
    // Both axes swapped, then only left and right, then only top and bottom.
    for (const RECT& r : {RECT{45, 36, 5, 6}, RECT{45, 6, 5, 36}, RECT{5, 36, 45, 6}})
        EXPECT_EQ(DrawTracker(r, all), expected) << r;
    EXPECT_NE(DrawTracker(RECT{6, 6, 45, 36}, all), expected) << "the comparison sees a one-pixel change";
}

TEST(RectTrackerDraw, NoStyleDrawsNothing)
{
    EXPECT_EQ(DrawTracker(kRect, 0), Background());
}

TEST(QtDrawingContextMarks, OutlineOfATinyRectangleCoversItExactly)
{
    // In the first four, of 1x1, 2x2, 1x5 and 5x1 pixels, every pixel belongs to the outline. The
    // 3x3 one has a single inner pixel, at 4,5, which must stay untouched.
    const RECT rects[] = {{3, 4, 4, 5}, {3, 4, 5, 6}, {3, 4, 4, 9}, {3, 4, 9, 5}, {3, 4, 6, 7}};
    for (const RECT& r : rects) {
        const QImage image = Draw([&](CDrawingContext& dc) {
            dc.DrawRectOutline(r, CDrawingContext::LineStyle::Solid, 0);
        });
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ASSERT_EQ(IsMark(image, x, y), OnOutline(r, x, y)) << r << " at " << x << "," << y;
    }
}

TEST(QtDrawingContextMarks, EmptyRectanglesDrawNothing)
{
    // No width, no height, and both edges reversed. The context takes a reversed rectangle as
    // empty, whereas the tracker above puts it in order first.
    const RECT empty[] = {{9, 9, 9, 20}, {9, 9, 20, 9}, {20, 20, 9, 9}};
    for (const RECT& r : empty) {
        const QImage image = Draw([&](CDrawingContext& dc) {
            dc.DrawRectOutline(r, CDrawingContext::LineStyle::Solid, 0);
            dc.DrawRectOutline(r, CDrawingContext::LineStyle::Dotted, 0);
            dc.FillHatchedRect(r, 0);
            dc.FillSolidRect(r, 0);
        });
        EXPECT_EQ(image, Background()) << r;
    }
}

TEST(QtDrawingContextMarks, MarksTakeTheirColour)
{
    // Three different components, so red and blue swapped between COLORREF and QRgb would show.
    const COLORREF orange = RGB(255, 128, 0);
    const QImage image = Draw([&](CDrawingContext& dc) {
        dc.DrawRectOutline({2, 2, 10, 10}, CDrawingContext::LineStyle::Solid, orange);
        dc.FillHatchedRect({20, 2, 50, 40}, orange);
    });
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 128, 0));
    // Only the exact colour is counted, so hatching in a blended or wrong shade does not pass.
    int hatched = 0;
    for (int y = 2; y < 40; ++y)
        for (int x = 20; x < 50; ++x)
            hatched += image.pixel(x, y) == qRgb(255, 128, 0);
    EXPECT_GT(hatched, 0);
}

}  // namespace
