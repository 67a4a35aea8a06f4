// Where editor windows open (the cascade) and the editors shown as tabs
// and back, the choice kept for the next start.

#include "tests/designer/EditorFixture.h"

#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/WindowCascade.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerSettings.h"

#include <QMdiSubWindow>
#include <QSettings>
#include <QStyle>

namespace {

// The outer sizes of windows opened one after the other, and the corner expected for each, in the
// same order.
struct CascadeCase {
    const char* name;
    std::vector<QSize> windows;
    std::vector<QPoint> placed;
};

class CascadeTest : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(CascadeTest, PlacesEachWindowAStepFromTheLast)
{
    // One cascade serves the whole row, because each place depends on the one given before it.
    CWindowCascade cascade;
    std::vector<QPoint> placed;
    for (const QSize& outer : GetParam().windows)
        placed.push_back(cascade.Place(outer, {1000, 600}, 20));
    EXPECT_EQ(placed, GetParam().placed);
}

// In a room of 1000 x 600 a 400 x 200 window starts at (300, 200), half of what is left over, and
// the next is 20 further each way. A fourth 400 x 500 window would stand at (360, 110) and end at
// 610, below the room, so it goes to (0, 0). At the right, 470 + 520 = 990 still fits and 490 +
// 520 = 1010 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CascadeTest,
    ::testing::Values(
        CascadeCase{"FirstInTheMiddleThenDownAndRight", {{400, 200}, {400, 200}, {300, 300}},
                    {{300, 200}, {320, 220}, {340, 240}}},
        CascadeCase{"ALargerFirstStaysInside", {{1200, 900}, {100, 100}}, {{0, 0}, {20, 20}}},
        CascadeCase{"BackAtTheTopLeftAtTheBottom", {{400, 500}, {400, 500}, {400, 500}, {400, 500}},
                    {{300, 50}, {320, 70}, {340, 90}, {0, 0}}},
        CascadeCase{"BackAtTheTopLeftAtTheRight", {{100, 100}, {520, 100}, {520, 100}}, {{450, 250}, {470, 270}, {0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CascadeRestartTest, AfterARestartTheNextOpensInTheMiddleAgain)
{
    CWindowCascade cascade;
    cascade.Place({400, 200}, {1000, 600}, 20);
    cascade.Place({400, 200}, {1000, 600}, 20);
    // Without the restart the third window would be placed at (340, 240).
    cascade.Restart();
    EXPECT_EQ(cascade.Place({400, 200}, {1000, 600}, 20), QPoint(300, 200));
}

class EditorWindowsTest : public EditorTest {
protected:
    CFrameWorkspace& Workspace() { return Window().Workspace(); }
    void Command(int id) { Window().Dispatcher().Dispatch(id); Settle(); }
};

TEST_F(EditorWindowsTest, NewFramesCascadeFromTheFirstEditor)
{
    StartWith();
    const CFrameEditWindow* first = CDesignerFrame::Of(Frame()).Window();
    // The step is the height of a title bar in the style in use, so it is asked for here rather
    // than written as a number.
    const int step = first->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, first);
    const QSize area = Workspace().viewport()->size();
    // From here the test follows the cascade's rule by itself and compares every new window with
    // it. The first editor's place is taken as it is.
    QPoint expected = first->pos();
    bool wrapped = false;
    for (int i = 0; i < 8; ++i) {
        CConsoleFrame& made = *Workspace().NewFrame(true);
        Settle();
        const CFrameEditWindow* window = CDesignerFrame::Of(made).Window();
        expected += QPoint(step, step);
        // One that would reach out of the workspace starts at the top left.
        if (!QRect(QPoint(0, 0), area).contains(QRect(expected, window->size()))) {
            // Later windows step on from the corner, not from where the wrapped one would have
            // been.
            expected = {0, 0};
            wrapped = true;
        }
        EXPECT_EQ(window->pos(), expected) << i;
        // The place is also kept in the frame's own window rectangle, not just in the Qt window.
        EXPECT_EQ(CDesignerFrame::Of(made).m_rectWnd.left, expected.x());
    }
    // Makes sure that the loop got as far as the wrap; otherwise that rule would go unchecked in
    // silence.
    EXPECT_TRUE(wrapped) << "eight 400 x 400 editors reach the workspace's edge";
}

TEST_F(EditorWindowsTest, TabbedFramesShowsTheEditorsAsTabsAndBackKeepingFramesAndWindows)
{
    StartWith(TwoLinks);
    CConsoleFrame& second = *Workspace().NewFrame(false);
    Settle();
    // Taken before the switch, to show at the end that the window returns to exactly this place
    // and size.
    const QRect firstPlace = CDesignerFrame::Of(Frame()).Window()->geometry();
    ASSERT_FALSE(Window().Dispatcher().State(cmd::kTabbedFrames).checked);
    Command(cmd::kTabbedFrames);
    EXPECT_EQ(Workspace().viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kTabbedFrames).checked);
    EXPECT_TRUE(DesignerSettings().value(QStringLiteral("TabbedFrames")).toBool()) << "kept for the next start";
    // A tab as large as the workspace leaves the frames as they were.
    EXPECT_EQ(Frame().m_nWidth, 300);
    EXPECT_EQ(Frame().m_nHeight, 200);
    // The second frame still has the width a new frame is given, although its editor was stretched
    // to the workspace too.
    EXPECT_EQ(second.m_nWidth, App().Settings().m_nDefaultWidth);
    // The editor in a tab works as in a window.
    m_view->setFocus();
    Settle();
    Press({30, 30});
    Release({30, 30});
    EXPECT_EQ(m_view->Current(), Objects()[0]);
    // The same command switches back, and it must also write the stored choice again.
    Command(cmd::kTabbedFrames);
    EXPECT_EQ(Workspace().viewMode(), QMdiArea::SubWindowView);
    EXPECT_FALSE(DesignerSettings().value(QStringLiteral("TabbedFrames")).toBool());
    EXPECT_EQ(CDesignerFrame::Of(Frame()).Window()->geometry(), firstPlace);
    EXPECT_EQ(Frame().m_nWidth, 300);
    EXPECT_EQ(Frame().m_nHeight, 200);
    // Making the second frame is the one change; neither switch of the view counts as one.
    EXPECT_EQ(App().ChangeCount(), 1) << "only the new frame";
}

TEST_F(EditorWindowsTest, AZoomedTabScrollsItsFrameAndKeepsTheTabsSize)
{
    StartWith(TwoLinks);
    Command(cmd::kTabbedFrames);
    QMdiSubWindow* tab = CDesignerFrame::Of(Frame()).Window();
    const QSize tabSize = tab->size();
    m_view->setFocus();
    Settle();
    // The three steps go from 100 % over 150 and 200 to 300.
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Equal, Qt::ControlModifier);
    EXPECT_EQ(m_view->Zoom().Percent(), 300);
    // The view takes the magnified size, 300 x 200 times three, inside a tab that does not grow
    // with it.
    EXPECT_EQ(m_view->size(), QSize(900, 600));
    EXPECT_EQ(tab->size(), tabSize) << "the tab stays as large as the workspace";
    EXPECT_EQ(Frame().m_nWidth, 300);
    EXPECT_EQ(Frame().m_nHeight, 200);
    Command(cmd::kTabbedFrames);
    // Back in a window of its own while still at 300 %, the frame must not take its size from the
    // magnified view.
    EXPECT_EQ(Frame().m_nWidth, 300);
    EXPECT_EQ(App().ChangeCount(), 0);
}

TEST_F(EditorWindowsTest, TheWorkspaceStartsTabbedWhenTheEditorsWereTabsLastTime)
{
    // Written before StartWith, so that the setting is there when the workspace starts.
    DesignerSettings().setValue(QStringLiteral("TabbedFrames"), true);
    StartWith();
    EXPECT_EQ(Workspace().viewMode(), QMdiArea::TabbedView);
    EXPECT_EQ(Frame().m_nWidth, 300);
    EXPECT_EQ(Frame().m_nHeight, 200);
    // Takes the stored choice away again. The checks above are EXPECTs, so this line is reached
    // even when one of them fails.
    DesignerSettings().remove(QStringLiteral("TabbedFrames"));
}

}  // namespace
