// Each of the editor's tools on its own: mouse events (frame and screen
// positions) go in, the selection, the frame's objects and the history's
// steps come out. The tools work on a real editor view of a real frame.

#include "tests/designer/EditorFixture.h"

#include "model/ObjectProps.h"
#include "platform/core/RectTracker.h"
#include "model/TextObject.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/editor/tools/ImageTool.h"
#include "designer/editor/tools/LinkTool.h"
#include "designer/editor/tools/PointerTool.h"
#include "designer/editor/tools/TextTool.h"
#include "designer/shell/CommandIds.h"

#include <QKeyEvent>

#include <algorithm>

namespace {

// A font's size as it was set, in pixels or points.
double FontSize(const QFont& font)
{
    // Qt gives a pixel size of -1 for a font whose size was set in points, so a positive pixel
    // size means it was set in pixels. The result carries no unit: compare only fonts set in the
    // same way, as the zoom test does with its two boxes.
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Calls the tools' methods directly with ToolEvents made here, so no Qt mouse event takes part.
// Each event holds the same point twice, in frame and in screen pixels, and the two must agree at
// the view's zoom.
class ToolTest : public EditorTest {
protected:
    // A mouse event at a frame point as the view at its zoom makes it.
    ToolEvent At(POINT p, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        // Converts at the zoom the view has now, so an event has to be made after Zoom() and not
        // kept across a change of zoom.
        return {p, m_view->Zoom().ToScreen(p), m, Qt::LeftButton};
    }
    // An event at a screen point.
    ToolEvent AtScreen(QPoint s, Qt::KeyboardModifiers m = Qt::NoModifier) const
    {
        // The screen point stays exact and the frame point is the pixel holding it: at 200 %,
        // screen (81, 41) gives frame (40, 20).
        return {m_view->Zoom().ToFrame(s), s, m, Qt::LeftButton};
    }
    void Zoom(int percent) { m_view->SetZoom(CZoom::Percent(percent)); Settle(); }
};

// The two links are (20, 20)-(60, 60) and (100, 100)-(160, 150), so (30, 30) and (120, 120) each
// hit one of them and (5, 5) hits neither.
TEST_F(ToolTest, PointerPressSelectsShiftAddsAndEmptySpaceBandsTheObjectsInside)
{
    StartWith(TwoLinks);
    CPointerTool tool(*m_view);
    const auto objects = Objects();
    tool.Press(At({30, 30}));
    EXPECT_TRUE(tool.IsTracking());
    tool.Release(At({30, 30}));
    EXPECT_FALSE(tool.IsTracking());
    EXPECT_EQ(m_view->Current(), objects[0]);
    EXPECT_EQ(m_view->SelectedCount(), 1);
    tool.Press(At({120, 120}, Qt::ShiftModifier));
    tool.Release(At({120, 120}, Qt::ShiftModifier));
    EXPECT_EQ(m_view->SelectedCount(), 2);
    // A band from empty space holds only what lies wholly inside it.
    tool.Press(At({5, 5}));
    // The selection goes at the press already, before a band has any size.
    EXPECT_EQ(m_view->SelectedCount(), 0);
    // The band grows into the second link and shrinks again. What it holds is decided by where it
    // ends: (5, 5)-(70, 70) encloses only the first link.
    tool.Move(At({130, 130}));
    tool.Move(At({70, 70}));
    tool.Release(At({70, 70}));
    EXPECT_EQ(m_view->SelectedCount(), 1);
    EXPECT_EQ(m_view->Current(), objects[0]);
    EXPECT_FALSE(History().CanUndo()) << "selecting is no step";
}

struct ThresholdCase {
    int percent;
    // The threshold is compared with this distance as it is, whatever the zoom; only the resulting
    // move is divided by the zoom.
    int screenMove;  // to the right, from the press
    int moved;       // frame pixels the link went
};

class PointerThresholdTest : public ToolTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(PointerThresholdTest, TheDragThresholdIsInScreenPixelsAndTheMoveInFramePixels)
{
    // Pressed in its middle, far from its handles at every zoom.
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {20, 20, 220, 180}, kQuit); });
    // The zoom is set before the press point is worked out, since that point is in screen pixels:
    // frame (120, 100) is (240, 200) at 200 % and (30, 25) at 25 %.
    Zoom(GetParam().percent);
    CPointerTool tool(*m_view);
    const QPoint down = m_view->Zoom().ToScreen(POINT{120, 100});
    // Alt held: where the mouse goes, no guide drawing the link aside.
    tool.Press(AtScreen(down, Qt::AltModifier));
    tool.Move(AtScreen(down + QPoint(GetParam().screenMove, 0), Qt::AltModifier));
    tool.Release(AtScreen(down + QPoint(GetParam().screenMove, 0), Qt::AltModifier));
    EXPECT_EQ(Objects()[0]->GetRect()->left, 20 + GetParam().moved);
    // A press that stayed within the threshold must leave no step behind, or undo would have a
    // step that does nothing.
    EXPECT_EQ(History().CanUndo(), GetParam().moved != 0);
}

// Five screen pixels are too few at each zoom tried with them, and six are enough. The link then
// goes the screen distance over the zoom: 12 at 400 % is 3 frame pixels, 6 at 50 % is 12, and 6 at
// 25 % is 24.
INSTANTIATE_TEST_SUITE_P(Zooms, PointerThresholdTest,
                         ::testing::Values(ThresholdCase{100, 5, 0}, ThresholdCase{100, 6, 6},
                                           ThresholdCase{200, 5, 0}, ThresholdCase{200, 8, 4},
                                           ThresholdCase{400, 5, 0}, ThresholdCase{400, 12, 3},
                                           ThresholdCase{50, 5, 0}, ThresholdCase{50, 6, 12},
                                           ThresholdCase{25, 6, 24}),
                         [](const auto& info) {
                             return std::to_string(info.param.percent) + "_" + std::to_string(info.param.screenMove);
                         });

TEST_F(ToolTest, PointerArrowKeysMoveThreeFramePixelsAtEveryZoom)
{
    StartWith(TwoLinks);
    for (int percent : {100, 200, 33}) {
        Zoom(percent);
        // Each round has a new tool, while the link keeps the place the last round gave it: its
        // left edge is 20, then 23, then 26, so (30, 30) still hits it.
        CPointerTool tool(*m_view);
        tool.Press(At({30, 30}));
        tool.Release(At({30, 30}));
        // Read anew in each round, because the rounds before have moved the link.
        const int before = Objects()[0]->GetRect()->left;
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        EXPECT_TRUE(tool.Key(right));
        EXPECT_EQ(Objects()[0]->GetRect()->left, before + CPointerTool::kArrowStep) << percent;
        QKeyEvent altRight(QEvent::KeyPress, Qt::Key_Right, Qt::AltModifier);
        // The key counts as handled although nothing moves, so a true result from Key() does not
        // mean that something changed.
        EXPECT_TRUE(tool.Key(altRight)) << "the pointer keeps every key";
        EXPECT_EQ(Objects()[0]->GetRect()->left, before + CPointerTool::kArrowStep) << "Alt never moves";
    }
}

TEST_F(ToolTest, LinkHandlesKeepTheirScreenPlaceAndSizeAtEveryZoom)
{
    StartWith(TwoLinks);
    CScreenObject* link = Objects()[1];  // (100, 100)-(160, 150)
    // Nothing is pressed here: HandleAt is asked about the object handed to it, at a point in
    // screen pixels.
    for (int percent : CZoom::kSteps) {
        Zoom(percent);
        CPointerTool tool(*m_view);
        const QRect shown = m_view->Zoom().ToScreen(*link->GetRect());
        // The mark lies a screen pixel outside the link; its handles are
        // inside the mark's corners and edge middles.
        const QPoint topLeft = shown.topLeft() - QPoint(1, 1);
        // One past the link's last pixel, which is the mark's own last pixel. QRect::bottomRight()
        // would be one less each way. At 100 % the link ends before (160, 150), so the mark's
        // corner is at (160, 150).
        const QPoint bottomRight = shown.topLeft() + QPoint(shown.width(), shown.height());
        EXPECT_EQ(tool.HandleAt(link, topLeft), CRectTracker::hitTopLeft) << percent;
        EXPECT_EQ(tool.HandleAt(link, bottomRight), CRectTracker::hitBottomRight) << percent;
        EXPECT_EQ(tool.HandleAt(link, topLeft + QPoint(-1, -1)), CRectTracker::hitNothing) << percent;
        // The handles do not shrink with the link, so in a small one they may reach its middle. At
        // 100 % the link shows as 60 x 50 and is checked; at 50 % it is 30 x 25 and is left out.
        if (shown.width() > 40 && shown.height() > 40) {
            EXPECT_EQ(tool.HandleAt(link, shown.center()), CRectTracker::hitNothing) << percent;
        }
        EXPECT_EQ(tool.HandleAt(Objects()[0], topLeft), CRectTracker::hitNothing) << "only a link has handles";
    }
}

TEST_F(ToolTest, PointerResizesTheCurrentLinkByAHandleAsOneStep)
{
    StartWith(TwoLinks);
    Zoom(200);
    CPointerTool tool(*m_view);
    CScreenObject* link = Objects()[1];
    // This click makes the link current, which the press on its handle below relies on. (130, 130)
    // is well away from the handles.
    tool.Press(At({130, 130}));
    tool.Release(At({130, 130}));
    const QRect shown = m_view->Zoom().ToScreen(*link->GetRect());
    // At 200 % the link shows from (200, 200) and is 120 x 100, so the bottom right handle is
    // pressed at (320, 300).
    const QPoint corner = shown.topLeft() + QPoint(shown.width(), shown.height());
    tool.Press(AtScreen(corner));
    ASSERT_TRUE(tool.IsTracking());
    tool.Move(AtScreen(corner + QPoint(20, 10)));
    tool.Release(AtScreen(corner + QPoint(20, 10)));
    EXPECT_EQ(*link->GetRect(), (RECT{100, 100, 170, 155})) << "20 x 10 screen pixels at 200 %";
    ASSERT_TRUE(History().CanUndo());
    // A single undo has to bring back the whole rectangle, both edges that moved.
    History().Undo();
    EXPECT_EQ(*link->GetRect(), (RECT{100, 100, 160, 150}));
}

TEST_F(ToolTest, PointerLosingTheMouseKeepsWhatMovedAndDropsABand)
{
    StartWith(TwoLinks);
    CPointerTool tool(*m_view);
    tool.Press(At({30, 30}));
    tool.Move(At({50, 30}));
    // Stands for the mouse being taken away, with no Release coming. The 20 pixels already moved
    // stay and are recorded as a step.
    tool.EndTracking();
    EXPECT_FALSE(tool.IsTracking());
    EXPECT_EQ(Objects()[0]->GetRect()->left, 40);
    EXPECT_TRUE(History().CanUndo());
    tool.Press(At({250, 190}));
    // This band would enclose both links, now at (40, 20) and (100, 100), so a count of 0 shows
    // that ending the tracking does not select as a release does.
    tool.Move(At({5, 5}));
    tool.EndTracking();
    EXPECT_EQ(m_view->SelectedCount(), 0) << "the band selected nothing";
}

struct LinkRectCase {
    const char* name;
    POINT down, up;
    // An empty RECT means that no link comes of it.
    RECT made;
};

class LinkRectTest : public ::testing::TestWithParam<LinkRectCase> {};

TEST_P(LinkRectTest, IsHeldToTheFrameAndAtLeastFiveByFive)
{
    // LinkRect works from its arguments alone, the press, the release and the frame's bounds, so
    // no view or project is needed.
    EXPECT_EQ(CLinkTool::LinkRect(GetParam().down, GetParam().up, {0, 0, 300, 200}), GetParam().made);
}

// The release is first held to the frame, then a side under five is widened. From 10 to 12 the
// right edge goes to 15. From 298 to 400 is held to 300, and as there is no room to the right the
// left edge goes back to 295.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRectTest,
    ::testing::Values(LinkRectCase{"Drawn", {10, 20}, {60, 70}, {10, 20, 60, 70}},
                      LinkRectCase{"UpAndLeftIsNone", {60, 70}, {10, 20}, {}},
                      LinkRectCase{"AClickIsNone", {60, 70}, {60, 70}, {}},
                      LinkRectCase{"ThinGrowsToFive", {10, 20}, {12, 70}, {10, 20, 15, 70}},
                      LinkRectCase{"HeldToTheFrame", {250, 150}, {400, 300}, {250, 150, 300, 200}},
                      LinkRectCase{"AtTheRightEdgeGrowsBackIn", {298, 20}, {400, 70}, {295, 20, 300, 70}},
                      LinkRectCase{"AtTheBottomGrowsBackIn", {20, 198}, {70, 400}, {20, 195, 70, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ToolTest, LinkToolDrawsAtZoomAndTheSheetMakesTheLinkAsOneStep)
{
    StartWith();
    Zoom(200);
    CLinkTool tool(*m_view);
    // The answer has to be waiting before the release, because the tool asks for the sheet from
    // within Release. It takes the proposed properties unchanged.
    m_editors->AnswerOk([](const ObjectProps& p) { return p; });
    tool.Press(AtScreen({40, 60}));
    EXPECT_TRUE(tool.IsTracking());
    tool.Move(AtScreen({100, 140}));
    tool.Release(AtScreen({100, 140}));
    EXPECT_FALSE(tool.IsTracking());
    ASSERT_EQ(m_editors->AskedDialogs().size(), 1u);
    // The sheet already starts with the drawn rectangle in frame pixels: screen (40, 60) to (100,
    // 140), halved.
    EXPECT_EQ(m_editors->AskedDialogs()[0].initial.rect, (RECT{20, 30, 50, 70}));
    ASSERT_EQ(Objects().size(), 1u);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{20, 30, 50, 70}));
    EXPECT_TRUE(History().CanUndo());
    // Cancelled, or lost with the mouse: nothing.
    m_editors->AnswerCancel();
    tool.Press(At({100, 100}));
    tool.Release(At({150, 150}));
    tool.Press(At({100, 100}));
    tool.Move(At({150, 150}));
    tool.EndTracking();
    EXPECT_EQ(Objects().size(), 1u);
}

TEST_F(ToolTest, TextToolOpensABoxForANewTextOrOverTheTextBelowALink)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        // The link is added first and so lies on top: Objects() gives the topmost object first,
        // which makes the text number 1.
        p.AddLink(f, {40, 40, 140, 80}, kQuit);
        p.AddText(f, {50, 50}, "Play");
    });
    CTextTool tool(*m_view);
    tool.Press(At({60, 55}));
    ASSERT_NE(tool.Edit(), nullptr);
    EXPECT_EQ(tool.Edit()->GetKind(), CInPlaceEdit::kEditText);
    EXPECT_EQ(m_view->Current(), Objects()[1]) << "the text, below the link";
    // At 100 % frame and screen pixels are the same, so the box stands at the text's own corner,
    // not at the press.
    EXPECT_EQ(tool.Edit()->geometry().topLeft(), QPoint(50, 50));
    // Takes the box away without making an object; the count of 3 further down leaves room only
    // for the typed "New".
    tool.Reset();
    EXPECT_EQ(tool.Edit(), nullptr);
    Settle();
    tool.Press(At({200, 150}));
    ASSERT_NE(tool.Edit(), nullptr);
    EXPECT_EQ(tool.Edit()->GetKind(), CInPlaceEdit::kNewText);
    QTest::keyClicks(tool.Edit(), "New");
    // Moves the focus out of the box, and the commit is done by the time Settle returns.
    m_view->setFocus();
    Settle();
    EXPECT_EQ(tool.Edit(), nullptr) << "losing the focus commits";
    ASSERT_EQ(Objects().size(), 3u);
    const auto objects = Objects();
    EXPECT_TRUE(std::any_of(objects.begin(), objects.end(), [](const CScreenObject* o) {
        return o->GetType() == kTextObject && o->GetRect()->left == 200 && o->GetRect()->top == 150;
    })) << "the new text stands at the press";
}

TEST_F(ToolTest, TextToolsBoxAtZoomLiesOverTheTextWithItsFontScaled)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddText(f, {50, 40}, "Play"); });
    CTextTool actual(*m_view);
    actual.Press(At({55, 45}));
    ASSERT_NE(actual.Edit(), nullptr);
    // Place and font are read before Reset, after which the tool has no box to ask.
    const QRect box100 = actual.Edit()->geometry();
    const double font100 = FontSize(actual.Edit()->font());
    actual.Reset();
    Settle();
    Zoom(200);
    CTextTool zoomed(*m_view);
    zoomed.Press(At({55, 45}));
    ASSERT_NE(zoomed.Edit(), nullptr);
    // The text's corner (50, 40) at 200 %, wherever inside the text the press was.
    EXPECT_EQ(zoomed.Edit()->geometry().topLeft(), QPoint(100, 80));
    EXPECT_EQ(zoomed.Edit()->geometry().height(), box100.height() * 2);
    EXPECT_DOUBLE_EQ(FontSize(zoomed.Edit()->font()), font100 * 2);
    zoomed.Reset();
}

TEST_F(ToolTest, ImageToolAsksForTheImageAtThePressAndCancelIsNothing)
{
    StartWith();
    Zoom(200);
    CImageTool tool(*m_view);
    // Set before the press, since this tool opens its dialog from Press itself and has nothing to
    // track afterwards.
    m_editors->AnswerCancel();
    tool.Press(AtScreen({81, 41}));
    ASSERT_EQ(m_editors->AskedDialogs().size(), 1u);
    EXPECT_EQ(m_editors->AskedDialogs()[0].dialog, "image");
    // An odd screen point rounds down to its frame pixel, 81 / 2 to 40 and 41 / 2 to 20. The
    // rectangle has no size yet, as no image is chosen.
    EXPECT_EQ(m_editors->AskedDialogs()[0].initial.rect, (RECT{40, 20, 40, 20})) << "the frame pixel pressed";
    EXPECT_FALSE(tool.IsTracking());
    EXPECT_TRUE(Objects().empty());
    EXPECT_FALSE(History().CanUndo());
}

}  // namespace
