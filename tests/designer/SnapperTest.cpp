// Where moves come to rest: the grid's nearest line, and smart guides
// (edges and centres meeting another object's or the frame's centre)
// within reach, as tables.

#include "designer/editor/Snapper.h"

#include <gtest/gtest.h>

#include <ostream>

using designer::CSnapper;
using designer::Guide;

namespace {

// A value halfway between two lines goes to the higher one: 4 on a grid of 8 gives 8, and 12 gives
// 16. Negative values go to the nearest line too, so -3 gives 0 and -5 gives -8. A grid of 0
// leaves the value as it is.
TEST(SnapperTest, TheNearestGridLine)
{
    struct Case { int v, grid, line; };
    for (const Case c : {Case{0, 8, 0}, Case{3, 8, 0}, Case{4, 8, 8}, Case{5, 8, 8}, Case{12, 8, 16}, Case{11, 8, 8},
                         Case{-3, 8, 0}, Case{-5, 8, -8}, Case{17, 10, 20}, Case{7, 0, 7}})
        EXPECT_EQ(CSnapper::ToGrid(c.v, c.grid), c.line) << c.v << " on " << c.grid;
}

// The delta is the move asked for and rests is the delta expected back, not a position. In a
// guide, true marks a vertical line at that x and false a horizontal one at that y.
struct MoveCase {
    const char* name;
    RECT moving;
    POINT delta;
    CSnapper::Options options;
    POINT rests;
    std::vector<Guide> guides;
};

// Found by GoogleTest through the argument's type, so a failure shows the case's name instead of
// its raw bytes.
void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class SnapMoveTest : public ::testing::TestWithParam<MoveCase> {};

// Another object at (100, 100)-(160, 140) in a 400 x 300 frame (centre
// 200, 150).
TEST_P(SnapMoveTest, RestsOnAGuideWithinReachElseOnTheGrid)
{
    const MoveCase& c = GetParam();
    const CSnapper::Move move = CSnapper::SnapMove(c.moving, c.delta, {{100, 100, 160, 140}}, {0, 0, 400, 300}, c.options);
    EXPECT_EQ(move.delta, c.rests);
    EXPECT_EQ(move.guides, c.guides);
}

const CSnapper::Options kGuides{0, true, 4};
const CSnapper::Options kGuidesAndGrid{8, true, 4};
const CSnapper::Options kGridOnly{8, false, 4};
const CSnapper::Options kNothing{0, false, 4};

INSTANTIATE_TEST_SUITE_P(
    Cases, SnapMoveTest,
    ::testing::Values(
        MoveCase{"LeftEdgeMeetsLeftEdge", {10, 10, 30, 30}, {93, 0}, kGuides, {90, 0}, {{true, 100}}},
        MoveCase{"RightEdgeMeetsLeftEdge", {10, 10, 30, 30}, {72, 0}, kGuides, {70, 0}, {{true, 100}}},
        MoveCase{"CentreMeetsCentre", {0, 0, 20, 20}, {118, 108}, kGuides, {120, 110}, {{true, 130}, {false, 120}}},
        MoveCase{"CentreMeetsTheFramesCentre", {0, 250, 40, 270}, {178, 0}, kGuides, {180, 0}, {{true, 200}}},
        MoveCase{"OutOfReachStays", {10, 10, 30, 30}, {60, 5}, kGuides, {60, 5}, {}},
        MoveCase{"OutOfReachOnTheGrid", {10, 10, 30, 30}, {61, 5}, kGuidesAndGrid, {62, 6}, {}},
        MoveCase{"AGuideBeatsTheGrid", {10, 10, 30, 30}, {93, 0}, kGuidesAndGrid, {90, -2}, {{true, 100}}},
        MoveCase{"GridOnlyIgnoresEdges", {10, 10, 30, 30}, {93, 0}, kGridOnly, {94, -2}, {}},
        MoveCase{"AltHeldIsNoSnapping", {10, 10, 30, 30}, {93, 3}, kNothing, {93, 3}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
