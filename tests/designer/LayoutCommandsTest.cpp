/*
 * Runs the align, centre and space-evenly commands on small sets of rectangles and checks where
 * the objects end up. A table row holds the rectangles before and after; a test places objects at
 * the first, calls the command and hands the undo step it returns to ExpectStep, which compares
 * positions after the command, after Undo and after Redo. A null step means there was nothing to
 * do. The step moves the very objects the selection points at, so the CPlaced that owns them has
 * to outlive it.
 */
#include "tests/support/GeometryPrinters.h"
#include "model/LinkObject.h"
#include "model/ObjectProps.h"
#include "designer/undo/LayoutCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace designer;

namespace {

// Window for the align rows; its right edge at 200 holds back objects that would pass it.
constexpr RECT kClient = {0, 0, 200, 200};

// Objects standing at the given rectangles, selected top to bottom.
class CPlaced {
public:
    // The objects live on the heap, so the plain pointers in selection stay good while m_objects
    // grows.
    explicit CPlaced(const std::vector<RECT>& rects)
    {
        for (const RECT& r : rects) {
            ObjectProps p;
            p.type = kLinkObject;
            p.rect = r;
            m_objects.push_back(std::make_unique<CLinkObject>(p));
            selection.push_back(m_objects.back().get());
        }
    }
    // Reads in the order of selection, which is the order of the row's rectangles, so that whole
    // vectors can be compared.
    std::vector<RECT> Rects() const
    {
        std::vector<RECT> out;
        for (const CScreenObject* o : selection)
            out.push_back(*o->GetRect());
        return out;
    }

    std::vector<CScreenObject*> selection;

private:
    std::vector<std::unique_ptr<CLinkObject>> m_objects;
};

// The step a layout command returns has been done; its undo puts every
// object back and its redo does it again.
void ExpectStep(std::unique_ptr<CUndoCommand> step, const CPlaced& placed, const std::vector<RECT>& before,
                const std::vector<RECT>& after)
{
    // A null step ends the function here, before the calls through it below.
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(placed.Rects(), after);
    step->Undo();
    EXPECT_EQ(placed.Rects(), before) << "undone";
    step->Redo();
    EXPECT_EQ(placed.Rects(), after) << "redone";
}

struct AlignCase {
    const char* name;
    AlignTo edge;
    std::vector<RECT> selection;
    // Index in selection of the reference object, which keeps its place in each row.
    std::size_t current;
    std::vector<RECT> expected;
};

// Left, second row: the reference starts at 150, where a 70 wide object would end at 220, past
// 200, so it stays; the 30 wide one goes to 150..180. Horizontal centre: the reference 40..100 has
// its middle at 70, less 21 / 2 = 10 gives 60. Vertical centre: the middle of 40..81 is 60, less
// 15 / 2 = 7 gives 53. Right edges: 90 wide ending at 60 would start at -30, so x is kept.
const AlignCase kAlignCases[] = {
    {"left: only the other of two moves", AlignTo::Left,
     {{50, 50, 80, 70}, {10, 100, 30, 120}}, 0,
     {{50, 50, 80, 70}, {50, 100, 70, 120}}},
    {"left: one that would leave the window stays, the others move", AlignTo::Left,
     {{0, 80, 70, 90}, {150, 10, 190, 30}, {10, 50, 40, 60}}, 1,
     {{0, 80, 70, 90}, {150, 10, 190, 30}, {150, 50, 180, 60}}},
    {"right: beside the reference, touching its right edge", AlignTo::Right,
     {{20, 20, 60, 40}, {0, 60, 30, 80}}, 0,
     {{20, 20, 60, 40}, {60, 60, 90, 80}}},
    {"right: one that would pass the window's edge keeps its x", AlignTo::Right,
     {{0, 100, 150, 120}, {20, 20, 60, 40}, {100, 130, 110, 140}}, 1,
     {{0, 100, 150, 120}, {20, 20, 60, 40}, {60, 130, 70, 140}}},
    {"top", AlignTo::Top,
     {{0, 30, 10, 40}, {50, 100, 60, 130}}, 0,
     {{0, 30, 10, 40}, {50, 30, 60, 60}}},
    {"bottom: below the reference, touching its bottom edge", AlignTo::Bottom,
     {{0, 30, 10, 70}, {50, 0, 60, 20}, {70, 0, 80, 150}}, 0,
     {{0, 30, 10, 70}, {50, 70, 60, 90}, {70, 0, 80, 150}}},
    {"horizontal centre", AlignTo::HorizontalCenter,
     {{0, 50, 21, 60}, {40, 0, 100, 20}}, 1,
     {{60, 50, 81, 60}, {40, 0, 100, 20}}},
    {"vertical centre: half an odd height rounds down", AlignTo::VerticalCenter,
     {{0, 40, 20, 81}, {50, 0, 60, 15}}, 0,
     {{0, 40, 20, 81}, {50, 53, 60, 68}}},
    {"right edges: on the reference's right edge, from either side", AlignTo::RightEdges,
     {{20, 20, 60, 40}, {0, 60, 30, 80}, {150, 0, 170, 10}}, 0,
     {{20, 20, 60, 40}, {30, 60, 60, 80}, {40, 0, 60, 10}}},
    {"right edges: one wider than the room left of the edge keeps its x", AlignTo::RightEdges,
     {{20, 20, 60, 40}, {100, 60, 190, 80}, {0, 90, 10, 100}}, 0,
     {{20, 20, 60, 40}, {100, 60, 190, 80}, {50, 90, 60, 100}}},
    {"bottom edges: on the reference's bottom edge, from above and below", AlignTo::BottomEdges,
     {{0, 30, 10, 70}, {50, 0, 60, 20}, {70, 100, 80, 150}}, 0,
     {{0, 30, 10, 70}, {50, 50, 60, 70}, {70, 20, 80, 70}}},
    {"bottom edges: one taller than the room above the edge keeps its y", AlignTo::BottomEdges,
     {{0, 10, 10, 30}, {50, 100, 60, 150}}, 0,
     {{0, 10, 10, 30}, {50, 100, 60, 150}}},
    {"already aligned: a step all the same", AlignTo::Top,
     {{0, 30, 10, 40}, {50, 30, 60, 60}}, 0,
     {{0, 30, 10, 40}, {50, 30, 60, 60}}},
};

TEST(LayoutCommands, Align)
{
    for (const AlignCase& c : kAlignCases) {
        SCOPED_TRACE(c.name);
        CPlaced placed(c.selection);
        ExpectStep(CLayoutCommands::Align(c.edge, placed.selection[c.current], placed.selection, kClient), placed,
                   c.selection, c.expected);
    }
}

TEST(LayoutCommands, AlignNeedsACurrentObjectAndTwoSelected)
{
    CPlaced two({{50, 50, 80, 70}, {10, 100, 30, 120}});
    EXPECT_EQ(CLayoutCommands::Align(AlignTo::Left, nullptr, two.selection, kClient), nullptr);
    CPlaced one({{50, 50, 80, 70}});
    EXPECT_EQ(CLayoutCommands::Align(AlignTo::Left, one.selection[0], one.selection, kClient), nullptr);
    // A refused call has to leave the objects alone as well as return null.
    EXPECT_EQ(two.Rects(), (std::vector<RECT>{{50, 50, 80, 70}, {10, 100, 30, 120}}));
}

struct CenterCase {
    const char* name;
    LayoutAxis axis;
    std::vector<RECT> selection;
    std::vector<RECT> expected;
};

// The window is 200 by 100. The start is half the window less half the object, each half rounded
// down: height 31 gives 50 - 15 = 35, where halving the difference of 69 would give 34. Width 251
// gives 100 - 125 = -25, so a wide object sticks out on both sides.
const CenterCase kCenterCases[] = {
    {"horizontal", LayoutAxis::Horizontal, {{10, 10, 50, 30}}, {{80, 10, 120, 30}}},
    {"vertical", LayoutAxis::Vertical, {{10, 10, 50, 30}}, {{10, 40, 50, 60}}},
    {"vertical, odd height", LayoutAxis::Vertical, {{0, 0, 10, 31}}, {{0, 35, 10, 66}}},
    {"wider than the window: a negative left", LayoutAxis::Horizontal, {{0, 0, 251, 10}}, {{-25, 0, 226, 10}}},
    {"each object on its own", LayoutAxis::Horizontal,
     {{10, 10, 50, 30}, {0, 50, 20, 60}}, {{80, 10, 120, 30}, {90, 50, 110, 60}}},
};

TEST(LayoutCommands, Center)
{
    const RECT client = {0, 0, 200, 100};
    for (const CenterCase& c : kCenterCases) {
        SCOPED_TRACE(c.name);
        CPlaced placed(c.selection);
        ExpectStep(CLayoutCommands::Center(c.axis, placed.selection, client), placed, c.selection, c.expected);
    }
    CPlaced none({});
    EXPECT_EQ(CLayoutCommands::Center(LayoutAxis::Horizontal, none.selection, client), nullptr);
}

struct SpaceCase {
    const char* name;
    LayoutAxis axis;
    // In selection order, which need not be the order along the axis: the row that begins with 30
    // is spaced as 0, 15, 30, 60, with gaps of (50 - 10 - 5) / 3 = 11.
    std::vector<RECT> selection;
    std::optional<std::vector<RECT>> expected;  // none: nothing to do
};

// Horizontally the first object is the one with the smallest right edge and the last the one with
// the greatest left edge. The gap is the space between them less the widths in between, divided by
// the number of gaps and rounded down. In the remainder row that is (45 - 10 - 10) / 2 = 12, so
// the last lands at 44 instead of 45. The overlapping row leaves 35 - 30 = 5 for an object 30
// wide, and nothing is moved.
const SpaceCase kSpaceCases[] = {
    {"gaps of 10 and 20 become 15 each; the last stays", LayoutAxis::Horizontal,
     {{0, 0, 10, 10}, {20, 20, 30, 30}, {50, 40, 60, 50}},
     {{{0, 0, 10, 10}, {25, 20, 35, 30}, {50, 40, 60, 50}}}},
    {"already evenly spaced", LayoutAxis::Horizontal,
     {{0, 0, 10, 10}, {20, 0, 30, 10}, {40, 0, 50, 10}}, std::nullopt},
    {"a remainder: the last moves left", LayoutAxis::Horizontal,
     {{0, 0, 10, 10}, {12, 0, 22, 10}, {45, 0, 55, 10}},
     {{{0, 0, 10, 10}, {22, 0, 32, 10}, {44, 0, 54, 10}}}},
    {"placed by left edge whatever the stacking", LayoutAxis::Horizontal,
     {{30, 0, 35, 10}, {60, 0, 70, 10}, {0, 0, 10, 10}, {15, 0, 25, 10}},
     {{{42, 0, 47, 10}, {58, 0, 68, 10}, {0, 0, 10, 10}, {21, 0, 31, 10}}}},
    {"equal right edges: the higher one stays put", LayoutAxis::Horizontal,
     {{0, 0, 10, 10}, {5, 20, 10, 30}, {30, 40, 40, 50}, {60, 60, 70, 70}},
     {{{0, 0, 10, 10}, {21, 20, 26, 30}, {37, 40, 47, 50}, {58, 60, 68, 70}}}},
    {"equal left edges: the higher one is the last", LayoutAxis::Horizontal,
     {{0, 0, 10, 10}, {50, 0, 60, 10}, {20, 0, 25, 10}, {50, 20, 55, 30}},
     {{{0, 0, 10, 10}, {35, 0, 45, 10}, {20, 0, 25, 10}, {55, 20, 60, 30}}}},
    {"overlapping objects", LayoutAxis::Horizontal,
     {{0, 0, 30, 10}, {10, 0, 40, 10}, {35, 0, 60, 10}}, std::nullopt},
    {"the first is also the last", LayoutAxis::Horizontal,
     {{50, 0, 55, 10}, {0, 0, 60, 10}, {10, 20, 70, 30}}, std::nullopt},
    {"down: gaps of 10 and 20 become 15 each", LayoutAxis::Vertical,
     {{0, 0, 10, 10}, {20, 20, 30, 30}, {40, 50, 50, 60}},
     {{{0, 0, 10, 10}, {20, 25, 30, 35}, {40, 50, 50, 60}}}},
    {"down: a remainder", LayoutAxis::Vertical,
     {{0, 0, 10, 10}, {0, 12, 10, 22}, {0, 45, 10, 55}},
     {{{0, 0, 10, 10}, {0, 22, 10, 32}, {0, 44, 10, 54}}}},
};

TEST(LayoutCommands, SpaceEvenly)
{
    for (const SpaceCase& c : kSpaceCases) {
        SCOPED_TRACE(c.name);
        CPlaced placed(c.selection);
        std::unique_ptr<CUndoCommand> step = CLayoutCommands::SpaceEvenly(c.axis, placed.selection);
        if (c.expected) {
            ExpectStep(std::move(step), placed, c.selection, *c.expected);
        } else {
            EXPECT_EQ(step, nullptr);
            EXPECT_EQ(placed.Rects(), c.selection) << "nothing moved";
        }
    }
}

TEST(LayoutCommands, SpaceEvenlyNeedsThreeSelected)
{
    // Two objects have one gap between them and no object in between to move.
    CPlaced two({{0, 0, 10, 10}, {50, 0, 60, 10}});
    EXPECT_EQ(CLayoutCommands::SpaceEvenly(LayoutAxis::Horizontal, two.selection), nullptr);
}

}  // namespace
