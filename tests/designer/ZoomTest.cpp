// The editor's zoom arithmetic at every step: frame and screen positions
// round trip, a screen point shows the frame pixel it lies in, and the
// steps, the nearest step and the fitting step are the ones the View menu
// promises.

#include "designer/editor/Zoom.h"

#include <gtest/gtest.h>

#include <algorithm>

using designer::CZoom;

namespace {

class EveryStep : public ::testing::TestWithParam<int> {
protected:
    CZoom Zoom() const { return CZoom::Percent(GetParam()); }
};

TEST_P(EveryStep, IsItsOwnPercent)
{
    EXPECT_EQ(Zoom().Percent(), GetParam());
}

TEST_P(EveryStep, AScreenPixelShowsTheFramePixelItLiesIn)
{
    const CZoom zoom = Zoom();
    for (int s = -40; s <= 2400; ++s) {
        const int f = zoom.ToFrame(s);
        ASSERT_LE(zoom.ToScreen(f), s) << s;
        ASSERT_LE(s, zoom.ToScreen(f + 1)) << s;
        if (zoom.Percent() >= 100) {
            ASSERT_LT(s, zoom.ToScreen(f + 1)) << s;
        }
    }
}

TEST_P(EveryStep, PositionsRoundTripWhereTheFinerSideAllows)
{
    const CZoom zoom = Zoom();
    // Magnified, every frame pixel has screen pixels of its own; reduced,
    // every screen pixel shows a frame pixel of its own.
    for (int v = -40; v <= 2400; ++v) {
        if (zoom.Percent() >= 100) {
            ASSERT_EQ(zoom.ToFrame(zoom.ToScreen(v)), v) << v;
        }
        if (zoom.Percent() <= 100) {
            ASSERT_EQ(zoom.ToScreen(zoom.ToFrame(v)), v) << v;
        }
    }
}

TEST_P(EveryStep, RectanglesAndLengthsMapAsTheirEdges)
{
    const CZoom zoom = Zoom();
    const RECT r{7, 11, 307, 211};
    const QRect s = zoom.ToScreen(r);
    EXPECT_EQ(s.left(), zoom.ToScreen(7));
    EXPECT_EQ(s.top(), zoom.ToScreen(11));
    EXPECT_EQ(s.left() + s.width(), zoom.ToScreen(307));
    EXPECT_EQ(s.top() + s.height(), zoom.ToScreen(211));
    // What a screen rectangle shows holds every frame pixel its screen
    // pixels show.
    const RECT back = zoom.ToFrame(s);
    for (int x = s.left(); x < s.left() + s.width(); ++x) {
        ASSERT_GE(zoom.ToFrame(x), back.left) << x;
        ASSERT_LT(zoom.ToFrame(x), back.right) << x;
    }
    for (int y = s.top(); y < s.top() + s.height(); ++y) {
        ASSERT_GE(zoom.ToFrame(y), back.top) << y;
        ASSERT_LT(zoom.ToFrame(y), back.bottom) << y;
    }
    for (int length = 1; length <= 1200; ++length) {
        const int frame = zoom.LengthToFrame(length);
        ASSERT_GE(frame, 1) << length;
        ASSERT_LE(zoom.ToScreen(frame), std::max(length, zoom.ToScreen(1))) << length;
        ASSERT_GT(zoom.ToScreen(frame + 1), length) << length << ": a whole pixel more would still fit";
    }
    EXPECT_EQ(zoom.LengthToFrame(0), 0);
}

INSTANTIATE_TEST_SUITE_P(Zoom, EveryStep, ::testing::ValuesIn(CZoom::kSteps),
                         [](const auto& info) { return std::to_string(info.param); });

TEST(ZoomTest, KnownPositions)
{
    struct Case { int percent, frame, screen; };
    for (const Case c : {Case{200, 20, 40}, Case{100, 20, 20}, Case{33, 300, 100}, Case{67, 300, 200},
                         Case{150, 3, 4}, Case{25, 2000, 500}, Case{800, 20, 160}, Case{50, -3, -2}}) {
        EXPECT_EQ(CZoom::Percent(c.percent).ToScreen(c.frame), c.screen) << c.percent << " % of " << c.frame;
    }
}

TEST(ZoomTest, StepsUpAndDownStopAtTheEnds)
{
    std::vector<int> up, down;
    for (CZoom z = CZoom(); up.size() < 8; z = z.In())
        up.push_back(z.In().Percent());
    for (CZoom z = CZoom(); down.size() < 6; z = z.Out())
        down.push_back(z.Out().Percent());
    EXPECT_EQ(up, (std::vector<int>{150, 200, 300, 400, 600, 800, 800, 800}));
    EXPECT_EQ(down, (std::vector<int>{67, 50, 33, 25, 25, 25}));
    EXPECT_TRUE(CZoom().IsActualSize());
}

TEST(ZoomTest, ThePercentNearestAStepIsThatStep)
{
    struct Case { int asked, step; };
    for (const Case c : {Case{0, 25}, Case{30, 33}, Case{66, 67}, Case{120, 100}, Case{130, 150}, Case{5000, 800}})
        EXPECT_EQ(CZoom::Percent(c.asked).Percent(), c.step) << c.asked;
}

TEST(ZoomTest, FitIsTheLargestStepShowingTheWholeFrame)
{
    struct Case { QSize frame, room; int percent; };
    for (const Case c : {Case{{2000, 1600}, {1000, 800}, 50}, Case{{2000, 1600}, {999, 800}, 33},
                         Case{{400, 300}, {1000, 800}, 200}, Case{{640, 480}, {640, 480}, 100},
                         Case{{10, 10}, {1000, 800}, 800}, Case{{16000, 16000}, {1000, 800}, 25}}) {
        EXPECT_EQ(CZoom::Fit(c.frame, c.room).Percent(), c.percent)
            << c.frame.width() << " x " << c.frame.height() << " in " << c.room.width() << " x " << c.room.height();
    }
}

}  // namespace
