// A project shared with other designers and other programs: the lock
// beside an open project, opening one another designer has open, and a
// project file written by someone else while it is open.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/LockFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "resources/StringTables.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/ProjectFiles.h"

#include <QWidget>

#include <filesystem>
#include <optional>
#include <ostream>

using namespace designer;

namespace {

using Holder = CProjectLock::Holder;
using Kind = CScriptedFileDialogs::Kind;

// Tells only that a lock file is there, not whose it is. Where the owner matters, the tests
// compare LockText with OurLock().
bool Locked(const std::string& project)
{
    return std::filesystem::exists(CProjectLock::PathFor(project));
}

// The text a lock has when this process holds it. The holder includes host and process id, so
// comparing the whole text tells our lock from another designer's.
std::string OurLock()
{
    return CProjectLock::Format(CProjectLock::Self());
}

// Two projects told apart by their frames.
class ProjectSharingTest : public DesignerTest {
protected:
    // Project one has one frame and project two has two, with different titles, so the rows of the
    // frame tree show which content is loaded whatever the path says.
    ProjectSharingTest()
    {
        m_one.AddFrame("Frame 1", 2, "One");
        m_two.AddFrame("Frame 1", 2, "Two");
        m_two.AddFrame("Frame 2", 3, "More");
        m_pathOne = m_one.Write("one.omd");
        m_pathTwo = m_two.Write("two.omd");
    }

    // Another program writes project two's bytes over project one's file.
    void OverwriteOne() const
    {
        // Without overwrite_existing the copy would fail, as the target is already there.
        // Afterwards m_pathOne holds project two's content, so a reload shows kRowsTwo under the
        // old path.
        std::filesystem::copy_file(m_pathTwo, m_pathOne, std::filesystem::copy_options::overwrite_existing);
    }

    const std::vector<std::string> kRowsOne{"Frames", "Frame 1:One"};
    const std::vector<std::string> kRowsTwo{"Frames", "Frame 1:Two", "Frame 2:More"};
    CProjectFixture m_one, m_two;
    std::string m_pathOne, m_pathTwo;
};

// Each way of leaving a project must remove the lock beside it. Opening another project is the one
// case that leaves a lock behind, on the second project, and that one goes with the window and app
// at the end of the round.
TEST_F(ProjectSharingTest, AnOpenProjectHoldsItsLockUntilItGoes)
{
    struct Case {
        const char* name;
        std::function<void()> end;
    };
    const std::vector<Case> cases = {
        {"Close", [this] { EXPECT_TRUE(Close()); }},
        {"New", [this] { Window().Dispatcher().Dispatch(cmd::kNew); }},
        {"OpenAnother", [this] { EXPECT_TRUE(Window().Files().OpenDocumentFile(m_pathTwo)); }},
        {"Exit",
         [this] {
             m_window.reset();
             m_app.reset();
         }},
    };
    for (const Case& c : cases) {
        Start(m_pathOne);
        EXPECT_EQ(LockText(m_pathOne), OurLock()) << c.name;
        c.end();
        EXPECT_FALSE(Locked(m_pathOne)) << c.name;
        EXPECT_EQ(Locked(m_pathTwo), std::string(c.name) == "OpenAnother") << c.name;
        // After the Exit case both are already empty, and resetting them again does nothing.
        m_window.reset();
        m_app.reset();
        EXPECT_FALSE(Locked(m_pathTwo)) << c.name;
    }
}

// Opening with unsaved changes runs a save in the middle of the open, and that save deals with the
// lock of the project about to be left. In the untitled case it goes through Save As and gives the
// project a path for the first time. When all is done, only the newly opened project may be
// locked.
TEST_F(ProjectSharingTest, OpeningAnotherAfterSavingTheOpenOneTakesTheOthersLock)
{
    for (const bool untitled : {false, true}) {
        Start(untitled ? std::string() : m_pathTwo);
        const std::string saved = untitled ? m_two.File("saved.omd") : m_pathTwo;
        // Makes the open ask whether to save first; without a change, the save inside it would not
        // happen.
        App().UpdateChangeCount(true);
        m_boxes.Answer(MessageAnswer::Yes);  // save the changes
        if (untitled)
            m_dialogs.AnswerSaveFile(saved);
        ASSERT_TRUE(Window().Files().OpenDocumentFile(m_pathOne));
        EXPECT_EQ(TreeTexts(), kRowsOne);
        EXPECT_EQ(LockText(m_pathOne), OurLock()) << "untitled " << untitled;
        EXPECT_FALSE(Locked(saved)) << "untitled " << untitled;
        m_window.reset();
        m_app.reset();
    }
}

// The lock found here is this designer's own. It must neither raise the question about another
// designer nor be removed when the old copy of the project is let go.
TEST_F(ProjectSharingTest, OpeningTheOpenProjectAgainKeepsItsLock)
{
    Start(m_pathOne);
    ASSERT_TRUE(Window().Files().OpenDocumentFile(m_pathOne));
    EXPECT_EQ(LockText(m_pathOne), OurLock());
}

TEST_F(ProjectSharingTest, ALockLeftByADeadDesignerIsTakenOverWithoutAQuestion)
{
    // The host is this machine, so the process id can be checked and is found to be gone. The same
    // situation under another host name is not taken over; see the OtherHost case.
    WriteLock(m_pathOne, Holder{CProjectLock::Self().host, DeadPid(), "ann"});
    Start(m_pathOne);
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    EXPECT_EQ(TreeTexts(), kRowsOne);
    EXPECT_EQ(LockText(m_pathOne), OurLock());
    EXPECT_FALSE(Window().Files().IsReadOnly());
}

// A lock that has to be respected, with the name that labels the case in the test output.
struct HeldCase {
    const char* name;
    Holder holder;
};

// GoogleTest finds this overload by the argument's namespace and prints the case by name instead
// of as raw bytes.
void PrintTo(const HeldCase& c, std::ostream* os)
{
    *os << c.name;
}

class HeldLockTest : public ProjectSharingTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldLockTest, NoKeepsTheOpenProject)
{
    const Holder& holder = GetParam().holder;
    WriteLock(m_pathOne, holder);
    // The lock as the other designer left it; it must read the same at the end.
    const std::string theirs = LockText(m_pathOne);
    Start(m_pathTwo);
    // With a change pending, going ahead with the open would also ask about saving. Exactly one
    // box below shows that the lock is asked about first and that No ends the matter there.
    App().UpdateChangeCount(true);
    m_boxes.Answer(MessageAnswer::No);

    EXPECT_TRUE(Window().Files().OpenDocumentFile(m_pathOne)) << "declined: the entry stays in the recent files";

    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u) << "no save question for a project that stays";
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, m_pathOne + " is already open in another OMDev (process " +
                                                std::to_string(holder.pid) + " on " + holder.host +
                                                "). Open it anyway?");
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(TreeTexts(), kRowsTwo);
    EXPECT_EQ(App().ProjectPath(), m_pathTwo);
    EXPECT_EQ(App().ChangeCount(), 1);
    EXPECT_EQ(LockText(m_pathOne), theirs);
    EXPECT_EQ(LockText(m_pathTwo), OurLock()) << "the open project keeps its lock";
}

TEST_P(HeldLockTest, YesOpensItReadOnlyAndSaveAsksForANewName)
{
    WriteLock(m_pathOne, GetParam().holder);
    const std::string theirs = LockText(m_pathOne);
    const std::vector<std::uint8_t> bytes = CTempDir::Read(m_pathOne);
    Start();
    m_boxes.Answer(MessageAnswer::Yes);
    ASSERT_TRUE(Window().Files().OpenDocumentFile(m_pathOne));
    EXPECT_EQ(TreeTexts(), kRowsOne);
    EXPECT_TRUE(Window().Files().IsReadOnly());
    // Opening read-only takes no lock of its own and leaves the other designer's in place.
    EXPECT_EQ(LockText(m_pathOne), theirs);

    // A Save goes nowhere without a new name.
    App().UpdateChangeCount(true);
    // In a project opened read-only, a plain Save goes to the file dialog. Cancelling it must
    // leave the file's bytes and the change count as they were.
    m_dialogs.Cancel(Kind::SaveFile);
    Window().Dispatcher().Dispatch(cmd::kSave);
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].request.initialPath, m_pathOne);
    EXPECT_TRUE(CTempDir::Read(m_pathOne) == bytes);
    EXPECT_EQ(App().ChangeCount(), 1);

    // Under a new name it is this designer's own again.
    const std::string copy = m_one.File("copy.omd");
    m_dialogs.AnswerSaveFile(copy);
    Window().Dispatcher().Dispatch(cmd::kSave);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(App().ProjectPath(), copy);
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_FALSE(Window().Files().IsReadOnly());
    EXPECT_EQ(LockText(copy), OurLock());
    EXPECT_EQ(LockText(m_pathOne), theirs) << "the other designer's lock stays";
    EXPECT_TRUE(CTempDir::Read(m_pathOne) == bytes);
    // Saving under the new name ended the read-only state, so this second save needs no dialog and
    // the total stays at 2: the cancelled one and the one that gave the new name.
    App().UpdateChangeCount(true);
    Window().Dispatcher().Dispatch(cmd::kSave);
    EXPECT_EQ(m_dialogs.ShownDialogs().size(), 2u) << "saved in place now";
    EXPECT_EQ(App().ChangeCount(), 0);
}

// Here there is nothing to choose: one message with OK ends the Save As. The file keeps its bytes,
// and the open project keeps both its old path and its lock.
TEST_P(HeldLockTest, SaveAsRefusesAPathAnotherDesignerHasOpen)
{
    WriteLock(m_pathOne, GetParam().holder);
    const std::vector<std::uint8_t> bytes = CTempDir::Read(m_pathOne);
    Start(m_pathTwo);
    m_dialogs.AnswerSaveFile(m_pathOne);
    m_boxes.Answer(MessageAnswer::Ok);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, m_pathOne + " is open in another OMDev (process " +
                                                std::to_string(GetParam().holder.pid) + " on " +
                                                GetParam().holder.host + "): save it under another name.");
    EXPECT_TRUE(CTempDir::Read(m_pathOne) == bytes);
    EXPECT_EQ(App().ProjectPath(), m_pathTwo);
    EXPECT_EQ(LockText(m_pathTwo), OurLock());
}

// The second holder has a dead process id on purpose. Under this host such a lock is taken over
// without a question, so the foreign host name is what makes the difference.
INSTANTIATE_TEST_SUITE_P(Holders, HeldLockTest,
                         ::testing::Values(HeldCase{"LiveHere", {CProjectLock::Self().host, LivePid(), "ann"}},
                                           // Whether it lives cannot be told: never taken over.
                                           HeldCase{"OtherHost", {"far.example", DeadPid(), "bob"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectSharingTest, AProjectOnTheCommandLineThatIsNotOpenedGivesANewOne)
{
    WriteLock(m_pathOne, Holder{CProjectLock::Self().host, LivePid(), "ann"});
    // Queued before Start, because the question about the lock comes up while the designer is
    // starting with the path it was given.
    m_boxes.Answer(MessageAnswer::No);
    Start(m_pathOne);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
    EXPECT_EQ(Title(), "Ombrix Developer - Untitled");
}

// A successful Save As drops the lock at the old path and takes one at the new path. A failed one
// must change neither, or the project that is still open would be left without its lock.
TEST_F(ProjectSharingTest, SaveAsMovesTheLock)
{
    Start(m_pathOne);
    const std::string moved = m_one.File("moved.omd");
    m_dialogs.AnswerSaveFile(moved);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    EXPECT_FALSE(Locked(m_pathOne));
    EXPECT_EQ(LockText(moved), OurLock());
    // A failed Save As leaves it where it is.
    m_dialogs.AnswerSaveFile(m_one.File("absent/p.omd"));
    // The folder "absent" does not exist, so the write fails with a message, and Save As does not
    // create the folder to get round that.
    m_boxes.Answer(MessageAnswer::Ok);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    EXPECT_EQ(LockText(moved), OurLock());
    EXPECT_FALSE(std::filesystem::exists(m_one.File("absent")));
}

// Failing to write a lock is not the same as finding someone else's: the project opens without a
// message and is not treated as read-only, it just has no lock beside it.
TEST_F(ProjectSharingTest, AFolderThatTakesNoLockOpensWithoutOne)
{
    const CReadOnlyFolder readOnly(m_one.Dir().Path());
    if (!readOnly.Usable())
        GTEST_SKIP() << "no folder can be made read-only here";
    Start(m_pathOne);
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    EXPECT_EQ(TreeTexts(), kRowsOne);
    EXPECT_FALSE(Locked(m_pathOne));
    EXPECT_FALSE(Window().Files().IsReadOnly());
}

// The answer to the question and whether the file is written because of it.
struct ChangedSaveCase {
    const char* name;
    MessageAnswer answer;
    bool written;
};

void PrintTo(const ChangedSaveCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChangedOnDiskSaveTest : public ProjectSharingTest, public ::testing::WithParamInterface<ChangedSaveCase> {};

TEST_P(ChangedOnDiskSaveTest, SaveAsksBeforeWritingOverIt)
{
    Start(m_pathOne);
    App().UpdateChangeCount(true);
    // Must come after Start: the designer compares the file with what it knew when it opened it,
    // so an earlier overwrite would simply be the content it opens.
    OverwriteOne();
    const std::vector<std::uint8_t> theirs = CTempDir::Read(m_pathOne);
    m_boxes.Answer(GetParam().answer);

    Window().Dispatcher().Dispatch(cmd::kSave);

    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              m_pathOne + " was changed by another program since it was opened. Save over it?");
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNoDefaultNo);
    // No leaves the other program's bytes exactly in place. Yes replaces them with project one,
    // which differs from the project two content copied in above.
    EXPECT_EQ(CTempDir::Read(m_pathOne) != theirs, GetParam().written);
    EXPECT_EQ(App().ChangeCount(), GetParam().written ? 0 : 1);
    if (GetParam().written) {
        // What it wrote is what it knows now: the next save asks nothing.
        App().UpdateChangeCount(true);
        Window().Dispatcher().Dispatch(cmd::kSave);
        EXPECT_EQ(m_boxes.ShownBoxes().size(), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ChangedOnDiskSaveTest,
                         ::testing::Values(ChangedSaveCase{"No", MessageAnswer::No, false},
                                           ChangedSaveCase{"Yes", MessageAnswer::Yes, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart to the test above: a file nobody else has touched is written with no box at all.
TEST_F(ProjectSharingTest, AnUnchangedFileIsSavedWithoutAQuestion)
{
    Start(m_pathOne);
    App().UpdateChangeCount(true);
    Window().Dispatcher().Dispatch(cmd::kSave);
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    EXPECT_EQ(App().ChangeCount(), 0);
}

// The designer comes back to the front: another window had it.
struct ComingBackCase {
    const char* name;
    bool fileChanged;
    bool unsaved;
    std::optional<MessageAnswer> answer;  // none: not asked
    bool reloaded;
};

void PrintTo(const ComingBackCase& c, std::ostream* os)
{
    *os << c.name;
}

class ComingBackTest : public ProjectSharingTest, public ::testing::WithParamInterface<ComingBackCase> {
protected:
    // Moves activation to another window and back, which is what makes the designer look at the
    // file again. Both halves are asserted, since a window that never lost activation would make
    // the tests pass for nothing. A failed ASSERT here leaves only this helper, so callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void ComeBack()
    {
        m_other.show();
        m_other.activateWindow();
        Settle();
        ASSERT_FALSE(Window().isActiveWindow());
        Window().activateWindow();
        Settle();
        ASSERT_TRUE(Window().isActiveWindow());
    }

    // A plain top-level window that takes the activation away from the designer.
    QWidget m_other;
};

TEST_P(ComingBackTest, OffersToReloadAChangedFileOnlyWithNothingUnsaved)
{
    const ComingBackCase& c = GetParam();
    Start(m_pathOne);
    if (c.unsaved)
        App().UpdateChangeCount(true);
    // Done after Start and before ComeBack, so the change happens while the project is open and is
    // first noticed on the return.
    if (c.fileChanged)
        OverwriteOne();
    if (c.answer)
        m_boxes.Answer(*c.answer);

    ASSERT_NO_FATAL_FAILURE(ComeBack());

    ASSERT_EQ(m_boxes.ShownBoxes().size(), c.answer ? 1u : 0u);
    if (c.answer) {
        EXPECT_EQ(m_boxes.ShownBoxes()[0].text, m_pathOne + " was changed by another program. Reload it?");
        EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNo);
    }
    // After a reload the tree shows project two's rows although the path is still m_pathOne; in
    // the other cases project one's rows remain.
    EXPECT_EQ(TreeTexts(), c.reloaded ? kRowsTwo : kRowsOne);
    // Neither a declined nor an accepted reload counts as a change, and an unsaved change is still
    // counted after coming back.
    EXPECT_EQ(App().ChangeCount(), c.unsaved ? 1 : 0);
    EXPECT_EQ(LockText(m_pathOne), OurLock());
    // Each state of the file is offered once.
    ASSERT_NO_FATAL_FAILURE(ComeBack());
    // The file has not changed again since the first return, so the total stays the same, even
    // where the first offer was declined.
    EXPECT_EQ(m_boxes.ShownBoxes().size(), c.answer ? 1u : 0u);
}

// Only a changed file with nothing unsaved leads to the question. With unsaved changes no reload
// is offered, as it would throw them away, and the loaded project stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComingBackTest,
    ::testing::Values(ComingBackCase{"ChangedYes", true, false, MessageAnswer::Yes, true},
                      ComingBackCase{"ChangedNo", true, false, MessageAnswer::No, false},
                      ComingBackCase{"ChangedWithUnsavedChanges", true, true, std::nullopt, false},
                      ComingBackCase{"Unchanged", false, false, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
