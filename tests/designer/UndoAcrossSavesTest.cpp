// Undo across saves: a save keeps every frame's history and marks where
// the project was saved; the project is unchanged exactly when every frame
// stands at that step and nothing unrecorded changed since. A save that
// fails leaves the histories and the count as they were.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/UndoStack.h"

#include <filesystem>

using namespace designer;

namespace {

// A named project of two frames, A and B, each with one link.
class UndoAcrossSavesTest : public DesignerTest {
protected:
    // Writes the project to disk and starts the designer on that file, so the tests work on frames
    // read back from it and not on the ones built here. Call it before Frame, History, Left or
    // Edit, which need an open window. Both links start with their left edge at 20.
    void StartProject()
    {
        CConsoleFrame& a = m_project.AddFrame("Frame 1", 2, "A");
        m_project.AddLink(a, {20, 20, 60, 60}, kQuit);
        CConsoleFrame& b = m_project.AddFrame("Frame 2", 3, "B");
        m_project.AddLink(b, {20, 20, 60, 60}, kQuit);
        m_path = m_project.Write();
        Start(m_path);
    }

    // Looked up in the tree again on every call, so after another document is opened the same
    // index gives the frame now in the tree, not a stale reference.
    CConsoleFrame& Frame(int i) { return *Window().Tree().Frames().at(std::size_t(i)); }
    CUndoStack& History(int i) { return CDesignerFrame::Of(Frame(i)).History(); }
    int Left(int i) { return Frame(i).GetFirstObject()->GetRect()->left; }
    // An arrow key's move of the frame's link, as the editor records it.
    void Edit(int i)
    {
        CScreenObject& link = *Frame(i).GetFirstObject();
        // The origin must be saved before the offset. The command is given the link at its new
        // place and this old point to go back to; saved afterwards, the origin would be the new
        // place and Undo would move nothing. The push only records: the link goes from 20 to 23
        // once, by the Offset above it.
        link.SaveOrigin();
        link.Offset(3, 0);
        History(i).Push(std::make_unique<CMoveObjectCmd>(link, *link.GetSavedOrigin()));
    }
    bool Changed() { return App().ChangeCount() > 0; }
    // Holds only while the project keeps the path it was started with; a test that saves under
    // another name has to build its own caption.
    std::string Caption(bool changed) { return "Ombrix Developer - " + m_path + (changed ? "*" : ""); }

    CProjectFixture m_project;
    std::string m_path;
};

struct Step {
    enum Op { Edit, Undo, Redo, Save, Unrecorded } op;
    // Ignored for Save and Unrecorded, which concern the whole project; the cases pass 0 there.
    int frame;     // A 0, B 1 (for edits and steps)
    bool changed;  // after the step
};

struct SaveCase {
    // Also becomes the last part of the test's name, so it must be unique within the suite and
    // made of letters, digits and underscores.
    const char* name;
    std::vector<Step> steps;
    friend void PrintTo(const SaveCase& c, std::ostream* out) { *out << c.name; }
};

class SavedStepTest : public UndoAcrossSavesTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SavedStepTest, TheProjectIsUnchangedExactlyAtTheSavedStepOfEveryFrame)
{
    StartProject();
    ASSERT_FALSE(Changed());
    for (const Step& step : GetParam().steps) {
        // Pointer arithmetic gives the zero-based index of the step, so a failure names it. This
        // needs the loop to bind by reference, since a copy would not lie inside the vector.
        SCOPED_TRACE(::testing::Message() << "step " << &step - GetParam().steps.data());
        switch (step.op) {
        case Step::Edit: Edit(step.frame); break;
        case Step::Undo:
            // Checked first, so that a wrongly written case stops here and does not carry on with
            // an undo that changes nothing.
            ASSERT_TRUE(History(step.frame).CanUndo());
            History(step.frame).Undo();
            break;
        case Step::Redo:
            ASSERT_TRUE(History(step.frame).CanRedo());
            History(step.frame).Redo();
            break;
        case Step::Save: ASSERT_TRUE(Window().Dispatcher().Dispatch(cmd::kSave)); break;
        case Step::Unrecorded: App().UpdateChangeCount(true); break;  // as frame properties, frames, settings
        }
        EXPECT_EQ(Changed(), step.changed);
        // Undoing past the save is a change as well and must not take the count below zero: after
        // one edit and a save, an undo has to leave it above 0, or Changed would miss it.
        EXPECT_GE(App().ChangeCount(), 0);
        EXPECT_EQ(Title(), Caption(step.changed));
        EXPECT_EQ(Window().Dispatcher().State(cmd::kSave).enabled, step.changed);
    }
}

using S = Step;
// The frame's depth in its history is not enough to tell. In
// ANewStepAfterUndoingPastTheSaveNeverGetsBack, A is saved at step 1, undone to 0 and edited to a
// new step 1; the saved step is gone, so neither depth 0 nor 1 counts as unchanged. In
// EveryFrameMustStandAtItsSave, A is saved at 1 and B at 0; undoing B's edit brings B home, but
// the project stays changed until A is redone to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedStepTest,
    ::testing::Values(
        SaveCase{"UndoAndRedoAroundTheSave",
                 {{S::Edit, 0, true}, {S::Edit, 0, true}, {S::Save, 0, false}, {S::Undo, 0, true}, {S::Redo, 0, false},
                  {S::Undo, 0, true}, {S::Undo, 0, true}, {S::Redo, 0, true}, {S::Redo, 0, false}}},
        SaveCase{"StepsAfterTheSaveUndoneBackToIt",
                 {{S::Edit, 0, true}, {S::Save, 0, false}, {S::Edit, 0, true}, {S::Edit, 0, true}, {S::Undo, 0, true},
                  {S::Undo, 0, false}}},
        SaveCase{"EveryFrameMustStandAtItsSave",
                 {{S::Edit, 0, true}, {S::Save, 0, false}, {S::Edit, 1, true}, {S::Undo, 0, true}, {S::Undo, 1, true},
                  {S::Redo, 0, false}}},
        SaveCase{"AnUnrecordedChangeStaysUntilTheNextSave",
                 {{S::Edit, 0, true}, {S::Save, 0, false}, {S::Unrecorded, 0, true}, {S::Undo, 0, true},
                  {S::Redo, 0, true}, {S::Save, 0, false}, {S::Undo, 0, true}, {S::Redo, 0, false}}},
        SaveCase{"ANewStepAfterUndoingPastTheSaveNeverGetsBack",
                 {{S::Edit, 0, true}, {S::Save, 0, false}, {S::Undo, 0, true}, {S::Edit, 0, true}, {S::Undo, 0, true},
                  {S::Redo, 0, true}}},
        SaveCase{"ASaveAfterUndoingIsTheNewMark",
                 {{S::Edit, 0, true}, {S::Save, 0, false}, {S::Undo, 0, true}, {S::Save, 0, false},
                  {S::Redo, 0, true}, {S::Undo, 0, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoAcrossSavesTest, UndoAfterASaveTakesTheEditBack)
{
    StartProject();
    Edit(0);
    ASSERT_TRUE(Window().Dispatcher().Dispatch(cmd::kSave));
    EXPECT_EQ(Left(0), 23);
    EXPECT_TRUE(History(0).CanUndo()) << "the save keeps the history";
    History(0).Undo();
    EXPECT_EQ(Left(0), 20);
}

TEST_F(UndoAcrossSavesTest, OpeningAProjectStartsFreshHistories)
{
    StartProject();
    Edit(0);
    Edit(1);
    // Saving first brings the count to 0 and keeps both histories, so the empty histories below
    // can only come from opening the document.
    ASSERT_TRUE(Window().Dispatcher().Dispatch(cmd::kSave));
    ASSERT_TRUE(Window().Files().OpenDocumentFile(m_path));
    EXPECT_FALSE(History(0).CanUndo());
    EXPECT_FALSE(History(1).CanUndo());
    EXPECT_EQ(App().ChangeCount(), 0);
}

// The spoiler runs after the edits and just before the save. What it changes in the frame is
// neither pushed to a history nor counted, so the expected count stays that of the edits alone.
struct FailedSaveCase {
    const char* name;
    // Makes the save fail: the target to save to, with the project made unsavable if need be.
    std::function<std::string(const CTempDir&, CConsoleFrame& b)> spoil;
    friend void PrintTo(const FailedSaveCase& c, std::ostream* out) { *out << c.name; }
};

class FailedSaveTest : public UndoAcrossSavesTest, public ::testing::WithParamInterface<FailedSaveCase> {};

TEST_P(FailedSaveTest, LeavesEveryHistoryAndTheCountAsTheyWere)
{
    StartProject();
    Edit(0);
    Edit(1);
    Edit(1);
    const CTempDir dir;
    const std::string target = GetParam().spoil(dir, Frame(1));
    // Both answers are queued before the dispatch, because the file dialog and the message box
    // come up while the command runs.
    m_dialogs.AnswerSaveFile(target);
    m_boxes.Answer(MessageAnswer::Ok);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u) << "the failure is told";
    // One edit of A and two of B.
    EXPECT_EQ(App().ChangeCount(), 3);
    // The caption takes the new target although nothing was saved there, and the asterisk stays.
    EXPECT_EQ(Title(), "Ombrix Developer - " + target + "*");
    // Every step is still there to undo, and undoing them all is the
    // project as it was read.
    History(0).Undo();
    History(1).Undo();
    EXPECT_TRUE(History(1).CanUndo());
    History(1).Undo();
    EXPECT_EQ(Left(0), 20);
    EXPECT_EQ(Left(1), 20);
    // Zero again shows that the failed save did not move the mark: unchanged still means the state
    // that was opened.
    EXPECT_EQ(App().ChangeCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedSaveTest,
    ::testing::Values(
        // The document is whole and written; only putting it in place fails.
        FailedSaveCase{"RenameIntoPlaceFails",
                       [](const CTempDir& dir, CConsoleFrame&) {
                           // A folder with something in it stands at the target path, and a file
                           // cannot be renamed over that.
                           const std::string folder = dir.File("taken.omd");
                           std::filesystem::create_directory(folder);
                           std::filesystem::create_directory(folder + "/inside");
                           return folder;
                       }},
        FailedSaveCase{"FolderMissing", [](const CTempDir& dir, CConsoleFrame&) { return dir.File("absent/p.omd"); }},
        FailedSaveCase{"FieldTooLong",
                       [](const CTempDir& dir, CConsoleFrame& b) {
                           // The target could be written here; the 300-character title of frame B
                           // is what stops the save.
                           b.m_strTitle.assign(300, 't');
                           return dir.File("p.omd");
                       }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
