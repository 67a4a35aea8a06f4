// Check Console in the designer: the dock's rows, a double click that
// shows a problem's object in its frame, and Build Console's question
// when the check finds errors.

#include "tests/designer/BuildFixture.h"

#include "model/LinkObject.h"
#include "resources/StringTables.h"
#include "designer/build/ConsoleCheckBar.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// Drives the designer's window mostly through its command dispatcher and reads the outcome from
// the dock's list, the workspace, the frames tree and the scripted message boxes. Problems are
// planted first, partly in the project before it is started and partly in the running window's
// link; then a check or a build runs, and its rows and questions are compared as exact text. Two
// parameterised classes build on the same helpers: one double-clicks each kind of row, the other
// gives each answer to the build question.
class ConsoleCheckDockTest : public BuildTest {
protected:
    // The project with three problems: its startup sound and its link's
    // mouse-over sound are gone (errors), and a frame "Lost" (7), first
    // in the list, is reached by no link (a warning).
    void StartWithProblems()
    {
        m_strStartup = m_builds.File("start-gone.wav");
        m_project.AddFrame("Lost", 7, "Lost");
        // Starts the console at "Frame 1", which has number 2, so that "Lost" is the unreached
        // frame although it comes first in the list.
        m_project.Settings().m_nFirstFrame = 2;
        StartWithProject();
        // Has to come after StartWithProject, because Link() looks the link up in the window's
        // tree.
        Link().m_strOverSound = OverGone();
    }

    std::string OverGone() const { return m_builds.File("over-gone.wav"); }

    // Returns the first frame of that name. A miss is recorded as a failure but does not stop the
    // test; as a reference must be returned, the first frame stands in, so the list must not be
    // empty.
    CConsoleFrame& Frame(const char* name)
    {
        for (CConsoleFrame* frame : Window().Tree().Frames())
            if (frame->m_strName == name)
                return *frame;
        ADD_FAILURE() << "no frame " << name;
        return *Window().Tree().Frames().front();
    }

    CLinkObject& Link() { return *Frame("Frame 1").Links().front(); }

    // Keeps the order of the list, so comparing the result also checks that errors come before
    // warnings.
    QStringList Rows()
    {
        QStringList rows;
        QListWidget* list = Window().CheckBar().List();
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }

    // A double click on the row as the mouse makes it: the first click
    // presses the row, the second is the double click.
    static void DoubleClick(QListWidget& list, int row)
    {
        // visualItemRect() is in the viewport's coordinates, so the clicks go to the viewport and
        // not to the list. A row scrolled out of sight would give a point outside it, which is why
        // the pick test scrolls first.
        const QPoint at = list.visualItemRect(list.item(row)).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    }

    // Runs Build Console with the command, cancelling the dialog if it
    // shows; whether it showed.
    bool BuildAndCancel(const std::function<void()>& command)
    {
        bool shown = false;
        QTimer timer;
        // The command blocks while the dialog is open, but the dialog's own event loop still runs
        // the timer, so the dialog is closed from in here. The timer repeats because the dialog
        // may open later than the first tick. Any other modal widget fails the cast and is left
        // alone.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = dynamic_cast<CBuildDlg*>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->reject();
            }
        });
        timer.start(10);
        // If no dialog opens, shown stays false. The timer is a local, so it and its connection
        // end with this call, before the captured variables could be used too late.
        command();
        return shown;
    }
};

TEST_F(ConsoleCheckDockTest, CheckConsoleListsEveryProblemErrorsFirst)
{
    StartWithProblems();
    EXPECT_FALSE(Window().CheckBar().isVisible()) << "the dock shows only once a check ran";
    Window().Dispatcher().Dispatch(cmd::kCheckConsole);
    EXPECT_TRUE(Window().CheckBar().isVisible());
    const QString startup = QString::fromStdString(m_strStartup), over = QString::fromStdString(OverGone());
    // "Lost" comes first in the project but last here, since the errors are listed before the
    // warning.
    EXPECT_EQ(Rows(), (QStringList{"error: startup sound \"" + startup + "\": " + startup + " is missing.",
                                   "error: frame \"Frame 1\" (2), link 2 \"" + over + "\": " + over + " is missing.",
                                   "warning: frame \"Lost\" (7): No link reaches this frame from the first frame."}));
    EXPECT_TRUE(m_boxes.ShownBoxes().empty()) << "a check asks nothing";

    // A second check lists the project as it is now.
    Link().m_strOverSound = m_strOver;
    Window().Dispatcher().Dispatch(cmd::kCheckConsole);
    // Only the link's error has gone: the startup sound and the unreached frame remain.
    EXPECT_EQ(Rows().size(), 2);
}

struct PickCase {
    const char* name;
    // Counted from 0 in the dock's order for StartWithProblems: 0 the startup sound, 1 the link, 2
    // the frame "Lost".
    int row;
    const char* frame;  // the frame shown and active afterwards; null: none is made so
    int selected;       // the object then the only one selected, -1 for none
};

void PrintTo(const PickCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConsoleCheckPickTest : public ConsoleCheckDockTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(ConsoleCheckPickTest, ADoubleClickShowsTheObjectSelectedInItsFrame)
{
    const PickCase& c = GetParam();
    StartWithProblems();
    // Makes a frame other than the expected one active first, so that only the double click can
    // account for the change. The null test must come before the comparison, because a std::string
    // cannot be made from a null pointer.
    CConsoleFrame& other = Frame(c.frame && std::string(c.frame) == "Lost" ? "Frame 1" : "Lost");
    CDesignerFrame::Of(other).Show();
    Window().Workspace().SetActiveFrame(&other);
    Settle();
    Window().Dispatcher().Dispatch(cmd::kCheckConsole);
    QListWidget* list = Window().CheckBar().List();
    // item() gives null for a row that is not there, so a list that is too short must stop the
    // test here.
    ASSERT_LT(c.row, list->count());
    QListWidgetItem* item = list->item(c.row);
    list->scrollToItem(item);
    Settle();
    DoubleClick(*list, c.row);
    Settle();
    if (!c.frame) {
        // The startup sound belongs to the console and not to a frame, so the double click must
        // leave the active frame as it was.
        EXPECT_EQ(Window().Workspace().ActiveFrame(), &other) << "nothing to show";
        return;
    }
    CConsoleFrame& frame = Frame(c.frame);
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &frame);
    EXPECT_EQ(Window().Tree().SelectedFrame(), &frame);
    CFrameEditView* view = CDesignerFrame::Of(frame).View();
    ASSERT_NE(view, nullptr) << "the frame's editor is open";
    // Stays empty for -1: the frame is then shown with nothing selected. Otherwise the selection
    // must be exactly the one object.
    std::vector<CScreenObject*> expected;
    if (c.selected >= 0) {
        expected.push_back(frame.Objects()[c.selected]);
    }
    EXPECT_EQ(view->GetSelection(), expected);
}

// The rows number objects from 1 and Objects() from 0, so the row that says "link 2" expects the
// object at index 1.
INSTANTIATE_TEST_SUITE_P(Rows, ConsoleCheckPickTest,
                         ::testing::Values(PickCase{"TheLinkOfAMissingSound", 1, "Frame 1", 1},
                                           PickCase{"AFrameNoLinkReaches", 2, "Lost", -1},
                                           PickCase{"TheConsolesOwnSound", 0, nullptr, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleCheckDockTest, ARowOfAFrameRemovedSinceShowsNothing)
{
    StartWithProblems();
    Window().Dispatcher().Dispatch(cmd::kCheckConsole);
    // Serials, not addresses: a new frame may be made where a gone one was.
    const std::uint64_t active = CDesignerFrame::Of(*Window().Workspace().ActiveFrame()).Serial();
    // The project is replaced: the rows' frames are gone.
    Window().Dispatcher().Dispatch(cmd::kNew);
    Settle();
    CConsoleFrame* fresh = Window().Workspace().ActiveFrame();
    ASSERT_NE(fresh, nullptr);
    // Shows that the project really was replaced, without touching the old frame, which no longer
    // exists.
    EXPECT_NE(CDesignerFrame::Of(*fresh).Serial(), active);
    QListWidget* list = Window().CheckBar().List();
    // The new project does not clear the dock, so rows of the old one can still be clicked. Row 1
    // names the link in the old "Frame 1".
    ASSERT_EQ(list->count(), 3);
    DoubleClick(*list, 1);
    Settle();
    EXPECT_EQ(Window().Workspace().ActiveFrame(), fresh);
}

struct QuestionCase {
    const char* name;
    MessageAnswer answer;
    // Whether the answer lets the build go on; it also decides how many boxes are expected.
    bool builds;
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

class BuildQuestionTest : public ConsoleCheckDockTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(BuildQuestionTest, ErrorsAskWhetherToBuildAnywayNoByDefault)
{
    const QuestionCase& c = GetParam();
    InstallRuntime();
    StartWithProject();
    Link().m_strOverSound = OverGone();
    // The answers are lined up before the command runs, because the boxes come up while it is
    // still running. Yes needs a second one, for the box about the sound.
    m_boxes.Answer(c.answer);
    if (c.builds) {
        // What the build itself then says of the sound: it stops there.
        m_boxes.Answer(MessageAnswer::Ok);
        BuildInto(BuildsFolder(), "Disc1");
    } else {
        // Goes through BuildAndCancel so that a dialog opened by mistake is closed and reported
        // rather than left waiting for input.
        EXPECT_FALSE(BuildAndCancel([this] { m_commands->Build(&Window()); })) << "No opens no dialog";
    }
    // Must hold before the first box is read below.
    ASSERT_GE(m_boxes.ShownBoxes().size(), 1u);
    const auto& question = m_boxes.ShownBoxes()[0];
    EXPECT_EQ(question.buttons, MessageButtons::YesNoDefaultNo);
    const std::string over = OverGone();
    // The question quotes the error in the same words as the dock's row.
    EXPECT_EQ(question.text, DesignerStrings().Format(
                                 strings::designer::kConsoleHasErrorsQuestion,
                                 {"error: frame \"Frame 1\" (2), link 2 \"" + over + "\": " + over + " is missing."}));
    if (c.builds) {
        ASSERT_EQ(m_boxes.ShownBoxes().size(), 2u);
        // rfind with position 0 can match only at the very start, so this checks how the text
        // begins and leaves open what follows.
        EXPECT_EQ(m_boxes.ShownBoxes()[1].text.rfind(
                      DesignerStrings().Format(strings::designer::kCannotReadSoundFile, {over}), 0),
                  0u)
            << "the build ran, and its archive refused the missing sound";
    } else {
        EXPECT_EQ(m_boxes.ShownBoxes().size(), 1u);
    }
    EXPECT_FALSE(fs::exists(BuildsFolder() + "Disc1/Ombrix.dat")) << "a failed build puts nothing in place";
}

INSTANTIATE_TEST_SUITE_P(Answers, BuildQuestionTest,
                         ::testing::Values(QuestionCase{"NoBuildsNothing", MessageAnswer::No, false},
                                           QuestionCase{"YesBuilds", MessageAnswer::Yes, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleCheckDockTest, WarningsAloneShowInTheDockAndBuildAsksNothing)
{
    m_project.AddFrame("Lost", 7, "Lost");
    m_project.Settings().m_nFirstFrame = 2;
    StartWithProject();
    // True means that the build dialog opened and was then cancelled: a warning does not hold the
    // build up.
    EXPECT_TRUE(BuildAndCancel([this] { Window().Dispatcher().Dispatch(cmd::kBuildConsole); }));
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    // No check was asked for here, so it was Build Console that ran one and showed the dock.
    EXPECT_TRUE(Window().CheckBar().isVisible());
    EXPECT_EQ(Rows(), QStringList{"warning: frame \"Lost\" (7): No link reaches this frame from the first frame."});
}

}  // namespace
