// Editing a frame with the mouse and the keys on a real editor view:
// selecting, moving, bands, links drawn and resized, texts typed in place,
// the clipboard and the history, each counted as the project's changes.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/EditorFixture.h"
#include "tests/designer/ProjectFixture.h"
#include "tests/designer/ScriptedPropertyEditors.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "platform/gui/PictureLoader.h"
#include "model/LinkObject.h"
#include "resources/StringTables.h"
#include "platform/core/ScreenMetrics.h"
#include "platform/core/RectTracker.h"
#include "model/TextObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/EditorPainter.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/TextAttrBar.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/undo/UndoStack.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <QTest>

#include <cmath>
#include <cstring>

using namespace designer;

namespace {

// (30, 30) lies in the first link, (120, 120) in the second and (250, 180) in neither.
TEST_F(EditorTest, APlainPressSelectsAndAPressOnEmptySpaceClears)
{
    StartWith(TwoLinks);
    const auto objects = Objects();
    Press({30, 30});
    Release({30, 30});
    EXPECT_EQ(m_view->Current(), objects[0]);
    EXPECT_EQ(m_view->SelectedCount(), 1);
    Press({120, 120}, Qt::ShiftModifier);
    Release({120, 120}, Qt::ShiftModifier);
    EXPECT_EQ(m_view->SelectedCount(), 2) << "Shift adds";
    // Keeping the selection on such a press is what lets several objects be dragged together by
    // any one of them. To select one object alone, empty space has to be pressed first.
    Press({30, 30});
    Release({30, 30});
    EXPECT_EQ(m_view->SelectedCount(), 2) << "a plain press on a selected object keeps the selection";
    Press({250, 180});
    Release({250, 180});
    EXPECT_EQ(m_view->SelectedCount(), 0);
    // With an empty selection there is no current object either; callers of Current() have to
    // reckon with null.
    EXPECT_EQ(m_view->Current(), nullptr);
    EXPECT_EQ(App().ChangeCount(), 0) << "selecting is no change";
}

// Leaves the editor as full of state as it can be, with two objects selected, the Text tool chosen
// and a box holding words not yet committed, and then opens another project over it.
TEST_F(EditorTest, AnOpenedProjectsFrameGetsNothingOfWhatTheEditorHeldBefore)
{
    StartWith(TwoLinks);
    Press({30, 30});
    Release({30, 30});
    Press({120, 120}, Qt::ShiftModifier);
    Release({120, 120}, Qt::ShiftModifier);
    ASSERT_EQ(m_view->SelectedCount(), 2);
    Tool(cmd::kText);
    Press({200, 60});
    Release({200, 60});
    Settle();
    ASSERT_TRUE(m_view->IsEditingText());
    // Typed but not committed: nothing has taken the focus from the box yet.
    QTest::keyClicks(m_view->Edit(), "left behind");

    // A second project with files of its own. Its frame has the same name, "Frame 1", so the title
    // and the size tell whether the new one is shown.
    CProjectFixture other;
    CConsoleFrame& next = other.AddFrame("Frame 1", 2, "Next", 320, 240);
    other.AddLink(next, {20, 20, 60, 60}, kQuit);
    ASSERT_TRUE(Window().Files().OpenDocumentFile(other.Write("other.omd")));
    Settle();

    // Asked for again through the frame now open, and not taken from m_view.
    CFrameEditView* view = CDesignerFrame::Of(Frame()).View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(Frame().m_strTitle, "Next");
    // The view must point at the new frame's object; a frame with equal contents is not enough.
    EXPECT_EQ(&view->Frame(), &Frame());
    EXPECT_EQ(view->size(), QSize(320, 240));
    EXPECT_EQ(view->SelectedCount(), 0);
    EXPECT_EQ(view->Current(), nullptr);
    EXPECT_FALSE(view->IsEditingText());
    EXPECT_FALSE(view->IsTracking());
    EXPECT_TRUE(view->findChildren<CInPlaceEdit*>().isEmpty()) << "the box being typed in went with its frame";
    // The one object is the link of the new project. Words committed late would have made a
    // second.
    EXPECT_EQ(Frame().GetObjectCount(), 1) << "the words typed went nowhere";
    EXPECT_EQ(App().ChangeCount(), 0);
    // The new frame's objects are the ones selected now.
    Window().Dispatcher().Dispatch(cmd::kPointer);
    // The Text tool was still chosen before, and with it a click would open a box instead of
    // selecting.
    Settle();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, {30, 30});
    EXPECT_EQ(view->Current(), Frame().GetFirstObject());
    EXPECT_EQ(view->SelectedCount(), 1);
}

TEST_F(EditorTest, ABandSelectsOnlyWhatLiesWhollyInside)
{
    StartWith(TwoLinks);
    // The band (10, 10)-(70, 70) has the first link, (20, 20)-(60, 60), wholly inside it.
    Drag({10, 10}, {70, 70});
    EXPECT_EQ(m_view->SelectedCount(), 1);
    EXPECT_EQ(m_view->Current(), Objects()[0]);
    Drag({10, 10}, {130, 130});  // the second only in part
    EXPECT_EQ(m_view->SelectedCount(), 1);
}

// One drag of the first of the two links, pressed at (30, 30) in each case.
struct DragCase {
    const char* name;
    QPoint to;
    RECT expected;  // of the dragged link
    // Says whether the drag counts as a step and also as a change of the project; the two go
    // together here.
    bool recorded;
    friend void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }
};

class DragTest : public EditorTest, public ::testing::WithParamInterface<DragCase> {};

// The axes are judged apart: a move that would leave the frame on one axis keeps that coordinate
// and still takes the other.
TEST_P(DragTest, MovesPastTheThresholdAndRefusesPerAxis)
{
    StartWith(TwoLinks);
    // One move: each move is refused or made on its own.
    Press({30, 30});
    // A single move straight to the end. With several in between, the link would have gone some of
    // the way before one was refused, and would stop somewhere else.
    Move(GetParam().to);
    Release(GetParam().to);
    Settle();
    EXPECT_EQ(*Objects()[0]->GetRect(), GetParam().expected);
    EXPECT_EQ(History().CanUndo(), GetParam().recorded);
    EXPECT_EQ(App().ChangeCount(), GetParam().recorded ? 1 : 0);
}

// The link starts at (20, 20)-(60, 60). To (70, 60) it goes by 40 and 30. To (5, 60) its left edge
// would be at -5, so x stays and y goes by 30. To (60, 199) its bottom would be at 229 in a frame
// 200 high, so y stays and x goes by 30.
INSTANTIATE_TEST_SUITE_P(
    Cases, DragTest,
    ::testing::Values(DragCase{"WithinThreshold", {35, 35}, {20, 20, 60, 60}, false},
                      DragCase{"PastThreshold", {70, 60}, {60, 50, 100, 90}, true},
                      DragCase{"OutOnTheLeftKeepsX", {5, 60}, {20, 50, 60, 90}, true},
                      DragCase{"OutAtTheBottomKeepsY", {60, 199}, {50, 20, 90, 60}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ArrowKeysMoveByThreeAndAnUndoStepIsRecordedAtTheEdge)
{
    // One pixel from the left edge, so that a step of three to the left does not fit.
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {1, 20, 41, 60}, kQuit); });
    Press({10, 30});
    Release({10, 30});
    Key(Qt::Key_Right);
    EXPECT_EQ(Objects()[0]->GetRect()->left, 4);
    Key(Qt::Key_Left);
    // The first Left goes from 4 back to 1. The second would end at -2 and is refused whole: the
    // link does not go the one pixel that is left.
    Key(Qt::Key_Left);
    EXPECT_EQ(Objects()[0]->GetRect()->left, 1) << "refused at the edge";
    EXPECT_EQ(App().ChangeCount(), 3) << "every key press is a step, also the refused one";
    Key(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Objects()[0]->GetRect()->top, 20) << "Alt and an arrow never move";
    // The link stays selected under the Text tool, so it is the tool and not the selection that
    // decides whether an arrow moves it.
    Tool(cmd::kText);
    Key(Qt::Key_Down);
    EXPECT_EQ(Objects()[0]->GetRect()->top, 20) << "only with the pointer";
}

TEST_F(EditorTest, ArrowKeysWithNothingSelectedAreNoChange)
{
    StartWith(TwoLinks);
    // Without this rule each key would record a step that moves nothing, as a refused move of a
    // selected object does.
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Up, Qt::Key_Down})
        Key(key);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{20, 20, 60, 60}));
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 0);
}

// The text is added last and so lies at the bottom, as number 2 in the list.
TEST_F(EditorTest, DeleteAndUndoBringTheObjectsBackOnTopInReverseOrder)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        TwoLinks(p, f);
        p.AddText(f, {200, 10}, "below");
    });
    const auto objects = Objects();
    Key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_view->SelectedCount(), 3);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Frame().GetObjectCount(), 0);
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    // The objects are put back one by one, each on top of the one before, starting with the one
    // that was topmost. It therefore ends at the bottom, and undoing a delete does not restore the
    // stacking order.
    EXPECT_EQ(Objects(), (std::vector<CScreenObject*>{objects[2], objects[1], objects[0]}));
    // The count falls back with the undo, so the project is unchanged again although the order
    // differs.
    EXPECT_EQ(App().ChangeCount(), 0);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Frame().GetObjectCount(), 0);
    EXPECT_EQ(App().ChangeCount(), 1);
}

// Goes through the view, the tool and the sheet, where LinkRectTest checks the rectangle's rules
// alone.
struct LinkDrawCase {
    const char* name;
    QPoint from, to;
    std::optional<RECT> link;  // none: no sheet, no link
    friend void PrintTo(const LinkDrawCase& c, std::ostream* out) { *out << c.name; }
};

class LinkDrawTest : public EditorTest, public ::testing::WithParamInterface<LinkDrawCase> {};

TEST_P(LinkDrawTest, DrawsALinkThroughItsSheet)
{
    StartWith();
    Tool(cmd::kLink);
    const LinkDrawCase& c = GetParam();
    // An answer is made ready only where the sheet is expected to open.
    if (c.link)
        m_editors->AnswerOk([](const ObjectProps& p) { return p; });
    Drag(c.from, c.to);
    if (!c.link) {
        EXPECT_TRUE(m_editors->AskedDialogs().empty());
        EXPECT_EQ(Frame().GetObjectCount(), 0);
        return;
    }
    ASSERT_EQ(m_editors->AskedDialogs().size(), 1u);
    EXPECT_EQ(m_editors->AskedDialogs()[0].caption, "Link Properties");
    // The rectangle has been widened and held to the frame before the sheet shows it, so the sheet
    // and the link made agree.
    EXPECT_EQ(m_editors->AskedDialogs()[0].initial.rect, *c.link);
    ASSERT_EQ(Frame().GetObjectCount(), 1);
    EXPECT_EQ(*Objects()[0]->GetRect(), *c.link);
    EXPECT_TRUE(History().CanUndo());
    // The drawing and the sheet together are a single change.
    EXPECT_EQ(App().ChangeCount(), 1);
}

// Drawn from x 10 to 12 the link is widened to 15. From 298 the frame leaves only 2 pixels, so the
// left edge goes back to 295; from y 198 the top likewise goes to 195. Drawing up or to the left
// gives nothing, also when it ends outside the frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkDrawTest,
    ::testing::Values(LinkDrawCase{"Plain", {10, 10}, {60, 40}, RECT{10, 10, 60, 40}},
                      LinkDrawCase{"NarrowBecomesFive", {10, 10}, {12, 40}, RECT{10, 10, 15, 40}},
                      LinkDrawCase{"Upwards", {60, 60}, {10, 10}, std::nullopt},
                      LinkDrawCase{"AClick", {60, 60}, {60, 60}, std::nullopt},
                      // The frame is 300 x 200: a link drawn past its edges is the
                      // rectangle shown, which stops at them.
                      LinkDrawCase{"ReleaseOutsideStopsAtTheEdges", {200, 150}, {320, 230}, RECT{200, 150, 300, 200}},
                      LinkDrawCase{"ReleaseOnTheEdges", {200, 150}, {300, 200}, RECT{200, 150, 300, 200}},
                      LinkDrawCase{"NarrowAtTheRightEdgeGrowsBackInside", {298, 10}, {320, 40}, RECT{295, 10, 300, 40}},
                      LinkDrawCase{"LowAtTheBottomEdgeGrowsBackInside", {10, 198}, {40, 260}, RECT{10, 195, 40, 200}},
                      LinkDrawCase{"PastTheLeftAndTopIsNone", {60, 60}, {-20, -20}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct LinkShownCase {
    const char* name;
    QPoint to;
    std::optional<RECT> link;  // shown while drawing and made; none: neither
    friend void PrintTo(const LinkShownCase& c, std::ostream* out) { *out << c.name; }
};

class LinkShownTest : public EditorTest, public ::testing::WithParamInterface<LinkShownCase> {};

// Drawn from (60, 60) in the 300 x 200 frame: the rectangle on the screen
// before the release is the link the release makes.
TEST_P(LinkShownTest, TheLinkShownWhileDrawingIsTheLinkMade)
{
    StartWith();
    Tool(cmd::kLink);
    const LinkShownCase& c = GetParam();
    // Rendered before the press, to compare the drawing on the screen with the untouched frame.
    const QImage before = m_view->Render();
    Press({60, 60});
    Move(c.to);
    // Rendered with the button still down, which is the only time the outline can be seen.
    const QImage shown = m_view->Render();
    if (c.link) {
        const RECT& r = *c.link;
        // The outline runs along the rectangle's own edge pixels.
        EXPECT_EQ(shown.pixel(r.left, r.top) & 0xFFFFFF, 0u);
        // Right and bottom are the first pixels outside the rectangle, so its last pixel is one
        // less each way. The mask drops the alpha byte and leaves the colour, here black.
        EXPECT_EQ(shown.pixel(r.right - 1, r.bottom - 1) & 0xFFFFFF, 0u);
        // Made ready before the release, from which the sheet opens.
        m_editors->AnswerOk([](const ObjectProps& p) { return p; });
    } else {
        // The two images are compared whole, so that an outline anywhere in the frame would be
        // found.
        EXPECT_EQ(shown, before) << "nothing is shown";
    }
    Release(c.to);
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), c.link ? 1 : 0);
    EXPECT_EQ(History().CanUndo(), bool(c.link));
    EXPECT_EQ(App().ChangeCount(), c.link ? 1 : 0);
    if (c.link) {
        EXPECT_EQ(*Objects()[0]->GetRect(), *c.link);
        // A rectangle that reaches the frame's edge has no pixel beyond it in the image, so only
        // links that stop short of both edges are looked at.
        if (c.link->right < 300 && c.link->bottom < 200) {
            EXPECT_EQ(shown.pixel(c.link->right, c.link->bottom), before.pixel(c.link->right, c.link->bottom))
                << "nothing drawn beyond it";
        }
    }
}

// Past one edge only that side is held: released at (350, 90) the right side stops at 300 and the
// bottom stays at 90. Going up on one axis is enough for no link at all, as (100, 10) shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkShownTest,
    ::testing::Values(LinkShownCase{"Inside", {100, 90}, RECT{60, 60, 100, 90}},
                      LinkShownCase{"PastTheRightAndBottom", {350, 250}, RECT{60, 60, 300, 200}},
                      LinkShownCase{"PastTheRightOnly", {350, 90}, RECT{60, 60, 300, 90}},
                      LinkShownCase{"UpAndLeft", {10, 10}, std::nullopt},
                      LinkShownCase{"UpOnly", {100, 10}, std::nullopt},
                      LinkShownCase{"PastTheLeftAndTop", {-40, -40}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ResizingALinkByItsTopHandleStopsFiveAboveTheBottom)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {100, 100, 160, 150}, kQuit); });
    Press({120, 120});
    Release({120, 120});  // current, with its handles
    // Takes the top edge by its middle handle and pulls it 30 pixels below the bottom at 150. The
    // edge stops at 145, so the link keeps a height of 5 and does not turn over.
    Drag({130, 101}, {130, 180});
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{100, 145, 160, 150}));
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{100, 100, 160, 150}));
    EXPECT_EQ(App().ChangeCount(), 0);
    // The press, the moves and the release are recorded together, and the undo before this has
    // used up that one step.
    EXPECT_FALSE(History().CanUndo()) << "the resize was one step";
}

TEST_F(EditorTest, AHandlePressedAndLetGoInPlaceIsNoChange)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {100, 100, 160, 150}, kQuit); });
    Press({120, 120});
    Release({120, 120});  // current, with its handles
    // This press takes hold of the top handle. As no move follows, the release finds the rectangle
    // unchanged and records nothing.
    Press({130, 101});
    Release({130, 101});
    Settle();
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{100, 100, 160, 150}));
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 0);
}

struct HandleCase {
    const char* name;
    // The handle's number as CRectTracker::HandleRect counts them: the four corners from 0, then
    // the four edges from 4.
    int handle;
    QPoint outermost;  // the handle's pixel farthest from the link's middle
    QPoint to;
    // The dragged edge goes to the pointer itself and not by the distance dragged: from 99 to 89
    // the left edge, which was at 100, becomes 89.
    RECT resized;
    Qt::CursorShape cursor;
    friend void PrintTo(const HandleCase& c, std::ostream* out) { *out << c.name; }
};

class HandleTest : public EditorTest, public ::testing::WithParamInterface<HandleCase> {};

// The link (100, 100)-(160, 150) is marked 1 pixel outside it: the mark
// runs from 99 to 160 across and from 99 to 150 down, its handles inside.
TEST_P(HandleTest, EveryPixelOfAHandleAsDrawnResizes)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {100, 100, 160, 150}, kQuit); });
    // Kept through the whole test: resizing and undoing change this object's rectangle and do not
    // replace the object.
    CScreenObject* link = Objects()[0];
    Press({120, 120});
    Release({120, 120});  // current, with its handles
    const HandleCase& c = GetParam();
    // Checks first that the pixel has the mark's colour, so that the drag below starts on a handle
    // the user can see.
    ASSERT_EQ(m_view->Render().pixel(c.outermost) & 0xFFFFFF, CEditorPainter::kMarkColour) << "the handle is drawn there";
    // A move with no button down, which only changes the cursor.
    Move(c.outermost);
    EXPECT_EQ(m_view->cursor().shape(), c.cursor);
    Drag(c.outermost, c.to);
    // A press beside the handle would have cleared the selection or begun a band. The link still
    // being current shows that the handle was hit.
    EXPECT_EQ(m_view->Current(), link);
    EXPECT_EQ(m_view->SelectedCount(), 1);
    EXPECT_EQ(*link->GetRect(), c.resized);
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*link->GetRect(), (RECT{100, 100, 160, 150}));
    EXPECT_EQ(App().ChangeCount(), 0);

    // Every other pixel of the square drawn there, each one step; the
    // link is made current again after each undo, which leaves none.
    const RECT square = CRectTracker({99, 99, 161, 151}, CRectTracker::resizeInside).HandleRect(c.handle);
    // The tracker is given the mark with its right and bottom one past the last pixel, 161 and
    // 151, for pixels up to 160 and 150. This check makes sure that the loops below run over a
    // full handle and not an empty rectangle.
    ASSERT_EQ(square.Width() * square.Height(), CRectTracker::kHandleSize * CRectTracker::kHandleSize);
    for (int y = square.top; y < square.bottom; ++y)
        for (int x = square.left; x < square.right; ++x) {
            Press({120, 120});
            Release({120, 120});
            ASSERT_EQ(m_view->Render().pixel(x, y) & 0xFFFFFF, CEditorPainter::kMarkColour) << x << "," << y << " is drawn";
            // The drag ends at the same point whichever pixel was pressed, and the result must be
            // the same too: where in the handle the press fell does not shift the edge.
            Drag({x, y}, c.to);
            ASSERT_EQ(*link->GetRect(), c.resized) << "pressed at " << x << "," << y;
            // Looked at in every round, as the undo below brings the count back to 0 for the next.
            ASSERT_EQ(App().ChangeCount(), 1);
            Key(Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(*link->GetRect(), (RECT{100, 100, 160, 150}));
        }
}

// Each drag ends 10 pixels further out. A corner moves two edges, and an edge's handle moves only
// its own: Top changes 100 to 89 and leaves the other three. The middle handles stand at the
// halves of the mark, rounded down: (99 + 160) / 2 is 129 and (99 + 150) / 2 is 124.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandleTest,
    ::testing::Values(HandleCase{"TopLeft", 0, {99, 99}, {89, 89}, {89, 89, 160, 150}, Qt::SizeFDiagCursor},
                      HandleCase{"TopRight", 1, {160, 99}, {170, 89}, {100, 89, 170, 150}, Qt::SizeBDiagCursor},
                      HandleCase{"BottomRight", 2, {160, 150}, {170, 160}, {100, 100, 170, 160}, Qt::SizeFDiagCursor},
                      HandleCase{"BottomLeft", 3, {99, 150}, {89, 160}, {89, 100, 160, 160}, Qt::SizeBDiagCursor},
                      HandleCase{"Top", 4, {129, 99}, {129, 89}, {100, 89, 160, 150}, Qt::SizeVerCursor},
                      HandleCase{"Right", 5, {160, 124}, {170, 124}, {100, 100, 170, 150}, Qt::SizeHorCursor},
                      HandleCase{"Bottom", 6, {129, 150}, {129, 160}, {100, 100, 160, 160}, Qt::SizeVerCursor},
                      HandleCase{"Left", 7, {99, 124}, {89, 124}, {89, 100, 160, 150}, Qt::SizeHorCursor}),
    [](const auto& info) { return std::string(info.param.name); });

// A command or key run in the middle of a drag could change or delete the very objects being
// moved, so all of them are refused until the release.
TEST_F(EditorTest, KeysAndCommandsWaitWhileTheMouseDrags)
{
    StartWith(TwoLinks);
    const auto objects = Objects();
    Press({30, 30});
    Move({50, 50});
    Move({60, 60});
    // Dispatch tells by its result that a command did not run.
    for (int id : {cmd::kUndo, cmd::kCut, cmd::kPaste, cmd::kSelectAll, cmd::kRemoveFrame, cmd::kProperties})
        EXPECT_FALSE(Window().Dispatcher().Dispatch(id)) << id;
    Key(Qt::Key_Delete);
    // Would have added three pixels to the link's place, which the exact rectangle below would
    // show.
    Key(Qt::Key_Right);
    EXPECT_EQ(Frame().GetObjectCount(), 2);
    Move({70, 70});
    Release({70, 70});
    Settle();
    // Pressed at 30 and released at 70, the link has gone 40 each way, the same as without the
    // keys in between.
    EXPECT_EQ(*objects[0]->GetRect(), (RECT{60, 60, 100, 100}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(*objects[0]->GetRect(), (RECT{20, 20, 60, 60})) << "the move is one step from where it began";
}

TEST_F(EditorTest, PropertiesWithNothingCurrentOpenTheFrameSheet)
{
    StartWith();
    m_editors->AnswerOk([](const ObjectProps& p) { return p; });
    Window().Dispatcher().Dispatch(cmd::kProperties);
    Settle();
    ASSERT_EQ(m_editors->AskedDialogs().size(), 1u);
    // With no object current the frame itself is what the command is about.
    EXPECT_EQ(m_editors->AskedDialogs()[0].dialog, "frame");
    EXPECT_EQ(m_editors->AskedDialogs()[0].caption, "Frame Properties");
    // The change counter and the history are separate: a change can count for the project and
    // still not be something undo can take back.
    EXPECT_EQ(App().ChangeCount(), 1);
    EXPECT_FALSE(History().CanUndo()) << "frame properties are not recorded";
}

TEST_F(EditorTest, TheImageToolPlacesWhatItsDialogGives)
{
    const std::string bitmap = m_project.Bitmap("red.bmp", 20, 10, 249);
    StartWith();
    Tool(cmd::kImage);
    // Gives back the properties the tool proposed with only the file filled in, so the place stays
    // the one pressed.
    m_editors->AnswerOk([&](const ObjectProps& p) {
        ObjectProps result = p;
        result.imageFile = bitmap;
        return std::optional<ObjectProps>(result);
    });
    Press({40, 50});
    Release({40, 50});
    Settle();
    ASSERT_EQ(Frame().GetObjectCount(), 1);
    // The size comes from the bitmap, 20 x 10, laid from the pressed point.
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{40, 50, 60, 60}));
    EXPECT_EQ(m_view->Render().pixel(45, 55) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(App().ChangeCount(), 1);
    EXPECT_TRUE(History().CanUndo());
}

TEST_F(EditorTest, AnImageOutsideTheWindowAsksToGrowIt)
{
    // Placed at x 250, a bitmap 100 wide ends at 350 and the frame is 300 wide.
    const std::string bitmap = m_project.Bitmap("wide.bmp", 100, 10, 249);
    StartWith();
    Tool(cmd::kImage);
    // No comes first, so that the second round starts again with an unchanged frame 300 wide.
    for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
        m_editors->AnswerOk([&](const ObjectProps& p) {
            ObjectProps result = p;
            result.imageFile = bitmap;
            return std::optional<ObjectProps>(result);
        });
        // Each round needs two answers ready: the dialog's for the file and this one for the
        // question that follows it.
        m_boxes.Answer(answer);
        Press({250, 50});
        Release({250, 50});
        Settle();
        const bool placed = answer == MessageAnswer::Yes;
        EXPECT_EQ(History().CanUndo(), placed) << "an insert that did not happen is not recorded";
        // Placed: the step, and the window's new size (a frame property).
        EXPECT_EQ(App().ChangeCount(), placed ? 2 : 0);
    }
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              "The object you are inserting is outside the window area.  Resize window to fit object?");
    EXPECT_EQ(Frame().GetObjectCount(), 1) << "declined: not placed";
    // Grown just far enough for the image, 250 + 100, and the view with it.
    EXPECT_EQ(Frame().m_nWidth, 350);
    EXPECT_EQ(m_view->width(), 350);
}

TEST_F(EditorTest, TypedWordsBecomeATextAtTheClick)
{
    StartWith();
    Tool(cmd::kText);
    Press({30, 40});
    Release({30, 40});
    Settle();
    ASSERT_TRUE(m_view->IsEditingText());
    QTest::keyClicks(m_view->Edit(), "abc");
    // Return is part of the text here and does not end the typing. It leaves an empty last line.
    QTest::keyClick(m_view->Edit(), Qt::Key_Return);
    Window().Dispatcher().Dispatch(cmd::kPointer);  // the tool change takes the focus
    Settle();
    EXPECT_FALSE(m_view->IsEditingText());
    ASSERT_EQ(Frame().GetObjectCount(), 1);
    auto* text = static_cast<CTextObject*>(Objects()[0]);
    // A last line that is empty is stored with a line break of its own, so one Return gives two.
    EXPECT_EQ(text->GetText(), "abc\r\n\r\n");
    EXPECT_EQ(text->GetRect()->left, 30);
    EXPECT_EQ(text->GetRect()->top, 40);
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Frame().GetObjectCount(), 0);
}

// What was typed and what ReadBack makes of it, with nothing committed to the frame.
struct ReadBackCase {
    const char* name;
    const char* typed;  // '\n' is Return
    const char* stored;
    friend void PrintTo(const ReadBackCase& c, std::ostream* out) { *out << c.name; }
};

class ReadBackTest : public EditorTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(ReadBackTest, ReadsTheLinesBack)
{
    StartWith();
    Tool(cmd::kText);
    Press({10, 10});
    Release({10, 10});
    Settle();
    // The keys are sent one by one, as a Return has to arrive as a key and not as a character in a
    // string.
    for (const char* c = GetParam().typed; *c; ++c) {
        if (*c == '\n')
            QTest::keyClick(m_view->Edit(), Qt::Key_Return);
        else
            QTest::keyClicks(m_view->Edit(), QString(QChar(*c)));
    }
    EXPECT_EQ(m_view->Edit()->ReadBack(), GetParam().stored);
}

// Lines are joined with \r\n and the last one gets none, "a" and "b" giving "a\r\nb". The
// exception is a last line that is empty, which adds one more.
INSTANTIATE_TEST_SUITE_P(Cases, ReadBackTest,
                         ::testing::Values(ReadBackCase{"TrailingEmptyLine", "abc\n", "abc\r\n\r\n"},
                                           ReadBackCase{"TwoLines", "a\nb", "a\r\nb"},
                                           ReadBackCase{"EmptyLineBetween", "a\n\nb", "a\r\n\r\nb"},
                                           ReadBackCase{"OneLine", "words", "words"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ASoftWrapBecomesALineBreak)
{
    StartWith();
    Tool(cmd::kText);
    // From x 200 to the frame's right edge at 300 is the room the box has.
    Press({200, 10});  // a box 100 pixels wide
    Release({200, 10});
    Settle();
    QTest::keyClicks(m_view->Edit(), "several words that cannot fit one line");
    const std::string back = m_view->Edit()->ReadBack();
    // Only asks for some line break, because where the words wrap depends on the font.
    EXPECT_NE(back.find("\r\n"), std::string::npos) << back;
    // The last words end the text: a wrapped text gets no break after its last line.
    EXPECT_EQ(back.substr(back.size() - 4), "line");
}

TEST_F(EditorTest, AnExistingTextKeepsItsWordsWhenLeftUntouchedOrEmptied)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddText(f, {20, 20}, "old words"); });
    Settle();  // painted: the text has its measured rectangle
    Tool(cmd::kText);
    // Left alone in the first round and emptied in the second. Emptying the box does not delete
    // the text object and does not store an empty text.
    for (bool empty : {false, true}) {
        Press({25, 25});
        Release({25, 25});
        Settle();
        ASSERT_TRUE(m_view->IsEditingText());
        EXPECT_EQ(m_view->Edit()->toPlainText(), "old words");
        if (empty) {
            QTest::keyClick(m_view->Edit(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(m_view->Edit(), Qt::Key_Delete);
        }
        // Leaving the box is what commits it, so this is where a wrong step would be recorded.
        m_view->setFocus();
        Settle();
        EXPECT_EQ(static_cast<CTextObject*>(Objects()[0])->GetText(), "old words");
        EXPECT_FALSE(History().CanUndo());
    }
}

TEST_F(EditorTest, EditedWordsAreOneStepAndSaveSeesThem)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddText(f, {20, 20}, "old"); });
    Settle();
    Tool(cmd::kText);
    Press({25, 25});
    Release({25, 25});
    Settle();
    // Puts the cursor at the very end, wherever the box had it on opening, so that the new words
    // follow the old.
    QTest::keyClick(m_view->Edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_view->Edit(), " new");
    // Save while the box is open: the words are in the file.
    EXPECT_TRUE(Window().Dispatcher().Dispatch(cmd::kSave));
    // Saving commits the box first and then writes; the other way round the file would lack the
    // words.
    EXPECT_FALSE(m_view->IsEditingText());
    auto* text = static_cast<CTextObject*>(Objects()[0]);
    EXPECT_EQ(text->GetText(), "old new");
    // The commit counted as a change, and the save that followed set the count back to 0.
    EXPECT_EQ(App().ChangeCount(), 0);
    ASSERT_TRUE(History().CanUndo()) << "the history outlives the save";
    Window().Dispatcher().Dispatch(cmd::kUndo);
    EXPECT_EQ(text->GetText(), "old");
    // The count tells how far the project is from what was saved, so going back counts just as
    // going forward does.
    EXPECT_EQ(App().ChangeCount(), 1) << "undone past the save: changed again";
    Window().Dispatcher().Dispatch(cmd::kRedo);
    EXPECT_EQ(text->GetText(), "old new");
    EXPECT_EQ(App().ChangeCount(), 0) << "back at the saved step";
}

struct TextUnderCase {
    const char* name;
    QPoint press;
    bool editsTheText;  // else a new text starts there
    friend void PrintTo(const TextUnderCase& c, std::ostream* out) { *out << c.name; }
};

class TextUnderLinkTest : public EditorTest, public ::testing::WithParamInterface<TextUnderCase> {};

// A button: the words "Go on" at (20, 20) with a link laid over them.
TEST_P(TextUnderLinkTest, TheTextToolReachesTheWordsUnderALink)
{
    // The link is added first and lies on top, the text is number 1 below it.
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddLink(f, {10, 10, 150, 60}, kQuit);
        p.AddText(f, {20, 20}, "Go on");
    });
    Settle();  // painted: the text has its measured rectangle
    // The objects themselves and their order, to compare with after the undo.
    const auto before = Objects();
    auto* text = static_cast<CTextObject*>(before[1]);
    Tool(cmd::kText);
    const TextUnderCase& c = GetParam();
    Press(c.press);
    Release(c.press);
    Settle();
    ASSERT_TRUE(m_view->IsEditingText());
    EXPECT_EQ(m_view->Edit()->toPlainText(), c.editsTheText ? "Go on" : "");
    QTest::keyClick(m_view->Edit(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(m_view->Edit(), "!");
    m_view->setFocus();
    Settle();
    EXPECT_EQ(text->GetText(), c.editsTheText ? "Go on!" : "Go on");
    // Where the press missed the words, the "!" becomes a third object and "Go on" is left as it
    // was.
    EXPECT_EQ(Frame().GetObjectCount(), c.editsTheText ? 2 : 3);
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text->GetText(), "Go on");
    EXPECT_EQ(Objects(), before);
    EXPECT_EQ(App().ChangeCount(), 0);
}

// The link covers (10, 10)-(150, 60). (25, 25) is on link and words, (130, 50) is on the link but
// to the right of the words, and (200, 150) is on neither. A link by itself does not stop a new
// text from starting.
INSTANTIATE_TEST_SUITE_P(Cases, TextUnderLinkTest,
                         ::testing::Values(TextUnderCase{"OnTheWords", {25, 25}, true},
                                           TextUnderCase{"OnTheLinkBesideThem", {130, 50}, false},
                                           TextUnderCase{"OnEmptySpace", {200, 150}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, ATextToolClickWhileTypingEndsThatTextAndStartsAnother)
{
    StartWith();
    Tool(cmd::kText);
    Press({10, 10});
    Release({10, 10});
    Settle();
    QTest::keyClicks(m_view->Edit(), "first");
    // A press elsewhere takes the focus from the first box, so "first" is committed, and the same
    // press opens the next box.
    Press({10, 100});
    Release({10, 100});
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), 1);
    ASSERT_TRUE(m_view->IsEditingText());
    // With a box open the keys are the box's. Ctrl+A then selects its text and not the frame's
    // objects.
    QTest::keyClick(m_view->Edit(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_view->SelectedCount(), 0) << "Ctrl+A stays in the box";
}

TEST_F(EditorTest, PasteLaysCopiesOverTheOriginalsSelectedAndInReverseOrder)
{
    StartWith(TwoLinks);
    const auto objects = Objects();
    Key(Qt::Key_A, Qt::ControlModifier);
    Window().Dispatcher().Dispatch(cmd::kCopy);
    EXPECT_EQ(App().ChangeCount(), 0) << "copy changes nothing";
    Window().Dispatcher().Dispatch(cmd::kPaste);
    Settle();
    // Read again after the paste; the two originals are now numbers 2 and 3.
    const auto after = Objects();
    ASSERT_EQ(after.size(), 4u);
    // The copies are inserted on top one after the other, beginning with the topmost original, so
    // the one pasted last, of the lower link, ends up highest.
    EXPECT_EQ(*after[0]->GetRect(), *objects[1]->GetRect()) << "the copy of the lower one lies on top";
    EXPECT_EQ(*after[1]->GetRect(), *objects[0]->GetRect());
    EXPECT_EQ(m_view->SelectedCount(), 2);
    // The copies take over the selection, so that they can be dragged off the originals at once.
    EXPECT_FALSE(objects[0]->IsHighlighted());
    EXPECT_EQ(App().ChangeCount(), 1);
    // The clipboard can be pasted more than once. This makes six objects, of which one undo takes
    // two.
    Window().Dispatcher().Dispatch(cmd::kPaste);
    Settle();
    EXPECT_EQ(App().ChangeCount(), 2);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Frame().GetObjectCount(), 4) << "undo takes the last paste only";
    EXPECT_EQ(App().ChangeCount(), 1);
}

TEST_F(EditorTest, CutThenUndoKeepsTheClipboard)
{
    StartWith(TwoLinks);
    Press({30, 30});
    Release({30, 30});
    Window().Dispatcher().Dispatch(cmd::kCut);
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), 1);
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Frame().GetObjectCount(), 2);
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_FALSE(History().CanUndo());
    // The clipboard is no part of the history: undoing the cut brings the link back and leaves its
    // copy ready to paste.
    EXPECT_EQ(Window().Workspace().Clipboard().size(), 1u);
}

TEST_F(EditorTest, AlignLeftMovesTheOthersToTheCurrentObject)
{
    StartWith(TwoLinks);
    // The order of the clicks matters. The object pressed last is the current one, and the others
    // are aligned to it.
    Press({120, 120});
    Release({120, 120});
    Press({30, 30}, Qt::ShiftModifier);
    Release({30, 30}, Qt::ShiftModifier);  // the first link is current
    Window().Dispatcher().Dispatch(cmd::kAlignLeft);
    Settle();
    // The second link goes from 100 to 20, the current one's left edge.
    EXPECT_EQ(Objects()[1]->GetRect()->left, 20);
    EXPECT_EQ(Objects()[0]->GetRect()->left, 20) << "the current object stays";
    EXPECT_EQ(App().ChangeCount(), 1);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Objects()[1]->GetRect()->left, 100);
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_FALSE(History().CanUndo()) << "the alignment was one step";
}

struct StackCase {
    const char* name;
    int command;
    int current;                // index, top first, of the object made current
    std::vector<int> expected;  // the order after, by the indexes before
    friend void PrintTo(const StackCase& c, std::ostream* out) { *out << c.name; }
};

class StackOrderTest : public EditorTest, public ::testing::WithParamInterface<StackCase> {};

// Takes the objects before as a numbered list and builds the expected order from those numbers, so
// that the very same objects are compared and not their looks.
TEST_P(StackOrderTest, IsOneStepWhereTheOrderChangesAndUndoRestoresIt)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        // Links added later lie lower: the one at 20 is on top and the one at 180 at the bottom.
        for (int left : {20, 100, 180})
            p.AddLink(f, {left, 20, left + 40, 60}, kQuit);
    });
    const StackCase& c = GetParam();
    const auto before = Objects();
    // A copy of the rectangle, from which a point inside the wanted link is taken.
    const RECT r = *before[std::size_t(c.current)]->GetRect();
    Press({r.left + 5, r.top + 5});
    Release({r.left + 5, r.top + 5});
    ASSERT_EQ(m_view->Current(), before[std::size_t(c.current)]);
    Window().Dispatcher().Dispatch(c.command);
    Settle();
    std::vector<CScreenObject*> expected;
    for (int i : c.expected)
        expected.push_back(before[std::size_t(i)]);
    EXPECT_EQ(Objects(), expected);
    // An object already at the front or back gives the same order, and that must leave neither a
    // step nor a change.
    const bool changed = expected != before;
    EXPECT_EQ(History().CanUndo(), changed);
    EXPECT_EQ(App().ChangeCount(), changed ? 1 : 0);
    if (!changed)
        return;
    Window().Dispatcher().Dispatch(cmd::kUndo);
    Settle();
    // Undo has to know where the object stood before: the middle one returns to the middle and not
    // to an end.
    EXPECT_EQ(Objects(), before) << "undo puts the object back where it stood";
    EXPECT_EQ(App().ChangeCount(), 0);
    Window().Dispatcher().Dispatch(cmd::kRedo);
    Settle();
    EXPECT_EQ(Objects(), expected);
    EXPECT_EQ(App().ChangeCount(), 1);
}

// {2, 0, 1} reads as: the former bottom is now on top, and the other two keep their order below
// it.
INSTANTIATE_TEST_SUITE_P(
    Cases, StackOrderTest,
    ::testing::Values(StackCase{"BottomToFront", cmd::kBringToFront, 2, {2, 0, 1}},
                      StackCase{"MiddleToFront", cmd::kBringToFront, 1, {1, 0, 2}},
                      StackCase{"TopToBack", cmd::kSendToBack, 0, {1, 2, 0}},
                      StackCase{"MiddleToBack", cmd::kSendToBack, 1, {0, 2, 1}},
                      StackCase{"TopToFrontStays", cmd::kBringToFront, 0, {0, 1, 2}},
                      StackCase{"BottomToBackStays", cmd::kSendToBack, 2, {0, 1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string FaceOf(const LOGFONT& font)
{
    // The name is a fixed array that a long face name may fill to its last character, so the
    // length is bounded by the array and not left to a closing zero.
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName));
}

struct AttributeCase {
    const char* name;
    // Applies the attribute from the bar (or its commands) to the selection.
    std::function<void(CMainFrame&, CScriptedPropertyEditors&)> apply;
    // What the selected text shows afterwards.
    std::function<bool(const CTextObject&, CMainFrame&)> applied;
    int changes;  // counted: the step, and the changed default font or colour
    friend void PrintTo(const AttributeCase& c, std::ostream* out) { *out << c.name; }
};

class TextAttributeTest : public EditorTest, public ::testing::WithParamInterface<AttributeCase> {};

// Changes one of two texts from the text bar, then undoes it. The second text shows that nothing
// beyond the selection is touched.
TEST_P(TextAttributeTest, AppliedToSelectedTextsIsOneStep)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddText(f, {20, 20}, "selected");
        p.AddText(f, {20, 120}, "not selected");
    });
    auto* selected = static_cast<CTextObject*>(Objects()[0]);
    auto* other = static_cast<CTextObject*>(Objects()[1]);
    // Font and colour are copied now, since the object's own change with the command.
    const LOGFONT font = selected->GetFont()->GetLogFont();
    const COLORREF color = selected->GetTextColor();
    Press({25, 25});
    Release({25, 25});
    ASSERT_EQ(m_view->Current(), selected);

    GetParam().apply(Window(), *m_editors);
    Settle();
    EXPECT_TRUE(GetParam().applied(*selected, Window()));
    EXPECT_EQ(other->GetFont()->GetLogFont(), font) << "only the selected texts";
    EXPECT_TRUE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), GetParam().changes);

    Window().Dispatcher().Dispatch(cmd::kUndo);
    Settle();
    EXPECT_EQ(selected->GetFont()->GetLogFont(), font);
    EXPECT_EQ(selected->GetTextColor(), color);
    // Undo takes back the step on the text but not the changed default, which is no part of the
    // history. With 2 changes, 1 stays.
    EXPECT_EQ(App().ChangeCount(), GetParam().changes - 1);
    EXPECT_FALSE(History().CanUndo()) << "one step for the whole change";
}

// Named for the rows below, whose lambdas get the main window but are not members of the fixture.
void Dispatch(CMainFrame& window, int id)
{
    window.Dispatcher().Dispatch(id);
}

// Each attribute counts twice, once for the step on the selected text and once for the default
// that new texts will take.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextAttributeTest,
    ::testing::Values(
        AttributeCase{"Bold", [](CMainFrame& w, auto&) { Dispatch(w, cmd::kBold); },
                      [](const CTextObject& t, auto&) { return t.GetFont()->GetLogFont().lfWeight == 700; }, 2},
        AttributeCase{"Italic", [](CMainFrame& w, auto&) { Dispatch(w, cmd::kItalic); },
                      [](const CTextObject& t, auto&) { return t.GetFont()->GetLogFont().lfItalic == 1; }, 2},
        AttributeCase{"Underline", [](CMainFrame& w, auto&) { Dispatch(w, cmd::kUnderline); },
                      [](const CTextObject& t, auto&) { return t.GetFont()->GetLogFont().lfUnderline == 1; }, 2},
        AttributeCase{"Face",
                      [](CMainFrame& w, auto&) {
                          QComboBox* faces = w.TextAttrBar().FaceBox();
                          // Takes the first face in the list that is not Arial, as the faces
                          // installed differ from one machine to the next.
                          const int item = faces->itemText(0) == "Arial" ? 1 : 0;
                          // Opened and confirmed with Return, as a user does it. Setting the index
                          // from code alone would not count as a choice made by the user.
                          faces->showPopup();
                          faces->view()->setCurrentIndex(faces->model()->index(item, 0));
                          QTest::keyClick(faces->view(), Qt::Key_Return);
                      },
                      [](const CTextObject& t, CMainFrame& w) {
                          const std::string face = FaceOf(t.GetFont()->GetLogFont());
                          // The text's face must be the one the box now shows, and must have
                          // changed.
                          return face != "Arial" && QString::fromStdString(face) == w.TextAttrBar().FaceBox()->currentText();
                      },
                      2},
        AttributeCase{"Size",
                      [](CMainFrame& w, auto&) {
                          QComboBox* sizes = w.TextAttrBar().SizeBox();
                          sizes->setFocus();
                          sizes->lineEdit()->clear();
                          // The size is typed into the box's own line and only takes effect with
                          // Return.
                          QTest::keyClicks(sizes, "20");
                          QTest::keyClick(sizes, Qt::Key_Return);
                      },
                      [](const CTextObject& t, auto&) {
                          // The size is in points and the font's height in pixels: at 96 pixels
                          // per inch, 20 points are 26.67 and round to 27. A negative lfHeight is
                          // the height of the characters themselves, without the space above them.
                          const int pixels = int(std::lround(20 * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
                          return t.GetFont()->GetLogFont().lfHeight == -pixels;
                      },
                      2},
        AttributeCase{"TextColor",
                      [](CMainFrame& w, CScriptedPropertyEditors& editors) {
                          // The colour dialog is asked from within the command, so its answer has
                          // to be waiting.
                          editors.AnswerOk([](const ObjectProps& p) {
                              ObjectProps chosen = p;
                              chosen.textColor = RGB(9, 8, 7);
                              return std::optional<ObjectProps>(chosen);
                          });
                          Dispatch(w, cmd::kTextColor);
                      },
                      [](const CTextObject& t, auto&) { return t.GetTextColor() == RGB(9, 8, 7); },
                      2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, AttributesWithNoTextSelectedAreNoStep)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddText(f, {20, 20}, "text");
        p.AddLink(f, {100, 100, 160, 150}, kQuit);
    });
    Press({120, 120});
    Release({120, 120});  // only the link
    Window().Dispatcher().Dispatch(cmd::kBold);
    Settle();
    EXPECT_EQ(static_cast<CTextObject*>(Objects()[0])->GetFont()->GetLogFont().lfWeight, 400);
    EXPECT_FALSE(History().CanUndo());
    // Even with no text selected the bar sets what the next text will look like. That counts as a
    // change but leaves nothing to undo.
    EXPECT_EQ(App().ChangeCount(), 1) << "the project's default font changed";
}

// The keys the Space Evenly items show run them, one step each; Alt+Left
// runs nothing.
struct SpaceKeyCase {
    const char* name;
    Qt::Key key;
    // The rectangles in the order the links are added, which is top first in the frame.
    std::vector<RECT> before, after;
};

void PrintTo(const SpaceKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class SpaceKeyTest : public EditorTest, public ::testing::WithParamInterface<SpaceKeyCase> {};

TEST_P(SpaceKeyTest, SpacesTheSelectionEvenly)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        for (const RECT& r : GetParam().before)
            p.AddLink(f, r, kQuit);
    });
    // The same pointers are read after the key and after the undo, so each rectangle is compared
    // with its own link.
    const auto objects = Objects();
    Key(Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(m_view->SelectedCount(), 3);
    Key(GetParam().key, Qt::AltModifier);
    std::vector<RECT> now;
    for (CScreenObject* o : objects)
        now.push_back(*o->GetRect());
    EXPECT_EQ(now, GetParam().after);
    const bool moved = GetParam().after != GetParam().before;
    EXPECT_EQ(History().CanUndo(), moved);
    EXPECT_EQ(App().ChangeCount(), moved ? 1 : 0);
    // In the case that moves nothing, this undo finds an empty history and must do nothing.
    Key(Qt::Key_Z, Qt::ControlModifier);
    now.clear();
    for (CScreenObject* o : objects)
        now.push_back(*o->GetRect());
    EXPECT_EQ(now, GetParam().before) << "undone";
    EXPECT_EQ(App().ChangeCount(), 0);
}

// The two outer links stay and the middle one goes where the gaps are equal. From 0 to 60 there
// are 60 pixels, the links take 30 of them, and each of the two gaps gets 15, so the middle link
// starts at 10 + 15 = 25. Downwards the numbers are the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceKeyTest,
    ::testing::Values(SpaceKeyCase{"AltRightAcross", Qt::Key_Right,
                                   {{0, 10, 10, 20}, {20, 40, 30, 50}, {50, 70, 60, 80}},
                                   {{0, 10, 10, 20}, {25, 40, 35, 50}, {50, 70, 60, 80}}},
                      SpaceKeyCase{"AltDownDown", Qt::Key_Down,
                                   {{10, 0, 20, 10}, {40, 20, 50, 30}, {70, 50, 80, 60}},
                                   {{10, 0, 20, 10}, {40, 25, 50, 35}, {70, 50, 80, 60}}},
                      SpaceKeyCase{"AltLeftNothing", Qt::Key_Left,
                                   {{0, 10, 10, 20}, {20, 40, 30, 50}, {50, 70, 60, 80}},
                                   {{0, 10, 10, 20}, {20, 40, 30, 50}, {50, 70, 60, 80}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tool chosen by its key leaves the keys with the active editor: Ctrl+A,
// the arrows and Delete work on at once.
TEST_F(EditorTest, AfterAToolKeyTheEditorHasTheKeys)
{
    StartWith(TwoLinks);
    const auto objects = Objects();
    const auto press = [](Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) {
        // Sends the key to whichever widget has the focus, as the system would. Sending it to the
        // view would hide a focus that went elsewhere.
        QWidget* focus = QApplication::focusWidget();
        // Inside a lambda this leaves the lambda only; the test goes on, and its later checks fail
        // as well.
        ASSERT_NE(focus, nullptr) << "the keys go nowhere";
        QTest::keyClick(focus, key, m);
        Settle();
    };
    // The pointer's key comes last, because the arrows and the rest below need the pointer tool.
    for (Qt::Key key : {Qt::Key_I, Qt::Key_T, Qt::Key_L, Qt::Key_P}) {
        SCOPED_TRACE(QKeySequence(key | Qt::AltModifier).toString().toStdString());
        press(key, Qt::AltModifier);
        EXPECT_EQ(QApplication::focusWidget(), m_view);
    }
    ASSERT_EQ(Window().ToolMode(), kToolPointer);
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(m_view->SelectedCount(), 2);
    // Chooses the tool that is already active. That too must leave the keys with the editor and
    // keep the selection.
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_Right);
    // Both links go by three, from 20 and from 100, in one step.
    EXPECT_EQ(objects[0]->GetRect()->left, 23);
    EXPECT_EQ(objects[1]->GetRect()->left, 103);
    EXPECT_TRUE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 1);
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_Delete);
    EXPECT_EQ(Frame().GetObjectCount(), 0);
    EXPECT_EQ(App().ChangeCount(), 2);
}

// Escape while typing drops what was typed: a new text is not made, an
// existing one keeps its words; nothing is recorded, the editor has the
// keys again, and leaving afterwards records nothing either.
struct EscapeCase {
    const char* name;
    QPoint at;  // where the Text tool is clicked
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EscapeTest : public EditorTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(EscapeTest, CancelsTheTyping)
{
    // The words are the same in both cases; only where the click falls decides between editing
    // them and starting a new text.
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddText(f, {20, 20}, "old words"); });
    Settle();  // painted: the text has its measured rectangle
    Tool(cmd::kText);
    Press(GetParam().at);
    Release(GetParam().at);
    Settle();
    ASSERT_TRUE(m_view->IsEditingText());
    QTest::keyClicks(m_view->Edit(), " typed");
    QTest::keyClick(m_view->Edit(), Qt::Key_Escape);
    Settle();
    EXPECT_FALSE(m_view->IsEditingText());
    // No longer a child of the view, so it is not merely hidden and cannot take the focus again.
    EXPECT_TRUE(m_view->findChildren<CInPlaceEdit*>().isEmpty()) << "the box is gone";
    EXPECT_EQ(QApplication::focusWidget(), m_view);
    ASSERT_EQ(Frame().GetObjectCount(), 1) << "no new text";
    EXPECT_EQ(static_cast<CTextObject*>(Objects()[0])->GetText(), "old words");
    // Changing the tool is a way a box gets committed. After Escape there must be nothing left for
    // it to commit.
    Window().Dispatcher().Dispatch(cmd::kPointer);
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), 1);
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 0);
}

// (150, 120) is empty space and (25, 25) is on the text at (20, 20).
INSTANTIATE_TEST_SUITE_P(Cases, EscapeTest,
                         ::testing::Values(EscapeCase{"NewText", {150, 120}}, EscapeCase{"ExistingText", {25, 25}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PositionCase {
    const char* name;
    int command;  // 0: the Right arrow key
    // Used twice: as the place the object must have and as the numbers the four panes must show.
    RECT current;  // where the current object stands after it
    friend void PrintTo(const PositionCase& c, std::ostream* out) { *out << c.name; }
};

class PositionPanesTest : public EditorTest, public ::testing::WithParamInterface<PositionCase> {};

// Three links in a row, the middle one made current last: (0, 50)-(30, 80),
// (40, 50)-(70, 80) and (100, 50)-(130, 80) in a 300 x 200 frame.
TEST_P(PositionPanesTest, ShowTheCurrentObjectsEdgesAfterTheChange)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddLink(f, {0, 50, 30, 80}, kQuit);
        p.AddLink(f, {40, 50, 70, 80}, kQuit);
        p.AddLink(f, {100, 50, 130, 80}, kQuit);
    });
    // The middle link is pressed last, so it becomes the current one with the other two still
    // selected.
    for (const QPoint at : {QPoint(15, 65), QPoint(115, 65), QPoint(55, 65)}) {
        Press(at, Qt::ShiftModifier);
        Release(at, Qt::ShiftModifier);
    }
    Settle();
    ASSERT_EQ(m_view->SelectedCount(), 3);
    ASSERT_EQ(m_view->Current(), Objects()[1]);
    // The panes are right before the change, so a wrong number afterwards comes from a pane that
    // was not brought up to date.
    ASSERT_EQ(Window().PositionTexts(), (QStringList{"Left: 40", "Top: 50", "Right: 70", "Bot.: 80"}));
    ASSERT_EQ(App().ChangeCount(), 0);
    const PositionCase& c = GetParam();
    if (c.command == 0)
        Key(Qt::Key_Right);
    else
        Window().Dispatcher().Dispatch(c.command);
    Settle();
    // The object's place is checked first: the panes can only be judged if the command did what
    // was expected.
    ASSERT_EQ(*Objects()[1]->GetRect(), c.current);
    const auto pane = [](const char* label, int value) { return QString("%1 %2").arg(label).arg(value); };
    EXPECT_EQ(Window().PositionTexts(), (QStringList{pane("Left:", c.current.left), pane("Top:", c.current.top),
                                                     pane("Right:", c.current.right), pane("Bot.:", c.current.bottom)}));
    // Holds for AlignTop too, where the three tops were at 50 already: the alignment is recorded
    // although nothing moved.
    EXPECT_TRUE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 1);
}

// Centering is worked out for the current link by itself: (300 - 30) / 2 is 135 and (200 - 30) / 2
// is 85. For the spacing, the links take 90 of the 130 pixels and each gap gets 20, so the middle
// one starts at 30 + 20 = 50.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositionPanesTest,
    ::testing::Values(PositionCase{"ArrowKey", 0, {43, 50, 73, 80}},
                      PositionCase{"AlignTopKeepsTheReference", cmd::kAlignTop, {40, 50, 70, 80}},
                      PositionCase{"CenterHorizontally", cmd::kCenterHorizontal, {135, 50, 165, 80}},
                      PositionCase{"CenterVertically", cmd::kCenterVertical, {40, 85, 70, 115}},
                      PositionCase{"SpaceEvenlyAcross", cmd::kSpaceAcross, {50, 50, 80, 80}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Picture files dropped onto an editor, as a file manager drops them.
class PictureDropTest : public EditorTest {
protected:
    // Makes a picture in one plain blue that is not a 256 color bitmap, so that dropping it needs
    // a conversion.
    std::string Png(const std::string& name, int width, int height)
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(0, 0, 0xFF));
        const std::string path = m_project.File(name);
        EXPECT_TRUE(image.save(QString::fromStdString(path), "PNG"));
        return path;
    }
    void Drop(const std::vector<std::string>& files, QPoint at)
    {
        // The events only point to this data, so it has to live until both have been handled.
        QMimeData data;
        QList<QUrl> urls;
        for (const std::string& f : files)
            urls << QUrl::fromLocalFile(QString::fromStdString(f));
        data.setUrls(urls);
        // A widget gets a drop only after it has accepted the drag, so the entering event comes
        // first and its answer is checked.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(m_view, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Handled before sendEvent returns; Settle then lets what it has set off finish.
        QCoreApplication::sendEvent(m_view, &drop);
        Settle();
    }
};

TEST_F(PictureDropTest, EachFileBecomesAnImageAtTheDropPointInOneStep)
{
    const std::string bitmap = m_project.Bitmap("red.bmp", 20, 10, 249);
    StartWith();
    const std::string png = Png("blue.png", 30, 12);
    // The picture to be converted and a bitmap that can be used as it is, in one drop at one
    // point.
    Drop({png, bitmap}, {40, 50});

    ASSERT_EQ(Frame().GetObjectCount(), 2);
    // The converted copy goes into a pictures folder in the project's directory, under the same
    // name with the ending changed.
    const std::string converted = m_project.File("pictures/blue.bmp");
    // Dropped first, placed first: the later one lies on top.
    EXPECT_EQ(static_cast<CImageObject*>(Objects()[1])->GetImageName(), converted);
    // The bitmap is used from where it lies, without a copy.
    EXPECT_EQ(static_cast<CImageObject*>(Objects()[0])->GetImageName(), bitmap);
    // Both images start at the drop point with their own sizes: 30 x 12 here and 20 x 10 for the
    // bitmap.
    EXPECT_EQ(*Objects()[1]->GetRect(), (RECT{40, 50, 70, 62}));
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{40, 50, 60, 60}));
    // x 65 is past the bitmap's right edge at 60, so the blue picture below it can be seen there.
    EXPECT_EQ(m_view->Render().pixel(65, 55) & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(Window().statusBar()->currentMessage().toStdString(),
              DesignerStrings().Format(CPictureImport::kMessageConverted, {converted}));
    EXPECT_EQ(App().ChangeCount(), 1);

    Window().Dispatcher().Dispatch(cmd::kUndo);
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), 0) << "one undo takes the whole drop back";
    EXPECT_FALSE(History().CanUndo());
    EXPECT_EQ(App().ChangeCount(), 0);
    Window().Dispatcher().Dispatch(cmd::kRedo);
    Settle();
    EXPECT_EQ(Frame().GetObjectCount(), 2);
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

// The import's one setting (Tools > Preferences) says how a dropped
// picture is dithered, as it does for one browsed for.
TEST_F(PictureDropTest, ADroppedPictureIsDitheredAsThePreferencesSay)
{
    StartWith();
    // A run of greys from 0 to 252 in steps of 4. Such a picture shows the dithering, where a
    // single colour might come out the same each way.
    QImage ramp(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixelColor(x, y, QColor(x * 4, x * 4, x * 4));
    int dropped = 0;
    // The two settings other than Diffusion. Each result is also compared with a diffused one, as
    // a setting that was ignored would otherwise go unnoticed.
    for (CPaletteConverter::Dither d : {CPaletteConverter::Dither::None, CPaletteConverter::Dither::Ordered}) {
        SetImportDither(d);
        // A file name of its own in each round, so that the second conversion does not meet the
        // first one's file.
        const std::string png = m_project.File("ramp" + std::to_string(dropped) + ".png");
        ASSERT_TRUE(ramp.save(QString::fromStdString(png), "PNG"));
        Drop({png}, {10, 10});
        ASSERT_EQ(Frame().GetObjectCount(), ++dropped);
        CDib imported;
        // The latest drop lies on top, first in the list.
        ASSERT_TRUE(imported.LoadFromFile(static_cast<CImageObject*>(Objects()[0])->GetImageName()));
        // The same file loaded directly with the same setting: the dropped picture must equal it
        // pixel for pixel.
        const auto expected = CPictureLoader::Load(QString::fromStdString(png), d);
        const auto diffused = CPictureLoader::Load(QString::fromStdString(png), CPaletteConverter::Dither::Diffusion);
        ASSERT_TRUE(expected && diffused);
        int differing = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x) {
                ASSERT_EQ(imported.GetPixelValue(x, y), expected->dib.GetPixelValue(x, y)) << int(d) << " at " << x << "," << y;
                // Counts the pixels unlike the diffused picture. One is enough to show that the
                // setting was used.
                differing += imported.GetPixelValue(x, y) != diffused->dib.GetPixelValue(x, y);
            }
        EXPECT_GT(differing, 0) << "not the default's picture";
    }
    // The setting is stored beyond this window, so it is taken away again at the end.
    DesignerSettings().clear();
}

TEST_F(PictureDropTest, AFileThatIsNoPictureIsReportedAndLeftOut)
{
    StartWith();
    // Has a picture's name but holds two letters, so only reading it can tell that it is none.
    const std::string notPicture = m_project.Dir().Write("notes.png", {'h', 'i'});
    const std::string png = Png("ok.png", 8, 8);
    m_boxes.Answer(MessageAnswer::Ok);
    // The unreadable file comes first, to show that the one after it is still placed.
    Drop({notPicture, png}, {10, 10});
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    // rfind from position 0 matches only at the very start. The reason after the colon is left
    // open.
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text.rfind(notPicture + " cannot be read as a picture:", 0), 0u);
    ASSERT_EQ(Frame().GetObjectCount(), 1);
    EXPECT_EQ(App().ChangeCount(), 1);

    // Nothing readable at all: no step.
    m_boxes.Answer(MessageAnswer::Ok);
    Drop({notPicture}, {10, 10});
    EXPECT_EQ(Frame().GetObjectCount(), 1);
    // Still the one change from the drop before.
    EXPECT_EQ(App().ChangeCount(), 1);
}

}  // namespace
