// The project's life in the designer: start-up, title and change count,
// the save question, New, Open, Save, Save As and the recent files.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "resources/StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"

#include <QMdiSubWindow>

#include <algorithm>
#include <filesystem>
#include <tuple>

using namespace designer;

namespace {

// Drives a started designer through its commands and file functions, and checks the title, the
// frames tree, the change count, the recent files and the disk. No user is there to answer, so a
// test queues its replies in m_boxes and m_dialogs before the call that asks, in the order of the
// questions. What was asked is read back afterwards from ShownBoxes and ShownDialogs. Project
// files to open are mostly made with CProjectFixture. The expected titles are built from this
// text, with a "*" added while the change count is above zero.
const std::string kUntitled = "Ombrix Developer - Untitled";

std::string Text(int id)
{
    return DesignerStrings().Text(id);
}

using Kind = CScriptedFileDialogs::Kind;

TEST_F(DesignerTest, StartsWithAnUntitledProjectOfOneFrame)
{
    Start();
    EXPECT_EQ(Title(), kUntitled);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
    ASSERT_EQ(Window().Tree().Frames().size(), 1u);
    CConsoleFrame& frame = *Window().Tree().Frames()[0];
    // A frame's number is one above the number in its name: Frame 1 has 2. The projects written by
    // the tests below keep to the same step, such as Frame 3 with 4.
    EXPECT_EQ(frame.m_nNumber, 2);
    EXPECT_EQ(frame.m_nWidth, 400);
    EXPECT_EQ(frame.m_nHeight, 400);
    EXPECT_EQ(App().ChangeCount(), 0);
    // Its editor is open, exactly the frame's size, and active.
    CFrameEditView* view = CDesignerFrame::Of(frame).View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(400, 400));
    EXPECT_EQ(Window().Workspace().ActiveFrame(), &frame);
}

TEST_F(DesignerTest, StartsWithTheProjectOnTheCommandLine)
{
    CProjectFixture project;
    project.AddFrame("Frame 3", 4, "Welcome");
    project.AddFrame("Frame 7", 8, "Setup");
    const std::string path = project.Write();
    Start(path);
    EXPECT_EQ(Title(), "Ombrix Developer - " + path);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 3:Welcome", "Frame 7:Setup"}))
        << "no Frame 1 is made before the project loads";
    // Opening from the command line enters the project in the recent files, just as Save As does.
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{path});
}

TEST_F(DesignerTest, AProjectOnTheCommandLineThatCannotBeReadGivesANewOne)
{
    const CTempDir dir;
    const std::string path = dir.File("missing.omd");
    // The message comes up during Start itself, so its answer has to be queued before.
    m_boxes.Answer(MessageAnswer::Ok);
    Start(path);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "Failed to open the file: " + path);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
    EXPECT_EQ(Title(), kUntitled);
}

// The caption changes only where the "*" comes or goes.
TEST_F(DesignerTest, TitleFollowsTheChangeCount)
{
    Start();
    struct Step {
        enum { Up, Down, Reset } op;
        int count;
        std::string title;
    };
    // The count may go below zero: it runs 1, 2, 1, 0, -1, 0, 1 and is then reset to 0. The "*"
    // belongs to counts above zero, so neither the step to -1 nor the one back to 0 changes the
    // title.
    const std::vector<Step> steps = {
        {Step::Up, 1, kUntitled + "*"},   {Step::Up, 2, kUntitled + "*"}, {Step::Down, 1, kUntitled + "*"},
        {Step::Down, 0, kUntitled},       {Step::Down, -1, kUntitled},    {Step::Up, 0, kUntitled},
        {Step::Up, 1, kUntitled + "*"},   {Step::Reset, 0, kUntitled},
    };
    for (const Step& step : steps) {
        App().UpdateChangeCount(step.op == Step::Up, step.op == Step::Reset);
        EXPECT_EQ(App().ChangeCount(), step.count);
        EXPECT_EQ(Title(), step.title) << "at count " << step.count;
    }
    // A title set by other means stays until the count crosses 0 and 1.
    App().SetWindowTitle("elsewhere");
    // The reset left the count at 0, so this call crosses to 1 and rebuilds the title, replacing
    // "elsewhere". The next one goes from 1 to 2.
    App().UpdateChangeCount(true);
    App().UpdateChangeCount(true);
    EXPECT_EQ(Title(), kUntitled + "*");
}

TEST_F(DesignerTest, SaveIsEnabledForAnUntitledOrChangedProject)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "A");
    const std::string path = project.Write();
    Start();
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kSave).enabled) << "untitled";
    // The untitled project has no changes at this point, so it is replaced without a question and
    // no answer is queued.
    m_window->Files().OpenDocumentFile(path);
    EXPECT_FALSE(Window().Dispatcher().State(cmd::kSave).enabled) << "named and unchanged";
    App().UpdateChangeCount(true);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kSave).enabled);
    // Takes the count from 1 back to 0. Save then has nothing to write for a project that already
    // has a path.
    App().UpdateChangeCount(false);
    EXPECT_FALSE(Window().Dispatcher().State(cmd::kSave).enabled) << "the change undone";
    EXPECT_FALSE(Window().Dispatcher().Dispatch(cmd::kSave)) << "a disabled command is refused";
}

// One way through the save question. The answers are given in their order, saveFails picks a
// target in a folder that does not exist, and cleared is both the expected result of CloseProject
// and whether the frames are gone afterwards.
struct CloseCase {
    const char* name;
    std::vector<MessageAnswer> answers;
    std::optional<bool> saveDialog;  // answered (true) or cancelled (false); none: not shown
    bool saveFails;
    bool cleared;
    // GoogleTest finds this function through the argument's type and prints the case's name
    // instead of its raw bytes.
    friend void PrintTo(const CloseCase& c, std::ostream* out) { *out << c.name; }
};

class CloseProjectTest : public DesignerTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(CloseProjectTest, AsksBeforeAChangedProjectGoes)
{
    const CloseCase& c = GetParam();
    Start();
    const CTempDir dir;
    // A save fails where the folder does not exist.
    const std::string target = c.saveFails ? dir.File("absent/p.omd") : dir.File("p.omd");
    // The question is asked for a changed project, so a count of 1 comes first.
    App().UpdateChangeCount(true);
    for (MessageAnswer a : c.answers)
        m_boxes.Answer(a);
    // An optional holding false still counts as present. The first condition therefore looks at
    // the value, while the second needs only the presence and stands for a cancelled dialog.
    // Without a value nothing is queued.
    if (c.saveDialog && *c.saveDialog)
        m_dialogs.AnswerSaveFile(target);
    else if (c.saveDialog)
        m_dialogs.Cancel(Kind::SaveFile);

    const bool closed = Window().Files().CloseProject();

    EXPECT_EQ(closed, c.cleared);
    // At least one, not exactly one: where the save fails, a second box reports it.
    ASSERT_GE(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "Save changes to Untitled?");
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNoCancel);
    if (c.cleared) {
        // Closing leaves the bare root and makes no new frame. The frame seen after New is added
        // by that command, not by CloseProject.
        EXPECT_EQ(TreeTexts(), std::vector<std::string>{"Frames"});
    } else {
        EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
        EXPECT_EQ(App().ChangeCount(), 1) << "the project and its changes stay";
    }
    // The file is expected only where the dialog was answered and the folder exists. With "No" the
    // optional is empty, value_or gives false, and the file must be absent.
    EXPECT_EQ(std::filesystem::exists(target), c.saveDialog.value_or(false) && !c.saveFails);
}

// A save that fails or is cancelled after "Yes" has to act like "Cancel": the project stays, since
// closing it would lose the changes. YesSaveFails queues a second answer, the Ok for the failure
// message.
INSTANTIATE_TEST_SUITE_P(
    Answers, CloseProjectTest,
    ::testing::Values(CloseCase{"Yes", {MessageAnswer::Yes}, true, false, true},
                      CloseCase{"No", {MessageAnswer::No}, std::nullopt, false, true},
                      CloseCase{"Cancel", {MessageAnswer::Cancel}, std::nullopt, false, false},
                      CloseCase{"YesSaveFails", {MessageAnswer::Yes, MessageAnswer::Ok}, true, true, false},
                      CloseCase{"YesSaveCancelled", {MessageAnswer::Yes}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerTest, CancelOnTheQuestionOfNewKeepsEverything)
{
    Start();
    // Adds a second frame and takes the count to 1, so that New has something to ask about. The
    // tree then has three rows: the root and two frames.
    Window().Workspace().NewFrame(true);
    m_boxes.Answer(MessageAnswer::Cancel);
    // Dispatch tells that the command was enabled and ran, not that it achieved anything, so a
    // cancelled New still gives true.
    EXPECT_TRUE(Window().Dispatcher().Dispatch(cmd::kNew));
    EXPECT_EQ(TreeTexts().size(), 3u);
    EXPECT_EQ(App().ChangeCount(), 1);
}

TEST_F(DesignerTest, NewGivesOneFrameAndNoChanges)
{
    Start();
    Window().Workspace().NewFrame(true);
    // A value other than the default shows that New resets the settings as well as the frames: 5
    // has to become 0 again.
    App().Settings().m_nFirstFrame = 5;
    m_boxes.Answer(MessageAnswer::No);
    Window().Dispatcher().Dispatch(cmd::kNew);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_EQ(App().Settings().m_nFirstFrame, 0);
    EXPECT_EQ(Title(), kUntitled);
}

TEST_F(DesignerTest, SaveOfAnUntitledProjectAsksForAName)
{
    Start();
    const CTempDir dir;
    App().UpdateChangeCount(true);
    // The test runs Save twice on the same project: first with the dialog cancelled, which must
    // change nothing, then with a path given.
    m_dialogs.Cancel(Kind::SaveFile);
    EXPECT_TRUE(Window().Dispatcher().Dispatch(cmd::kSave));
    EXPECT_EQ(Title(), kUntitled + "*") << "cancelled: still untitled and unsaved";
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    const FileDialogRequest& asked = m_dialogs.ShownDialogs()[0].request;
    EXPECT_EQ(asked.filter, Text(strings::designer::kProjectFilesFilter));
    EXPECT_EQ(asked.defaultExtension, "omd");

    const std::string path = dir.File("first.omd");
    m_dialogs.AnswerSaveFile(path);
    Window().Dispatcher().Dispatch(cmd::kSave);
    EXPECT_EQ(Title(), "Ombrix Developer - " + path);
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{path});
}

TEST_F(DesignerTest, AFailedSaveKeepsTheCountAndSaysWhichFile)
{
    Start();
    const CTempDir dir;
    // The folder "absent" is never made, so the file cannot be created and the system's reason is
    // a missing directory.
    const std::string path = dir.File("absent/p.omd");
    App().UpdateChangeCount(true);
    m_dialogs.AnswerSaveFile(path);
    m_boxes.Answer(MessageAnswer::Ok);
    Window().Dispatcher().Dispatch(cmd::kSave);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "Failed to save file: " + path + "\nNo such file or directory")
        << "the file and the system's reason";
    EXPECT_EQ(App().ChangeCount(), 1);
    // The chosen path is taken over although nothing was written. The title therefore names the
    // file, and the "*" together with the count of 1 shows that the changes are not on disk.
    EXPECT_EQ(App().ProjectPath(), path) << "the path of a Save stays set";
    EXPECT_EQ(Title(), "Ombrix Developer - " + path + "*") << "still unsaved";
}

TEST_F(DesignerTest, SaveAsStartsFromTheProjectPathAndKeepsFourRecentFiles)
{
    Start();
    const CTempDir dir;
    std::vector<std::string> saved;
    // Six saves go through a list of four: p0 and p1 drop off the end, and the newest stands
    // first.
    for (int i = 0; i < 6; ++i) {
        saved.push_back(dir.File("p" + std::to_string(i) + ".omd"));
        m_dialogs.AnswerSaveFile(saved.back());
        Window().Dispatcher().Dispatch(cmd::kSaveAs);
        // Each dialog starts from the path of the save before it: for i = 2 that is p1. The first
        // has no path to start from, as the project is still untitled.
        EXPECT_EQ(m_dialogs.ShownDialogs().back().request.initialPath, i == 0 ? "" : saved[std::size_t(i) - 1]);
    }
    EXPECT_EQ(App().RecentFiles().Paths(), (std::vector<std::string>{saved[5], saved[4], saved[3], saved[2]}));
    // Saving a listed one again brings it to the top without a copy.
    m_dialogs.AnswerSaveFile(saved[3]);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    // p3 moves from third place to the top while p5, p4 and p2 keep their order, so the list still
    // has four entries.
    EXPECT_EQ(App().RecentFiles().Paths(), (std::vector<std::string>{saved[3], saved[5], saved[4], saved[2]}));
    // The list outlives the program.
    const std::vector<std::string> listed = App().RecentFiles().Paths();
    // The list was copied above because App() is gone after these two lines. A new CRecentFiles
    // can then get its entries only from what was stored.
    m_window.reset();
    m_app.reset();
    EXPECT_EQ(CRecentFiles().Paths(), listed);
}

TEST_F(DesignerTest, AnOpenedProjectReplacesTheOldOneAtOnce)
{
    // Each project's first frame with a bitmap of its own, in sizes of its own.
    CProjectFixture first, second;
    CConsoleFrame& a = first.AddFrame("Frame 1", 2, "First", 300, 200);
    const std::string bitmapA = first.Bitmap("a.bmp", 8, 8, 3);
    first.AddImage(a, {5, 5}, bitmapA);
    first.AddFrame("Frame 2", 3, "More");
    CConsoleFrame& b = second.AddFrame("Frame 1", 2, "Second", 420, 260);
    const std::string bitmapB = second.Bitmap("b.bmp", 8, 8, 4);
    second.AddImage(b, {5, 5}, bitmapB);
    const std::string pathA = first.Write("first.omd"), pathB = second.Write("second.omd");
    Start();

    const std::vector<std::string> rowsA{"Frames", "Frame 1:First", "Frame 2:More"}, rowsB{"Frames", "Frame 1:Second"};
    // The projects are opened in the order A, B, A. Each row names the bitmap that must be loaded
    // and the one that must not: in the second row the latter belongs to the project just left.
    // The differing sizes tell an editor fitted to the new frame from one left as it was.
    for (const auto& [path, title, width, height, bitmap, other, rows] :
         {std::tuple{pathA, "Frame 1:First", 300, 200, bitmapA, bitmapB, rowsA},
          std::tuple{pathB, "Frame 1:Second", 420, 260, bitmapB, bitmapA, rowsB},
          std::tuple{pathA, "Frame 1:First", 300, 200, bitmapA, bitmapB, rowsA}}) {
        ASSERT_TRUE(Window().Files().OpenDocumentFile(path)) << path;
        EXPECT_EQ(TreeTexts(), rows) << title;
        // The old project's objects went with the open, not later.
        EXPECT_EQ(App().Resolver().Find(other), nullptr) << title;
        EXPECT_NE(App().Resolver().Find(bitmap), nullptr) << title;
        // The tree and the bitmaps are checked before Settle and the editor window after it, so
        // the first two must be right by the time OpenDocumentFile returns.
        Settle();
        // One editor, for the new first frame, sized to it.
        const QList<QMdiSubWindow*> windows = Window().Workspace().subWindowList();
        // The checks below index windows[0], so the test must stop if the list is empty.
        ASSERT_EQ(windows.size(), 1) << title;
        EXPECT_TRUE(windows[0]->isVisible()) << title;
        EXPECT_EQ(windows[0]->windowTitle().toStdString(), title);
        // The window shown again for another frame keeps the editors' icon.
        EXPECT_EQ(windows[0]->windowIcon().cacheKey(), Window().Workspace().FrameIcon().cacheKey()) << title;
        CConsoleFrame& shown = *Window().Tree().Frames().at(0);
        CFrameEditView* view = CDesignerFrame::Of(shown).View();
        ASSERT_NE(view, nullptr) << title;
        // Ties the two lookups together: the view found through the tree's frame has to sit inside
        // the one window of the workspace.
        EXPECT_TRUE(windows[0]->isAncestorOf(view)) << title;
        EXPECT_EQ(&view->Frame(), &shown) << title;
        EXPECT_EQ(view->size(), QSize(width, height)) << title;
        EXPECT_EQ(Window().Workspace().ActiveFrame(), &shown) << title;
    }
    // Each row is its own frame.
    QTreeWidgetItem* row2 = Window().Tree().topLevelItem(0)->child(1);
    // Project A is open again here, and row 2 is its "Frame 2:More". Selecting a row in the tree
    // has to bring that frame's editor to the front as well.
    Window().Tree().setCurrentItem(row2);
    Settle();
    EXPECT_EQ(Window().Tree().SelectedFrame(), Window().Tree().Frames().at(1));
    EXPECT_EQ(Window().Workspace().ActiveFrame(), Window().Tree().Frames().at(1));
}

// The open project's frames and bitmaps are gone before the new one's
// objects are made, so that the two are never held together: seen from
// the new project's missing bitmap, whose recovery is asked while it is read.
TEST_F(DesignerTest, AnOpenLetsTheOldProjectGoBeforeTheNewOneIsMade)
{
    CProjectFixture first, second;
    CConsoleFrame& a = first.AddFrame("Frame 1", 2, "First", 300, 200);
    const std::string bitmapA = first.Bitmap("a.bmp", 8, 8, 3);
    first.AddImage(a, {5, 5}, bitmapA);
    first.AddFrame("Frame 2", 3, "More");
    CConsoleFrame& b = second.AddFrame("Frame 1", 2, "Second", 420, 260);
    const std::string bitmapB = second.Bitmap("b.bmp", 8, 8, 4);
    second.AddImage(b, {5, 5}, bitmapB);
    const std::string pathA = first.Write("first.omd"), pathB = second.Write("second.omd");
    // Removed after the project was written and before it is opened, so the file names a bitmap
    // that cannot be loaded. That makes the open call the recovery function halfway through.
    std::filesystem::remove(bitmapB);
    Start(pathA);
    // Shows that the old bitmap was loaded to begin with; without this, not finding it later would
    // prove nothing.
    ASSERT_NE(App().Resolver().Find(bitmapA), nullptr);
    // Taken inside the recovery call. After the open has returned, the old project is gone in
    // either order, so only a look from within can tell which went first.
    struct Seen {
        std::size_t frames;
        bool oldBitmap;
    };
    std::vector<Seen> seen;
    App().SetRecovery([&](const std::string&, std::string&) {
        seen.push_back({Window().Tree().Frames().size(), App().Resolver().Find(bitmapA) != nullptr});
        // False means that no replacement was found. The open goes on without the picture and
        // still succeeds.
        return false;
    });
    EXPECT_TRUE(Window().Files().OpenDocumentFile(pathB));
    // The function holds references to this test's locals, so it is taken out before they go.
    App().SetRecovery({});
    // One missing bitmap asks exactly once, and the checks below need that entry.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].frames, 0u) << "the old project's frames are gone";
    EXPECT_FALSE(seen[0].oldBitmap) << "and so is its bitmap";
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:Second"}));
    EXPECT_EQ(App().ProjectPath(), pathB);
}

TEST_F(DesignerTest, AProjectWithoutFramesLeavesNoEditorWindow)
{
    CProjectFixture full, empty;
    full.AddFrame("Frame 1", 2, "Full");
    Start(full.Write("full.omd"));
    ASSERT_EQ(Window().Workspace().subWindowList().size(), 1);
    // No frame was added to this project. A file with zero frames is valid and opens with success.
    ASSERT_TRUE(Window().Files().OpenDocumentFile(empty.Write("empty.omd")));
    // The window of the frame that went is not shown for nothing, and goes.
    for (QMdiSubWindow* window : Window().Workspace().subWindowList())
        EXPECT_FALSE(window->isVisible());
    // Up to here the old window may still be in the list as long as it is hidden. After Settle it
    // has to be gone from the list too.
    Settle();
    EXPECT_TRUE(Window().Workspace().subWindowList().isEmpty());
    EXPECT_EQ(TreeTexts(), std::vector<std::string>{"Frames"});
    EXPECT_EQ(Window().Tree().currentItem(), Window().Tree().topLevelItem(0)) << "the root is selected";
    EXPECT_EQ(Window().Workspace().View(), nullptr);
}

TEST_F(DesignerTest, OpenReadsTheChosenProject)
{
    CProjectFixture project;
    project.AddFrame("Frame 2", 3, "Chosen", 320, 240);
    // Differs from the 0 of a new project, so the check below shows that the settings come from
    // the file.
    project.Settings().m_nFirstFrame = 3;
    const std::string path = project.Write();
    Start();
    m_dialogs.AnswerOpenFile(path);
    Window().Dispatcher().Dispatch(cmd::kOpen);
    const FileDialogRequest& asked = m_dialogs.ShownDialogs().at(0).request;
    EXPECT_EQ(asked.title, "Open Ombrix File");
    EXPECT_EQ(asked.filter, Text(strings::designer::kProjectFilesFilter));
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 2:Chosen"}));
    EXPECT_EQ(App().Settings().m_nFirstFrame, 3);
    EXPECT_EQ(App().ProjectPath(), path);
    EXPECT_EQ(App().ChangeCount(), 0);
    CConsoleFrame& frame = *Window().Tree().Frames().at(0);
    ASSERT_NE(CDesignerFrame::Of(frame).View(), nullptr) << "the first frame is shown";
    EXPECT_EQ(CDesignerFrame::Of(frame).View()->size(), QSize(320, 240));
    EXPECT_EQ(Window().Tree().SelectedFrame(), &frame);
}

// One way to spoil a project file. make gets an empty folder and the path of a readable project,
// and returns the path to open. message is compared as the beginning of the shown text, so it may
// stop before details that vary.
struct BadFileCase {
    const char* name;
    std::function<std::string(const CTempDir&, const std::string& good)> make;
    std::string message;  // "%s" stands for the path
    friend void PrintTo(const BadFileCase& c, std::ostream* out) { *out << c.name; }
};

class OpenBadFileTest : public DesignerTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(OpenBadFileTest, SaysWhyAndKeepsTheOpenProject)
{
    CProjectFixture project;
    // The cases below search the written file for this content: the text "hello" and the frame's
    // default size of 300 x 200. Changing either here leaves those searches without a match.
    CConsoleFrame& frame = project.AddFrame("Frame 1", 2, "Kept");
    project.AddText(frame, {10, 10}, "hello");
    project.AddLink(frame, {5, 5, 50, 50}, kQuit);
    const std::string good = project.Write("good.omd");
    Start(good);
    // Makes the open ask about saving first. "No" gives up the changes only for an open that
    // succeeds: after a failed one the project must still be there with its count of 1.
    App().UpdateChangeCount(true);
    const CTempDir dir;
    const std::string bad = GetParam().make(dir, good);
    m_boxes.Answer(MessageAnswer::No);  // do not save the open project
    m_boxes.Answer(MessageAnswer::Ok);
    m_dialogs.AnswerOpenFile(bad);

    Window().Dispatcher().Dispatch(cmd::kOpen);

    ASSERT_EQ(m_boxes.ShownBoxes().size(), 2u);
    std::string expected = GetParam().message;
    // Only the message of a missing file carries the path, so the others pass through unchanged.
    if (const auto at = expected.find("%s"); at != std::string::npos)
        expected.replace(at, 2, bad);
    EXPECT_EQ(m_boxes.ShownBoxes()[1].text.substr(0, expected.size()), expected);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:Kept"}));
    // The text and the link: the frame has kept its objects, not just its row in the tree.
    EXPECT_EQ(Window().Tree().Frames().at(0)->GetObjectCount(), 2);
    EXPECT_EQ(App().ProjectPath(), good);
    EXPECT_EQ(App().ChangeCount(), 1);
    EXPECT_EQ(Title(), "Ombrix Developer - " + good + "*");
}

std::vector<std::uint8_t> ReadAll(const std::string& path)
{
    return CTempDir::Read(path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenBadFileTest,
    ::testing::Values(
        BadFileCase{"Missing", [](const CTempDir& d, const std::string&) { return d.File("none.omd"); },
                    "Failed to open the file: %s"},
        BadFileCase{"WrongHeader",
                    [](const CTempDir& d, const std::string& good) {
                        std::vector<std::uint8_t> bytes = ReadAll(good);
                        bytes[0] = 'o';  // letter case counts
                        return d.Write("header.omd", bytes);
                    },
                    "Error Loading Ombrix Project: Incompatible Project File"},
        BadFileCase{"Truncated",
                    [](const CTempDir& d, const std::string& good) {
                        std::vector<std::uint8_t> bytes = ReadAll(good);
                        // Cuts the end off, so the reader runs out of data after a valid header.
                        bytes.resize(bytes.size() - 9);
                        return d.Write("short.omd", bytes);
                    },
                    "Error Loading Ombrix Project: The project file is damaged ("},
        BadFileCase{"Damaged",
                    [](const CTempDir& d, const std::string& good) {
                        std::vector<std::uint8_t> bytes = ReadAll(good);
                        // The text's byte count, past the limit of a text.
                        const std::string text = "hello";
                        // The text serves as a landmark, since the position of its count depends
                        // on what is stored before it.
                        const auto at = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
                        *(at - 3) = 0x7F;
                        return d.Write("damaged.omd", bytes);
                    },
                    "Error Loading Ombrix Project: The project file is damaged ("},
        BadFileCase{"FrameOfAHundredThousandPixelsSquare",
                    [](const CTempDir& d, const std::string& good) {
                        std::vector<std::uint8_t> bytes = ReadAll(good);
                        // Width and height stand side by side as 32-bit numbers, lowest byte
                        // first: 0x2C + 0x01 * 256 = 300, and 0xC8 = 200.
                        const std::uint8_t size[8] = {0x2C, 0x01, 0, 0, 0xC8, 0, 0, 0};  // 300, then 200
                        const auto at = std::search(bytes.begin(), bytes.end(), std::begin(size), std::end(size));
                        const std::uint8_t huge[8] = {0xA0, 0x86, 0x01, 0, 0xA0, 0x86, 0x01, 0};  // 100000 each
                        // Replaces eight bytes by eight, so the rest of the file stays in place
                        // and the size of the frame is the only thing wrong. 0xA0 + 0x86 * 256 +
                        // 0x01 * 65536 = 100000.
                        std::copy(std::begin(huge), std::end(huge), at);
                        return d.Write("huge.omd", bytes);
                    },
                    "Error Loading Ombrix Project: The project file is damaged (a frame of 100000 x 100000 pixels"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerTest, AProjectWithItsFilesOnDiskSavesAgainByteForByte)
{
    CProjectFixture project;
    const std::string picture = project.Bitmap("picture.bmp", 30, 20, 249);
    const std::string hilite = project.Bitmap("hilite.bmp", 30, 20, 250);
    const std::string background = project.Bitmap("background.bmp", 64, 48, 251);
    ConsoleSettings& settings = project.Settings();
    settings.m_strDefaultTitle = "Title";
    settings.SetDefaultBackground(project.Resolver(), background);
    settings.m_bStartupSound = true;
    settings.m_strStartupSound = project.File("start.wav");
    settings.m_nFirstFrame = 3;
    CConsoleFrame& first = project.AddFrame("Frame 1", 2, "One");
    first.m_bHasSound = true;
    first.m_strSound = project.File("frame.wav");
    project.AddImage(first, {10, 20}, picture, hilite);
    // The accented letters are given as their UTF-8 bytes, and the line break is a carriage return
    // with a line feed. Both have to come back unchanged.
    project.AddText(first, {40, 50}, "Caf\xc3\xa9 cr\xc3\xa8me\r\nline two");
    CLinkObject& link = project.AddLink(first, {5, 6, 70, 80}, kLaunchApplication);
    link.m_strTarget = "setup/setup";
    CConsoleFrame& second = project.AddFrame("Frame 2", 3, "Two", 500, 300);
    // This frame has a background of its own while the first keeps the project's default, so both
    // kinds are saved. They share one bitmap file.
    second.Background().m_bUseDefault = false;
    second.Background().SetImage(background);
    const std::string written = project.Write("written.omd");

    // A text's rectangle is measured when it is first painted: the project
    // as the designer saves it has measured texts.
    Start(written);
    const std::string original = project.File("original.omd");
    m_dialogs.AnswerSaveFile(original);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    // Reads the saved file back, so that the copy is written from what was loaded and not from the
    // objects that wrote the original.
    EXPECT_TRUE(Window().Files().OpenDocumentFile(original));
    Settle();
    const std::string copy = project.File("copy.omd");
    m_dialogs.AnswerSaveFile(copy);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files; the message gives a
    // command that finds the difference.
    EXPECT_TRUE(ReadAll(copy) == ReadAll(original)) << "cmp " << original << " " << copy;
}

TEST_F(DesignerTest, ARecentFileThatCannotBeOpenedLeavesTheList)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "A");
    const std::string kept = project.Write("kept.omd");
    const std::string gone = project.Write("gone.omd");
    Start();
    Window().Files().OpenDocumentFile(kept);
    Window().Files().OpenDocumentFile(gone);
    // The last opened file stands first in the list, so the first recent command now points to a
    // file that no longer exists.
    std::filesystem::remove(gone);
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_TRUE(Window().Dispatcher().Dispatch(cmd::kRecentFile1));
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{kept});
    // The commands of the recent files have consecutive numbers. With one entry left, the second
    // of them has nothing to open.
    EXPECT_FALSE(Window().Dispatcher().State(cmd::kRecentFile1 + 1).enabled);
}

TEST_F(DesignerTest, ClosingWithChangesAndCancelKeepsTheWindowAndTheBarLayout)
{
    Start();
    App().UpdateChangeCount(true);
    m_boxes.Answer(MessageAnswer::Cancel);
    EXPECT_FALSE(Close());
    EXPECT_TRUE(Window().isVisible());
    // The bar layout is kept under this key. A close that was called off must not have written it.
    EXPECT_FALSE(DesignerSettings().contains("Toolbars"));
}

}  // namespace

namespace {

TEST_F(DesignerTest, ATitleTooLongForTheFileIsRefusedAndTheFileKept)
{
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "Short");
    const std::string path = project.Write();
    // Read before the designer opens the file, to compare with after the refused save.
    const std::vector<std::uint8_t> before = CTempDir::Read(path);
    Start(path);
    Window().Tree().Frames().at(0)->SetTitle(std::string(300, 'x').c_str());
    App().UpdateChangeCount(true);
    m_boxes.Answer(MessageAnswer::Ok);
    // The project has a path, so Save asks for no name and the one box shown is the failure.
    Window().Dispatcher().Dispatch(cmd::kSave);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              "Failed to save file: " + path +
                  "\nA text or file name is longer than a project file can hold (frame title: 300 bytes, at most 255).");
    // The title of 300 bytes has to be refused without harm to the file on disk: a save that
    // emptied it first and then failed would show here.
    EXPECT_TRUE(CTempDir::Read(path) == before);
    EXPECT_EQ(App().ChangeCount(), 1);
}

}  // namespace
