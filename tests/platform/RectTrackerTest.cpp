/*
 * Pins down where a tracker places its eight handles and which part of the rectangle a point hits.
 * Fixed coordinates cover an ordinary rectangle, and small ranges of sizes cover rounding,
 * overlapping and clipped handles, reversed corners and empty rectangles. HandleRect and HitTest
 * are checked against the same geometry, so a change to handle placement shows up in both. One
 * table of points serves the normal and the reversed rectangles.
 */
#include "tests/support/GeometryPrinters.h"
#include "platform/core/RectTracker.h"

#include <gtest/gtest.h>

namespace {

// The literal coordinates in these tests hold for a side of 7; another size means working them out
// again.
constexpr int kSize = CRectTracker::kHandleSize;

// 100 x 60: the middle handles sit at 10 + (100 - 7) / 2 = 56 and
// 20 + (60 - 7) / 2 = 46.
constexpr RECT kRect{10, 20, 110, 80};

TEST(RectTracker, HandlesAreSquaresAtTheCornersAndEdgeMiddlesInside)
{
    const CRectTracker tracker(kRect, CRectTracker::resizeInside);
    // The index order is part of the contract: corners clockwise from top left, then edge middles
    // clockwise from the top. Right and bottom are exclusive, so the top right handle starts at
    // 110 - 7 = 103 and its last pixel is 109.
    const RECT expected[8] = {
        {10, 20, 17, 27}, {103, 20, 110, 27}, {103, 73, 110, 80}, {10, 73, 17, 80},
        {56, 20, 63, 27}, {103, 46, 110, 53}, {56, 73, 63, 80}, {10, 46, 17, 53},
    };
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(tracker.HandleRect(handle), expected[handle]) << "handle " << handle;
}

TEST(RectTracker, MiddleHandlesAreCentredForEverySize)
{
    // Six successive sizes give both even and odd leftovers. At width 10 the 3 spare pixels split
    // into 1 before and 2 after. The sizes start at kSize because a smaller rectangle clips its
    // handles.
    for (int width = kSize; width < kSize + 6; ++width)
        for (int height = kSize; height < kSize + 6; ++height) {
            // The negative left edge catches rounding towards zero: at width 10, (-3 + 7 - 7) / 2
            // gives -1, which leaves 2 before and 1 after. Halving the spare width first gives the
            // expected -2.
            const RECT r{-3, 5, -3 + width, 5 + height};
            const CRectTracker tracker(r, 0);
            for (int handle : {CRectTracker::hitTop, CRectTracker::hitBottom}) {
                const RECT h = tracker.HandleRect(handle);
                const int before = h.left - r.left, after = r.right - h.right;
                EXPECT_EQ(h.Width(), kSize);
                EXPECT_TRUE(after == before || after == before + 1) << width << "x" << height << " " << h;
            }
            for (int handle : {CRectTracker::hitLeft, CRectTracker::hitRight}) {
                const RECT h = tracker.HandleRect(handle);
                const int before = h.top - r.top, after = r.bottom - h.bottom;
                EXPECT_EQ(h.Height(), kSize);
                EXPECT_TRUE(after == before || after == before + 1) << width << "x" << height << " " << h;
            }
        }
}

// The hit codes of the handles are also the indices HandleRect takes; hitMiddle means inside but
// on no handle.
struct HitCase {
    POINT point;
    int hit;
};

// Every handle's first and last pixel, points just beside the handles,
// the rectangle's own edges and the points just outside them.
const HitCase kHits[] = {
    {{10, 20}, CRectTracker::hitTopLeft},     {{16, 26}, CRectTracker::hitTopLeft},
    {{103, 20}, CRectTracker::hitTopRight},   {{109, 26}, CRectTracker::hitTopRight},
    {{103, 73}, CRectTracker::hitBottomRight}, {{109, 79}, CRectTracker::hitBottomRight},
    {{10, 73}, CRectTracker::hitBottomLeft},  {{16, 79}, CRectTracker::hitBottomLeft},
    {{56, 20}, CRectTracker::hitTop},         {{62, 26}, CRectTracker::hitTop},
    {{103, 46}, CRectTracker::hitRight},      {{109, 52}, CRectTracker::hitRight},
    {{56, 73}, CRectTracker::hitBottom},      {{62, 79}, CRectTracker::hitBottom},
    {{10, 46}, CRectTracker::hitLeft},        {{16, 52}, CRectTracker::hitLeft},
    {{17, 20}, CRectTracker::hitMiddle},      {{10, 27}, CRectTracker::hitMiddle},
    {{55, 20}, CRectTracker::hitMiddle},      {{63, 26}, CRectTracker::hitMiddle},
    {{102, 46}, CRectTracker::hitMiddle},     {{109, 53}, CRectTracker::hitMiddle},
    {{60, 50}, CRectTracker::hitMiddle},
    {{30, 20}, CRectTracker::hitMiddle},      {{30, 79}, CRectTracker::hitMiddle},
    {{10, 35}, CRectTracker::hitMiddle},      {{109, 35}, CRectTracker::hitMiddle},
    {{30, 19}, CRectTracker::hitNothing},     {{30, 80}, CRectTracker::hitNothing},
    {{9, 35}, CRectTracker::hitNothing},      {{110, 35}, CRectTracker::hitNothing},
    {{110, 80}, CRectTracker::hitNothing},    {{9, 19}, CRectTracker::hitNothing},
    {{-500, 900}, CRectTracker::hitNothing},
};

TEST(RectTracker, HitTestTellsHandlesInsideAndOutside)
{
    const CRectTracker tracker(kRect, CRectTracker::solidLine | CRectTracker::resizeInside);
    for (const HitCase& c : kHits)
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point;
}

TEST(RectTracker, UnnormalisedRectangleBehavesAsItsNormalForm)
{
    // Both axes swapped, then only left and right, then only top and bottom, so each axis has to
    // be normalised independently of the other.
    const RECT reversed[] = {
        {kRect.right, kRect.bottom, kRect.left, kRect.top},
        {kRect.right, kRect.top, kRect.left, kRect.bottom},
        {kRect.left, kRect.bottom, kRect.right, kRect.top},
    };
    const CRectTracker normal(kRect, 0);
    for (const RECT& r : reversed) {
        const CRectTracker tracker(r, 0);
        for (const HitCase& c : kHits)
            EXPECT_EQ(tracker.HitTest(c.point), c.hit) << r << " at " << c.point;
        for (int handle = 0; handle < 8; ++handle)
            EXPECT_EQ(tracker.HandleRect(handle), normal.HandleRect(handle)) << r << " handle " << handle;
        // Normalising must work on a copy: m_rect is readable from outside and has to keep the
        // corners in the order given.
        EXPECT_EQ(tracker.m_rect, r) << "the tracker's own rectangle is left as given";
    }
}

TEST(RectTracker, CornersWinWhereHandlesOverlap)
{
    // 14 wide: the top handle (3 to 10) overlaps both top corners.
    const CRectTracker tracker({0, 0, 14, 30}, 0);
    // At x = 5 and x = 8 the top handle also matches, yet the corners, 0 to 7 and 7 to 14, must
    // win. The side handles span y 11 to 18, so they stay reachable, and y = 20 lies between them
    // and the bottom corners, which start at 23.
    const HitCase cases[] = {
        {{5, 3}, CRectTracker::hitTopLeft},     {{8, 3}, CRectTracker::hitTopRight},
        {{5, 26}, CRectTracker::hitBottomLeft}, {{8, 26}, CRectTracker::hitBottomRight},
        {{3, 12}, CRectTracker::hitLeft},       {{10, 17}, CRectTracker::hitRight},
        {{6, 20}, CRectTracker::hitMiddle},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(tracker.HitTest(c.point), c.hit) << c.point;
}

TEST(RectTracker, TinyRectangleKeepsItsHandlesInside)
{
    // Smaller than a handle both ways, so every handle is clipped to the whole rectangle.
    const RECT tiny{4, 6, 7, 8};  // 3 x 2
    const CRectTracker tracker(tiny, 0);
    for (int handle = 0; handle < 8; ++handle)
        EXPECT_EQ(tracker.HandleRect(handle), tiny) << "handle " << handle;
    // The scan goes one pixel beyond each side. All eight handles cover each inside pixel, so the
    // top left one, tested first, takes them all.
    for (int y = 5; y <= 8; ++y)
        for (int x = 3; x <= 7; ++x) {
            const bool inside = x >= 4 && x < 7 && y >= 6 && y < 8;
            EXPECT_EQ(tracker.HitTest({x, y}), inside ? CRectTracker::hitTopLeft : CRectTracker::hitNothing)
                << x << "," << y;
        }
}

TEST(RectTracker, EmptyRectangleIsNeverHit)
{
    // No area at all, no width, and no height: one zero side is enough to make the rectangle
    // unhittable, even at its own corner.
    for (const RECT& r : {RECT{5, 5, 5, 5}, RECT{5, 5, 5, 20}, RECT{5, 5, 20, 5}}) {
        const CRectTracker tracker(r, 0);
        EXPECT_EQ(tracker.HitTest({5, 5}), CRectTracker::hitNothing) << r;
        EXPECT_EQ(tracker.HitTest({6, 6}), CRectTracker::hitNothing) << r;
        for (int handle = 0; handle < 8; ++handle)
            EXPECT_TRUE(tracker.HandleRect(handle).IsEmpty()) << r << " handle " << handle;
    }
}

// hitNothing and hitMiddle are results of HitTest but no handle indices; passing them on to
// HandleRect must give a zero rectangle, not read past the handles.
TEST(RectTracker, NoHandleBeyondTheEight)
{
    const CRectTracker tracker(kRect, 0);
    EXPECT_EQ(tracker.HandleRect(CRectTracker::hitNothing), RECT{});
    EXPECT_EQ(tracker.HandleRect(CRectTracker::hitMiddle), RECT{});
}

}  // namespace
