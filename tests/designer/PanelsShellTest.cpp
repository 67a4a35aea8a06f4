// The Objects window and the copy commands in the designer itself: the
// window follows the active frame's editor and leads it, Duplicate and
// each further paste put their copies beside what they copy.

#include "tests/designer/DesignerFixture.h"
#include "tests/support/GeometryPrinters.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/panels/ObjectsPanel.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"
#include "designer/undo/UndoStack.h"

#include <QListWidget>
#include <QTest>

using namespace designer;

namespace {

// Runs the whole designer on a project written to disk. Commands go through the dispatcher as from
// the menu, and Settle() comes before the checks that depend on the editor and the Objects window
// having caught up with each other.
class PanelsShellTest : public DesignerTest {
protected:
    // A project of one frame with two links, its editor shown and active.
    void StartWithLinks()
    {
        CConsoleFrame& frame = m_project.AddFrame("Frame 1", 1, "A");
        m_project.AddLink(frame, {10, 10, 50, 30}, 0);
        m_project.AddLink(frame, {100, 100, 140, 120}, 0);
        Start(m_project.Write());
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        m_frame = Window().Tree().Frames().at(0);
        CDesignerFrame::Of(*m_frame).Show();
        Settle();
        ASSERT_EQ(Window().Workspace().ActiveFrame(), m_frame);
        // Taken once the editor is shown and active, and checked here because the tests use m_view
        // without looking again.
        m_view = CDesignerFrame::Of(*m_frame).View();
        ASSERT_NE(m_view, nullptr);
    }
    std::vector<CScreenObject*> Objects() const
    {
        // A snapshot of the order at the time of the call, topmost first. Copies go in on top, so
        // an index may mean another object after a paste, a duplicate or an undo, and the tests
        // call this anew each time.
        std::vector<CScreenObject*> out;
        for (CScreenObject* o : m_frame->Objects())
            out.push_back(o);
        return out;
    }
    std::vector<RECT> Rects() const
    {
        // Copies the rectangles themselves, so a list taken before a command can still be compared
        // after objects have come and gone.
        std::vector<RECT> out;
        for (CScreenObject* o : m_frame->Objects())
            out.push_back(*o->GetRect());
        return out;
    }
    QListWidget& List() { return *Window().ObjectsPanel().List(); }

    CProjectFixture m_project;
    CConsoleFrame* m_frame = nullptr;
    CFrameEditView* m_view = nullptr;
};

TEST_F(PanelsShellTest, TheObjectsWindowFollowsTheEditorAndLeadsIt)
{
    StartWithLinks();
    ASSERT_EQ(Window().ObjectsPanel().Frame(), m_frame);
    ASSERT_EQ(List().count(), 2);

    // The editor's selection shows in the rows.
    m_view->SelectOnly(*Objects()[1]);
    Settle();
    EXPECT_FALSE(List().item(0)->isSelected());
    EXPECT_TRUE(List().item(1)->isSelected());

    // A row clicked selects in the editor, and makes the current object.
    QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::NoModifier, List().visualItemRect(List().item(0)).center());
    Settle();
    EXPECT_EQ(m_view->Current(), Objects()[0]);
    // A plain click replaces the selection: the object selected through the view above is dropped,
    // not added to.
    EXPECT_EQ(m_view->SelectedCount(), 1);
    EXPECT_TRUE(Objects()[0]->IsHighlighted());
    EXPECT_FALSE(Objects()[1]->IsHighlighted());

    // Select All from the menu shows in the rows too.
    Window().Dispatcher().Dispatch(cmd::kSelectAll);
    Settle();
    EXPECT_TRUE(List().item(0)->isSelected());
    EXPECT_TRUE(List().item(1)->isSelected());

    // The view's toggle hides and shows the window.
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kViewObjectsWindow).checked);
    Window().Dispatcher().Dispatch(cmd::kViewObjectsWindow);
    EXPECT_TRUE(Window().ObjectsPanel().isHidden());
    Window().Dispatcher().Dispatch(cmd::kViewObjectsWindow);
    EXPECT_FALSE(Window().ObjectsPanel().isHidden());
}

TEST_F(PanelsShellTest, DuplicateCopiesTheSelectionTenPixelsOnAsOneStep)
{
    StartWithLinks();
    const std::vector<RECT> before = Rects();
    Window().Dispatcher().Dispatch(cmd::kSelectAll);
    Window().Dispatcher().Dispatch(cmd::kDuplicate);
    Settle();
    const auto moved = [](RECT r) { return RECT{r.left + 10, r.top + 10, r.right + 10, r.bottom + 10}; };
    // The copies lie above both originals and keep their order among themselves. The link at 10,
    // 10, 50, 30 is copied to 20, 20, 60, 40, and the originals stay where they were.
    EXPECT_EQ(Rects(), (std::vector<RECT>{moved(before[0]), moved(before[1]), before[0], before[1]}));
    EXPECT_EQ(m_view->SelectedCount(), 2) << "the copies are the selection";
    EXPECT_TRUE(Objects()[0]->IsHighlighted());
    EXPECT_FALSE(Objects()[2]->IsHighlighted());
    EXPECT_EQ(List().count(), 4) << "the Objects window follows";
    EXPECT_FALSE(Window().Workspace().CanPaste()) << "the clipboard is left alone";
    // Two objects were copied but one change is counted, so the single undo below removes both.
    EXPECT_EQ(App().ChangeCount(), 1);
    Window().Dispatcher().Dispatch(cmd::kUndo);
    Settle();
    EXPECT_EQ(Rects(), before);
    EXPECT_EQ(List().count(), 2);
    EXPECT_EQ(App().ChangeCount(), 0);
}

TEST_F(PanelsShellTest, EachFurtherPasteIntoTheFrameGoesTenPixelsFurther)
{
    StartWithLinks();
    // The link is found by its left edge, so the test does not depend on which of the two lies on
    // top.
    for (CScreenObject* o : Objects())
        if (o->GetRect()->left == 10)
            m_view->SelectOnly(*o);
    Window().Dispatcher().Dispatch(cmd::kCopy);
    for (int paste = 0; paste < 3; ++paste) {
        Window().Dispatcher().Dispatch(cmd::kPaste);
        Settle();
        // The first paste lands exactly on the original and the later ones 10 and 20 pixels on, so
        // the third is at 30, 30, 70, 50.
        const int step = paste * 10;
        EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{10 + step, 10 + step, 50 + step, 30 + step})) << paste;
    }
    // Two links from the project and three pastes.
    EXPECT_EQ(m_frame->GetObjectCount(), 5);
    // A new copy starts at its own place again.
    Window().Dispatcher().Dispatch(cmd::kCopy);
    Window().Dispatcher().Dispatch(cmd::kPaste);
    Settle();
    // What was copied this time is the selected last paste, at 30, 30. Its first paste lands right
    // on it; had the offset gone on counting, it would lie further along.
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{30, 30, 70, 50}));
}

}  // namespace
