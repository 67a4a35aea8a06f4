// Frames in the designer: naming and numbering, New Frame and Remove
// Frame, the tree's selection and the workspace's active frame, and the
// editor windows' placement and size.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "model/DocumentFormat.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/undo/UndoStack.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QTest>
#include <QToolBar>

using namespace designer;

namespace {

// Runs the designer on small projects and acts on it through commands, tree rows, mouse and keys,
// then compares the places that have to agree: the tree's list of frames, the workspace's active
// frame, the frames' editor windows and the change count. Activation and other follow-up work
// arrive as events, so Settle() mostly stands between an action and its checks, and the answers to
// message boxes are queued beforehand. Frames are looked up by their row, counted from 0 without
// the root. A reference got this way must not be used once its frame is removed.
CConsoleFrame& FrameAt(CMainFrame& window, std::size_t i)
{
    return *window.Tree().Frames().at(i);
}

TEST_F(DesignerTest, NewFramesTakeTheFirstFreeNameLetterCaseAside)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "A");
    project.AddFrame("frame 2", 9, "B");
    project.AddFrame("Frame 4", 5, "C");
    Start(project.Write());
    // "frame 2" takes up Frame 2, so 3 is the first free name. The number goes with the name, one
    // above its digit, and is not the lowest free one: 3 is unused here, yet Frame 3 gets 4.
    EXPECT_EQ(Window().Tree().NextFrameName(), (std::pair<std::string, std::int32_t>{"Frame 3", 4}));
    Window().Dispatcher().Dispatch(cmd::kNewFrame);
    Settle();
    // With the gap filled, 1 to 4 are taken and the next is Frame 5 with the number 6.
    EXPECT_EQ(Window().Tree().NextFrameName(), (std::pair<std::string, std::int32_t>{"Frame 5", 6}));
    EXPECT_EQ(App().ChangeCount(), 1) << "New Frame counts a change";
    // The new frame is the last row, after the three loaded ones, though its name lies between
    // theirs.
    CConsoleFrame& made = FrameAt(Window(), 3);
    EXPECT_EQ(made.m_strName, "Frame 3");
    EXPECT_EQ(made.m_nNumber, 4);
    EXPECT_EQ(Window().Tree().SelectedFrame(), &made);
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &made);
}

TEST_F(DesignerTest, ANewFrameTakesTheProjectDefaults)
{
    Start();
    // Changed in the running designer, so the command has to read the settings when it makes the
    // frame.
    ConsoleSettings& s = App().Settings();
    s.m_strDefaultTitle = "Welcome";
    s.m_nDefaultWidth = 320;
    s.m_nDefaultHeight = 180;
    s.m_crDefaultBg = RGB(0x66, 0xCC, 0x99);
    Window().Dispatcher().Dispatch(cmd::kNewFrame);
    // No Settle() before this: the frame is in the tree, and its editor open, when the command
    // returns.
    CConsoleFrame& made = FrameAt(Window(), 1);
    EXPECT_EQ(made.m_strTitle, "Welcome");
    EXPECT_EQ(made.Background().GetColor(), RGB(0x66, 0xCC, 0x99));
    // The frame gets a copy of the default colour and is still set to use the default background.
    EXPECT_TRUE(made.Background().m_bUseDefault);
    CFrameEditView* view = CDesignerFrame::Of(made).View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(320, 180));
    // Cascaded a caption's height right of and below the first editor.
    CFrameEditWindow* window = CDesignerFrame::Of(made).Window();
    const CFrameEditWindow* first = CDesignerFrame::Of(FrameAt(Window(), 0)).Window();
    // Asked of the style, as the caption's height differs from one style to another.
    const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    EXPECT_EQ(window->pos(), first->pos() + QPoint(step, step));
    EXPECT_EQ(CDesignerFrame::Of(made).m_rectWnd.left, window->x());
    // The editor shows the frame's colour.
    EXPECT_EQ(view->Render().pixel(100, 100) & 0xFFFFFF, 0x66CC99u);
}

TEST_F(DesignerTest, RemoveFrameAsksAndLeavesNoActiveFrame)
{
    Start();
    CConsoleFrame& first = FrameAt(Window(), 0);
    ASSERT_EQ(Window().Workspace().ActiveFrame(), &first);
    // A No must leave the frame in place and the change count at 0.
    m_boxes.Answer(MessageAnswer::No);
    Window().Dispatcher().Dispatch(cmd::kRemoveFrame);
    Settle();
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "Warning: This command cannot be undone. Delete frame Frame 1:DEFAULT TITLE?");
    EXPECT_EQ(Window().Tree().Frames().size(), 1u);
    EXPECT_EQ(App().ChangeCount(), 0);

    m_boxes.Answer(MessageAnswer::Yes);
    Window().Dispatcher().Dispatch(cmd::kRemoveFrame);
    Settle();
    EXPECT_TRUE(Window().Tree().Frames().empty()) << "the first frame can go";
    // After the Yes, "first" refers to a removed frame and is not touched again.
    EXPECT_EQ(Window().Workspace().ActiveFrame(), nullptr);
    // Removing counts as a change although it cannot be undone; only the confirmed removal is
    // counted.
    EXPECT_EQ(App().ChangeCount(), 1);
    EXPECT_TRUE(Window().Workspace().subWindowList().isEmpty()) << "its editor went with it";
    EXPECT_FALSE(Window().Dispatcher().State(cmd::kRemoveFrame).enabled) << "only the root is left";
    // The next new frame is Frame 1 again, number 2.
    Window().Dispatcher().Dispatch(cmd::kNewFrame);
    EXPECT_EQ(FrameAt(Window(), 0).m_strName, "Frame 1");
    EXPECT_EQ(FrameAt(Window(), 0).m_nNumber, 2);
}

TEST_F(DesignerTest, TheFramesAreTheRowsInOrderThroughOpenRemoveAndNew)
{
    // Read row by row, as saving, building and the property sheets read them.
    const auto names = [this] {
        std::vector<std::string> out;
        for (CConsoleFrame* frame : Window().Tree().Frames())
            out.push_back(frame->m_strName);
        return out;
    };
    CProjectFixture project;
    std::vector<std::string> expected;
    // Frame i is row i - 1 and has the number i + 1, so a row shown out of order gives a wrong
    // name at that place.
    for (int i = 1; i <= 400; ++i) {
        expected.push_back("Frame " + std::to_string(i));
        project.AddFrame(expected.back(), i + 1, "T");
    }
    Start(project.Write());
    EXPECT_EQ(names(), expected);

    // A row in the middle goes, with its frame.
    Window().Tree().setCurrentItem(Window().Tree().topLevelItem(0)->child(199));
    Settle();
    m_boxes.Answer(MessageAnswer::Yes);
    Window().Tree().RemoveSelectedFrame();
    Settle();
    // Rows count from 0, so child(199) was "Frame 200" and the same index goes from the expected
    // names.
    expected.erase(expected.begin() + 199);
    EXPECT_EQ(names(), expected);

    // A new frame is the last row.
    Window().Dispatcher().Dispatch(cmd::kNewFrame);
    Settle();
    // The removed frame's name is the first free one again, but it comes back at the end and not
    // in its old row.
    expected.push_back("Frame 200");
    EXPECT_EQ(names(), expected);

    // Another project keeps the rows there were: each shows its new frame.
    CProjectFixture smaller;
    smaller.AddFrame("Only", 2, "O");
    smaller.AddFrame("Last", 3, "L");
    m_boxes.Answer(MessageAnswer::No);  // the changes are not saved
    // The removal and the new frame are unsaved changes, so opening asks first; the No queued
    // above lets it go on.
    ASSERT_TRUE(Window().Files().OpenDocumentFile(smaller.Write("smaller.omd")));
    Settle();
    // Of the 400 rows only two have a frame now, and the others must not turn up in the list.
    EXPECT_EQ(names(), (std::vector<std::string>{"Only", "Last"}));
}

TEST_F(DesignerTest, AnEventForARemovedFrameTouchesNothing)
{
    Start();
    Window().Dispatcher().Dispatch(cmd::kNewFrame);
    Settle();
    CConsoleFrame& second = FrameAt(Window(), 1);
    // Copied out while the frame exists. The event carries this number and no pointer, so a late
    // event can be looked up and found to have no frame.
    const auto serial = CDesignerFrame::Of(second).Serial();
    // Activation is posted, then the frame goes before it arrives.
    QCoreApplication::postEvent(&Window().Workspace(), new CDesignerEvent(kActivateFrameEvent, std::int64_t(serial)));
    // No Settle() before this, which would deliver the event while the frame is still there.
    m_boxes.Answer(MessageAnswer::Yes);
    // New Frame selected the second frame, so that is the one removed.
    Window().Tree().RemoveSelectedFrame();
    Settle();
    EXPECT_EQ(Window().Tree().FindFrame(serial), nullptr);
    // The late event must not make anything active, and the remaining first frame does not step in
    // either.
    EXPECT_EQ(Window().Workspace().ActiveFrame(), nullptr);
}

TEST_F(DesignerTest, PickingAFrameInTheTreeShowsAndActivatesIt)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "A");
    project.AddFrame("Frame 2", 3, "B");
    Start(project.Write());
    CConsoleFrame& second = FrameAt(Window(), 1);
    EXPECT_EQ(CDesignerFrame::Of(second).View(), nullptr) << "not shown before it is picked";
    // Only one editor open: closing it leaves none to become active.
    CDesignerFrame::Of(FrameAt(Window(), 0)).Window()->close();
    Settle();
    QTreeWidgetItem* item = Window().Tree().topLevelItem(0)->child(1);
    // Changing the current row is enough to open the editor; no click is needed.
    Window().Tree().setCurrentItem(item);
    Settle();
    ASSERT_NE(CDesignerFrame::Of(second).View(), nullptr);
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &second);

    // Its window closed: no active frame, the view's commands disabled.
    CDesignerFrame::Of(second).Window()->close();
    // Closing is followed through here, so that the view is gone and the workspace knows of it
    // before the checks.
    Settle();
    EXPECT_EQ(CDesignerFrame::Of(second).View(), nullptr);
    EXPECT_EQ(Window().Workspace().ActiveFrame(), nullptr);
    for (int id : {cmd::kProperties, cmd::kSelectAll, cmd::kUndo, cmd::kAlignLeft})
        EXPECT_FALSE(Window().Dispatcher().State(id).enabled) << id;

    // A click on the still selected item opens it again, centred again.
    const QRect rect = Window().Tree().visualItemRect(item);
    // A real press is needed: the item is still the current one, so setCurrentItem() would change
    // nothing and signal nothing.
    QMouseEvent press(QEvent::MouseButtonPress, rect.center(), Window().Tree().viewport()->mapToGlobal(rect.center()),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Window().Tree().viewport(), &press);
    Settle();
    ASSERT_NE(CDesignerFrame::Of(second).View(), nullptr);
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &second);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kProperties).enabled);
}

// A click on a frame's item shows the frame and leaves the keys with the
// tree: Delete and Backspace there are Remove Frame, asked first, and the
// frame's selected objects stay as they are.
TEST_F(DesignerTest, DeleteInTheTreeAfterAClickOnAFrameAsksToRemoveTheFrame)
{
    CProjectFixture project;
    CConsoleFrame& saved = project.AddFrame("Frame 1", 2, "A");
    project.AddText(saved, {20, 20}, "kept");
    project.AddFrame("Frame 2", 3, "B");
    Start(project.Write());
    // QApplication::focusWidget() is null unless a window of the program is active, and the keys
    // below are sent to it.
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    // Looked up in the running designer; "saved" belongs to the fixture's project.
    CConsoleFrame& first = FrameAt(Window(), 0);
    CFramesTree& tree = Window().Tree();
    QTreeWidgetItem* item = tree.topLevelItem(0)->child(0);
    const auto clickItem = [&] {
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, tree.visualItemRect(item).center());
        Settle();
    };
    // The frame's objects are selected, as a Delete in its editor would
    // take them.
    clickItem();
    ASSERT_EQ(Window().Workspace().ActiveFrame(), &first);
    // The command goes to the active frame, which the click on its item has just made the first
    // one.
    Window().Dispatcher().Dispatch(cmd::kSelectAll);
    ASSERT_EQ(CDesignerFrame::Of(first).View()->SelectedCount(), 1);

    const std::string question = "Warning: This command cannot be undone. Delete frame Frame 1:A?";
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // The boxes add up over the passes, so each pass counts from here: 0 for Delete, 1 for
        // Backspace.
        const std::size_t asked = m_boxes.ShownBoxes().size();
        clickItem();
        EXPECT_EQ(QApplication::focusWidget(), &tree) << "the keys stay with the tree";
        EXPECT_EQ(Window().Workspace().ActiveFrame(), &first);
        EXPECT_NE(CDesignerFrame::Of(first).View(), nullptr) << "the frame is shown";
        m_boxes.Answer(MessageAnswer::No);
        // Sent to whatever has the focus, as a real key would be. Sent straight to the tree, it
        // would not show that the click had left the keys elsewhere.
        QTest::keyClick(QApplication::focusWidget(), key);
        Settle();
        ASSERT_EQ(m_boxes.ShownBoxes().size(), asked + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, question);
        EXPECT_EQ(Window().Tree().Frames().size(), 2u);
        ASSERT_NE(first.GetFirstObject(), nullptr) << "the frame's object stays";
        // Still selected and with nothing to undo: the key reached neither the editor's delete nor
        // its undo history.
        EXPECT_TRUE(first.GetFirstObject()->IsHighlighted());
        EXPECT_FALSE(CDesignerFrame::Of(first).History().CanUndo());
        EXPECT_EQ(App().ChangeCount(), 0);
    }

    clickItem();
    m_boxes.Answer(MessageAnswer::Yes);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    Settle();
    // The two refused questions of the loop and this one. "first" and "item" belong to the removed
    // frame from here on.
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 3u);
    ASSERT_EQ(Window().Tree().Frames().size(), 1u);
    EXPECT_EQ(Window().Tree().Frames()[0]->m_strName, "Frame 2");
    EXPECT_EQ(App().ChangeCount(), 1);
}

// The tree's selection is the frame that commands go to: after a click in
// another frame's editor, and after the bars were laid out anew.
TEST_F(DesignerTest, TheTreeShowsTheActiveFrame)
{
    CProjectFixture project;
    CConsoleFrame& saved = project.AddFrame("Frame 1", 2, "A");
    project.AddText(saved, {20, 20}, "one");
    project.AddFrame("Frame 2", 3, "B", 120, 80);
    Start(project.Write());
    Window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    CConsoleFrame& first = FrameAt(Window(), 0);
    CConsoleFrame& second = FrameAt(Window(), 1);
    CFramesTree& tree = Window().Tree();
    const auto clickItem = [&](int row) {
        const QRect rect = tree.visualItemRect(tree.topLevelItem(0)->child(row));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
        Settle();
    };
    // The second frame is made active first, so that the click below really has to change it.
    clickItem(1);
    ASSERT_EQ(Window().Workspace().ActiveFrame(), &second);

    // A click in the first frame's editor.
    CFrameEditView* view = CDesignerFrame::Of(first).View();
    ASSERT_NE(view, nullptr);
    // View coordinates: (5, 5) lies left of and above the text at (20, 20), so the click activates
    // the editor without hitting the text.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, {5, 5});
    Settle();
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &first);
    EXPECT_EQ(tree.SelectedFrame(), &first);
    EXPECT_EQ(QApplication::focusWidget(), view) << "the clicked editor keeps the keys";
    EXPECT_EQ(Window().Workspace().activeSubWindow(), CDesignerFrame::Of(first).Window());
    Window().Dispatcher().Dispatch(cmd::kSelectAll);
    // Only the first frame has an object, so a count of 1 in its view shows which frame got the
    // command.
    EXPECT_EQ(view->SelectedCount(), 1) << "the command went to the clicked frame";

    // The layout tools to a second row and back, with the second frame
    // picked in the tree.
    clickItem(1);
    ASSERT_EQ(Window().Workspace().ActiveFrame(), &second);
    QToolBar* bar = Window().Bar(142);
    // Adding the bar again after a break moves it to a row of its own, and removing the break
    // brings it back. Both lay the main window out anew, which must not hand the activation to the
    // other editor.
    Window().addToolBarBreak(Qt::TopToolBarArea);
    Window().addToolBar(Qt::TopToolBarArea, bar);
    Settle();
    Window().removeToolBarBreak(bar);
    Settle();
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &second);
    EXPECT_EQ(tree.SelectedFrame(), &second);
    // The workspace's own window has to agree too, not just the frame recorded as active.
    EXPECT_EQ(Window().Workspace().activeSubWindow(), CDesignerFrame::Of(second).Window());
}

TEST_F(DesignerTest, ResizingAnEditorResizesItsFrameAndCountsAChange)
{
    Start();
    CConsoleFrame& frame = FrameAt(Window(), 0);
    CDesignerFrame& part = CDesignerFrame::Of(frame);
    EXPECT_EQ(App().ChangeCount(), 0) << "opening the editor is no change";
    // The border stays as it is, so the view grows by the same 30 by 20: from 400 by 400 to 430 by
    // 420.
    part.Window()->resize(part.Window()->size() + QSize(30, 20));
    Settle();
    EXPECT_EQ(frame.m_nWidth, 430);
    EXPECT_EQ(frame.m_nHeight, 420);
    // The recorded rectangle is that of the whole window, border included, while the frame's size
    // is that of the view.
    EXPECT_EQ(part.m_rectWnd.Width(), part.Window()->width());
    EXPECT_EQ(App().ChangeCount(), 1);
    // A move changes the recorded position and has to leave the width alone.
    part.Window()->move(7, 9);
    Settle();
    EXPECT_EQ(part.m_rectWnd.left, 7);
    EXPECT_EQ(part.m_rectWnd.top, 9);
    EXPECT_EQ(part.m_rectWnd.Width(), part.Window()->width());
}

TEST_F(DesignerTest, ShowHighlightedAndShadeLinksToggleForEveryEditor)
{
    CProjectFixture project;
    CConsoleFrame& frame = project.AddFrame("Frame 1", 2, "A", 100, 100);
    // The link reaches from 10 to 90, so the pixel at (50, 50) is well inside it and off the
    // outline.
    project.AddLink(frame, {10, 10, 90, 90}, kQuit);
    Start(project.Write());
    CFrameEditView* view = CDesignerFrame::Of(FrameAt(Window(), 0)).View();
    ASSERT_NE(view, nullptr);
    const QImage plain = view->Render();
    EXPECT_EQ(plain.pixel(50, 50) & 0xFFFFFF, 0xFFFFFFu) << "a link shows only its outline";
    Window().Dispatcher().Dispatch(cmd::kShadeLinks);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kShadeLinks).checked);
    EXPECT_NE(view->Render(), plain) << "hatched inside";
    Window().Dispatcher().Dispatch(cmd::kShadeLinks);
    // The second toggle must give back the same picture to the pixel, with no hatching left over.
    EXPECT_EQ(view->Render(), plain);
    Window().Dispatcher().Dispatch(cmd::kShowHighlighted);
    // The switch is held by the application and not by a view, so it is the same for all editors.
    EXPECT_TRUE(App().m_bShowHighlighted);
}

TEST_F(DesignerTest, SelectAllMarksEveryObject)
{
    CProjectFixture project;
    CConsoleFrame& frame = project.AddFrame("Frame 1", 2, "A", 200, 100);
    project.AddLink(frame, {10, 10, 40, 40}, kQuit);
    project.AddText(frame, {60, 10}, "text");
    Start(project.Write());
    CFrameEditView* view = CDesignerFrame::Of(FrameAt(Window(), 0)).View();
    const QImage before = view->Render();
    Window().Dispatcher().Dispatch(cmd::kSelectAll);
    // The link and the text: objects of different kinds count alike.
    EXPECT_EQ(view->SelectedCount(), 2);
    EXPECT_NE(view->Render(), before) << "selection marks";
}

// The tree keeps each row's laid-out text; its rows must look exactly as
// the style paints them: plain, selected, with and without the focus, and
// too narrow for a text, which the style then elides.
TEST_F(DesignerTest, TheFramesTreePaintsItsRowsAsTheStyleDoes)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "Welcome");
    project.AddFrame("Frame 2", 3, "A title long enough to be cut short in a narrow tree");
    project.AddFrame("Frame 3", 4, "");
    Start(project.Write());
    CFramesTree& tree = Window().Tree();
    // The tree's own delegate, kept to be put back. A view does not take ownership of a delegate,
    // so "styled" can live on the stack.
    QAbstractItemDelegate* kept = tree.itemDelegate();
    QStyledItemDelegate styled;
    struct Case {
        int width;
        int selected;  // the frame's index
        bool focused;
    };
    // At 240 the short titles have room; at 90 the long one is cut. Across the cases each of the
    // three frames is selected at least once, the one with the empty title too.
    for (const Case c : {Case{240, 0, false}, Case{240, 1, true}, Case{240, 2, false}, Case{90, 1, false},
                         Case{90, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", frame " << c.selected << ", focus " << c.focused);
        tree.setCurrentItem(tree.topLevelItem(0)->child(c.selected));
        tree.setFixedWidth(c.width);
        if (c.focused)
            tree.setFocus(Qt::OtherFocusReason);
        else
            Window().Workspace().setFocus(Qt::OtherFocusReason);
        // Both pictures must show the same state, so the new width, the selection and the focus
        // have to take effect before the first one.
        Settle();
        const QImage own = tree.viewport()->grab().toImage();
        tree.setItemDelegate(&styled);
        const QImage style = tree.viewport()->grab().toImage();
        // Put back before the ASSERT below, which leaves the function when it fails: the tree
        // would then keep pointing to a delegate that is gone.
        tree.setItemDelegate(kept);
        // Two null images compare equal, so a failed grab would otherwise pass as a match.
        ASSERT_FALSE(own.isNull());
        EXPECT_EQ(own, style);
    }
}

}  // namespace

// The project sheet allows a default size of 0, and the editor window can
// be dragged as small as it goes: the frame made either way still has at
// least one pixel each way, so that the project saved opens again.
TEST_F(DesignerTest, NoFrameIsMadeWithoutPixels)
{
    Start();
    struct Case { std::int32_t width, height; };
    // A zero in one direction only must not touch the other: 0 by 300 becomes at least 1 wide and
    // stays 300 high.
    for (const Case c : {Case{0, 0}, Case{0, 300}, Case{300, 0}}) {
        ConsoleSettings& s = App().Settings();
        s.m_nDefaultWidth = c.width;
        s.m_nDefaultHeight = c.height;
        CConsoleFrame& made = *Window().Workspace().NewFrame(true);
        Settle();
        EXPECT_GE(made.m_nWidth, 1) << c.width << " x " << c.height;
        EXPECT_GE(made.m_nHeight, 1) << c.width << " x " << c.height;
        if (c.width > 0) {
            EXPECT_EQ(made.m_nWidth, c.width);
        }
        if (c.height > 0) {
            EXPECT_EQ(made.m_nHeight, c.height);
        }
    }
    CConsoleFrame& dragged = FrameAt(Window(), 0);
    // Qt does not go below the window's minimum size, and the view gets what the border and
    // caption leave, which may be next to nothing.
    CDesignerFrame::Of(dragged).Window()->resize(1, 1);
    Settle();
    EXPECT_GE(dragged.m_nWidth, 1);
    EXPECT_GE(dragged.m_nHeight, 1);
    // Holds the dragged frame and the three made above. A refusal to read them would come as an
    // exception, so one frame without pixels is enough to fail here.
    const auto bytes = CDocumentFormat::Serialize(App().Settings(), Window().Tree().Frames());
    EXPECT_NO_THROW(CDocumentFormat::Parse(bytes, App().Resolver()));
}
