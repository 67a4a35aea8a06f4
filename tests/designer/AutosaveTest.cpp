// The autosave: recovery copies of a project with unsaved changes, and the
// question at the next start about copies a designer left behind.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "model/DocumentFormat.h"
#include "resources/StringTables.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/shell/RecoveryCopies.h"
#include "designer/shell/RecoveryOffer.h"

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace designer;
namespace fs = std::filesystem;

namespace {

// The id of a process that has ended: a child that exits at once.
std::int64_t EndedPid()
{
    // The child leaves through _exit, so it runs none of the test program's exit handlers. Until
    // waitpid reaps it, it would keep its id as a zombie and could still be found by that id.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Runs the designer with an empty recovery folder before and after each test. A test makes a
// change, calls RunOut in place of letting the interval pass, then Wait before it looks at the
// folder, so that the writing has ended.
class AutosaveTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        fs::remove_all(CRecoveryCopies::DefaultFolder());
    }
    void TearDown() override
    {
        DesignerTest::TearDown();
        fs::remove_all(CRecoveryCopies::DefaultFolder());
    }

    // A project of two frames on disk, opened.
    std::string StartOnProject()
    {
        m_project = std::make_unique<CProjectFixture>();
        m_project->AddFrame("Frame 3", 4, "Welcome");
        m_project->AddFrame("Frame 7", 8, "Setup");
        const std::string path = m_project->Write();
        Start(path);
        return path;
    }
    // The designer goes, as at the end of a test, for the next case.
    void EndRun()
    {
        // The folder goes last, after the designer whose autosave writes into it. Tests that loop
        // over cases call this at the end of each, so no copy of one case is found by the next.
        m_window.reset();
        m_app.reset();
        m_project.reset();
        fs::remove_all(CRecoveryCopies::DefaultFolder());
    }
    // A change as the property sheets make one.
    void Change(const std::string& title)
    {
        // The title is set straight on the frame, which tells nobody; raising the change count is
        // what marks the project as changed.
        Window().Tree().Frames()[0]->m_strTitle = title;
        App().UpdateChangeCount(true);
    }
    CAutosave& Autosave() { return Window().Autosave(); }
    std::vector<std::string> FolderNames() const
    {
        // With an error code, a folder that does not exist yields no entries instead of an
        // exception, so "no folder" and "empty folder" both give an empty list. The names are
        // sorted because a directory is listed in no fixed order.
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(CRecoveryCopies::DefaultFolder(), ignored))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::vector<std::uint8_t> ProjectBytes() const
    {
        // Serialized from what the designer holds in memory now, not from the file on disk, so a
        // copy equal to these bytes has the unsaved changes in it.
        return CDocumentFormat::Serialize(m_app->Settings(), m_window->Tree().Frames());
    }

    std::unique_ptr<CProjectFixture> m_project;
    // Declared before the resolver, which is constructed with it.
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
};

// Zero turns the autosave off twice over: a change does not arm it, and even a direct RunOut
// writes no file and sets no copy path.
TEST_F(AutosaveTest, IntervalZeroWritesNothing)
{
    CAutosave::SetIntervalSeconds(0);
    StartOnProject();
    Change("Changed");
    EXPECT_FALSE(Autosave().Armed());
    Autosave().RunOut();
    Autosave().Wait();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});
    EXPECT_EQ(Autosave().CopyPath(), "");
}

TEST_F(AutosaveTest, TheIntervalIsReadFromTheSettings)
{
    struct Case { QVariant stored; int seconds; };
    // A missing value and one that is not a number both fall back to 60 seconds, while a negative
    // one counts as 0, which means off.
    const Case cases[] = {{QVariant(), 60}, {QVariant(5), 5}, {QVariant(0), 0}, {QVariant(-3), 0},
                          {QVariant(QStringLiteral("soon")), 60}};
    for (const Case& c : cases) {
        // An invalid QVariant stands for a key that is not there, so the key is removed instead of
        // being stored empty.
        if (c.stored.isValid())
            DesignerSettings().setValue(QStringLiteral("Autosave/IntervalSeconds"), c.stored);
        else
            DesignerSettings().remove(QStringLiteral("Autosave/IntervalSeconds"));
        EXPECT_EQ(CAutosave::IntervalSeconds(), c.seconds) << c.stored.toString().toStdString();
    }
}

TEST_F(AutosaveTest, AChangeThenTheIntervalWritesACopyThatReadsBackEqual)
{
    const std::string path = StartOnProject();
    const std::vector<std::uint8_t> onDisk = CTempDir::Read(path);
    EXPECT_FALSE(Autosave().Armed()) << "nothing changed yet";
    // Set before the change that arms the autosave, so that the armed interval is these 5 seconds.
    // The test never waits them out.
    CAutosave::SetIntervalSeconds(5);
    Change("Changed");
    ASSERT_TRUE(Autosave().Armed());
    EXPECT_EQ(Autosave().ArmedInterval(), std::chrono::seconds(5));
    const std::int32_t count = App().ChangeCount();
    Autosave().RunOut();
    Autosave().Wait();

    const std::string copy = Autosave().CopyPath();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(fs::path(copy).parent_path(), fs::path(CRecoveryCopies::DefaultFolder()));
    // rfind from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(fs::path(copy).filename().string().rfind("project-", 0), 0u) << copy;
    // The copy is a plain project file, byte for byte; who wrote it and for which project is kept
    // in a separate owner file, read below.
    EXPECT_EQ(CTempDir::Read(copy), ProjectBytes());
    const std::unique_ptr<CConsole> read = CDocumentFormat::Read(copy, m_resolver);
    ASSERT_EQ(read->m_frames.size(), 2u);
    EXPECT_EQ(read->m_frames[0]->m_strTitle, "Changed");
    const std::optional<RecoveryOwner> owner = CRecoveryCopies::ReadOwner(copy);
    ASSERT_TRUE(owner);
    // The owner is this process together with the project's path, which lets a later start name
    // the project and see whether its designer still runs.
    EXPECT_EQ(*owner, RecoveryOwner::Self(path));

    // No save: the change count, the "*" and the project's file stay.
    EXPECT_EQ(App().ChangeCount(), count);
    EXPECT_EQ(Title(), "Ombrix Developer - " + path + "*");
    EXPECT_EQ(CTempDir::Read(path), onDisk);

    // Without a change since, the interval writes nothing more; the next
    // change writes the copy again.
    fs::remove(copy);
    // The copy was deleted by hand, so a needless write would show as the file coming back.
    Autosave().RunOut();
    Autosave().Wait();
    EXPECT_FALSE(fs::exists(copy));
    Change("Changed again");
    Autosave().RunOut();
    Autosave().Wait();
    // The second copy is expected at the same path as the first: a project's copy is rewritten in
    // place, not added to.
    EXPECT_EQ(CTempDir::Read(copy), ProjectBytes());
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

TEST_F(AutosaveTest, ACopyThatCannotBeWrittenLeavesTheProjectAsItWas)
{
    const std::string path = StartOnProject();
    // A file where the folder should be.
    fs::create_directories(fs::path(CRecoveryCopies::DefaultFolder()).parent_path());
    // A plain file of that name keeps the folder from being created and any copy from being
    // written in it. Its parent has to exist first, or this file could not be written either.
    std::ofstream(CRecoveryCopies::DefaultFolder()) << "in the way";
    Change("Changed");
    const std::int32_t count = App().ChangeCount();
    Autosave().RunOut();
    Autosave().Wait();
    EXPECT_EQ(App().ChangeCount(), count);
    EXPECT_EQ(Title(), "Ombrix Developer - " + path + "*");
    EXPECT_TRUE(m_boxes.ShownBoxes().empty()) << "an autosave says nothing";
    // The save that follows is a save as ever.
    EXPECT_TRUE(Window().Files().DoSave());
    // Autosave work still under way ends here, before the test removes the file standing in the
    // folder's place.
    Autosave().Wait();
    EXPECT_EQ(CDocumentFormat::Read(path, m_resolver)->m_frames[0]->m_strTitle, "Changed");
    fs::remove(CRecoveryCopies::DefaultFolder());
}

TEST_F(AutosaveTest, AnUntitledProjectHasACopyToo)
{
    Start();
    Change("Changed");
    Autosave().RunOut();
    Autosave().Wait();
    const std::string copy = Autosave().CopyPath();
    EXPECT_EQ(fs::path(copy).filename().string().rfind("Untitled-", 0), 0u) << copy;
    EXPECT_EQ(CTempDir::Read(copy), ProjectBytes());
    // With no project path the owner holds an empty one. An owner that cannot be read compares
    // unequal here, so it needs no check of its own.
    EXPECT_EQ(CRecoveryCopies::ReadOwner(copy), RecoveryOwner::Self(""));
}

TEST_F(AutosaveTest, SavingOrClosingWithoutSavingRemovesTheCopy)
{
    struct Case { const char* name; std::function<void()> end; };
    // Four ways for the unsaved changes to end: written, dropped on closing, dropped for a new
    // project, or counted back to zero. After each of them there is nothing left to recover.
    const Case cases[] = {
        {"save", [this] { EXPECT_TRUE(Window().Files().DoSave()); }},
        {"close without saving", [this] {
             // Answers are queued before the call that shows the box; No means that the changes
             // are not saved.
             m_boxes.Answer(MessageAnswer::No);
             EXPECT_TRUE(Close());
         }},
        {"new without saving", [this] {
             m_boxes.Answer(MessageAnswer::No);
             Window().Files().New();
         }},
        {"every change taken back", [this] { App().AddChanges(-App().ChangeCount()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnProject();
        Change("Changed");
        Autosave().RunOut();
        Autosave().Wait();
        const std::string copy = Autosave().CopyPath();
        // Without this check the empty folder below could also mean that no copy was ever written.
        ASSERT_TRUE(fs::exists(copy));
        // Taken while the designer is still open, so that nothing after the end step goes through
        // the window. The autosave has to outlive a close for the Wait below; the window object is
        // destroyed only in EndRun.
        CAutosave* autosave = &Autosave();
        c.end();
        autosave->Wait();
        EXPECT_EQ(FolderNames(), std::vector<std::string>{});
        EndRun();
    }
}

// Adds copies that look left behind by a designer that crashed, written by this process under the
// id of one that has ended. Answers are queued in m_boxes before OfferRecovery asks for them.
class RecoveryTest : public AutosaveTest {
protected:
    // A copy left by a designer that ended, of the project at projectPath,
    // holding one frame titled title.
    std::string LeaveCopy(const std::string& projectPath, const std::string& title)
    {
        CProjectFixture copy;
        copy.AddFrame("Frame 9", 10, title);
        const std::string written = copy.Write("copy.omd");
        RecoveryOwner owner = RecoveryOwner::Self(projectPath);
        owner.pid = EndedPid();
        // Self filled in the start time of this process, which says nothing about the ended one.
        owner.started.clear();
        const CRecoveryCopies copies(CRecoveryCopies::DefaultFolder());
        const std::string path = copies.CopyPathFor(owner);
        const std::vector<std::uint8_t> bytes = CTempDir::Read(written);
        // Write takes the contents as a list of byte pieces; this is a list of one. The spans only
        // point at the bytes, which must therefore live until Write returns.
        const std::span<const std::uint8_t> whole(bytes);
        copies.Write(path, owner, std::span(&whole, 1));
        return path;
    }
    std::string Question(const std::string& name) const
    {
        return DesignerStrings().Format(strings::designer::kRecoverChangesQuestion, {name});
    }
};

TEST_F(RecoveryTest, RecoverOpensTheCopyAsItsProjectWithItsChangesUnsaved)
{
    const std::string path = StartOnProject();
    const std::string copy = LeaveCopy(path, "Recovered");
    // Choices are given by their position among the buttons: 0 is Recover, 1 Discard and 2 Later.
    m_boxes.AnswerChoice(0);
    OfferRecovery(m_boxes, Window().Files(), Autosave());

    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    const CScriptedMessageBox::Shown& box = m_boxes.ShownBoxes()[0];
    // Spelled out here once, so that the wording itself is checked; other tests build it with
    // Question from the same string table as the designer.
    EXPECT_EQ(box.text, "OMDev did not close properly. Recover the changes made to " + path +
                            " since it was last saved?");
    EXPECT_EQ(box.choices, (std::vector<std::string>{"Recover", "Discard", "Later"}));
    EXPECT_EQ(box.defaultChoice, 0u) << "Recover is the default button";
    // The copy's one frame replaces the two frames of the open project; nothing is merged.
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 9:Recovered"}));
    EXPECT_EQ(App().ProjectPath(), path);
    EXPECT_EQ(Title(), "Ombrix Developer - " + path + "*");
    EXPECT_GT(App().ChangeCount(), 0);
    // The old copy went once this designer's own held the changes.
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(fs::exists(CRecoveryCopies::OwnerPathOf(copy)));
    // Read without RunOut or Wait: the new copy must already be complete when OfferRecovery
    // returns, so that the changes are on disk at every moment.
    EXPECT_EQ(CTempDir::Read(Autosave().CopyPath()), ProjectBytes());

    // Saving writes the project's own file, without asking where.
    ASSERT_TRUE(Window().Files().DoSave());
    const std::unique_ptr<CConsole> saved = CDocumentFormat::Read(path, m_resolver);
    ASSERT_EQ(saved->m_frames.size(), 1u);
    EXPECT_EQ(saved->m_frames[0]->m_strTitle, "Recovered");
    EXPECT_EQ(saved->m_frames[0]->m_nNumber, 10);
    Autosave().Wait();
    EXPECT_EQ(FolderNames(), std::vector<std::string>{});
}

TEST_F(RecoveryTest, AnUntitledCopyIsRecoveredUntitled)
{
    Start();
    LeaveCopy("", "Recovered");
    m_boxes.AnswerChoice(0);
    OfferRecovery(m_boxes, Window().Files(), Autosave());
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, Question("Untitled"));
    // The empty path in the owner file is kept as it is; "Untitled" is only the name shown in the
    // question and the title.
    EXPECT_EQ(App().ProjectPath(), "");
    EXPECT_EQ(Title(), "Ombrix Developer - Untitled*");
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 9:Recovered"}));
}

TEST_F(RecoveryTest, DiscardRemovesTheCopyAndLaterKeepsIt)
{
    struct Case { std::size_t choice; bool kept; };
    // Discard, choice 1, removes the copy and its owner file together; Later, choice 2, keeps
    // both, so that the next start can ask again. Neither touches the open project.
    for (const Case c : {Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.choice);
        const std::string path = StartOnProject();
        const std::string copy = LeaveCopy(path, "Recovered");
        m_boxes.AnswerChoice(c.choice);
        OfferRecovery(m_boxes, Window().Files(), Autosave());
        EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 3:Welcome", "Frame 7:Setup"}));
        EXPECT_EQ(App().ChangeCount(), 0);
        EXPECT_EQ(fs::exists(copy), c.kept);
        EXPECT_EQ(fs::exists(CRecoveryCopies::OwnerPathOf(copy)), c.kept);
        EndRun();
    }
}

TEST_F(RecoveryTest, EachCopyIsAskedAbout)
{
    Start();
    // No project exists at these paths; the question needs only the path in the owner file.
    const std::string first = LeaveCopy("/nowhere/a.omd", "A");
    const std::string second = LeaveCopy("/nowhere/b.omd", "B");
    // Answers are used in the order queued: Later for a.omd, which stays, then Discard for b.omd,
    // which goes.
    m_boxes.AnswerChoice(2);
    m_boxes.AnswerChoice(1);
    OfferRecovery(m_boxes, Window().Files(), Autosave());
    std::vector<std::string> asked;
    for (const CScriptedMessageBox::Shown& box : m_boxes.ShownBoxes())
        asked.push_back(box.text);
    EXPECT_EQ(asked, (std::vector<std::string>{Question("/nowhere/a.omd"), Question("/nowhere/b.omd")}));
    EXPECT_TRUE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

TEST_F(RecoveryTest, ADamagedCopyIsNamedAndKeptAndNothingOfItOpens)
{
    struct Case { const char* name; bool damageOwner; bool asked; };
    // With a damaged copy the owner file still names the project, so the question is asked and the
    // read fails only after Recover. With a damaged owner file there is no project to ask about,
    // and only the closing notice appears.
    const Case cases[] = {{"the copy", false, true}, {"its owner file", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = StartOnProject();
        const std::string copy = LeaveCopy(path, "Recovered");
        const std::string damaged = c.damageOwner ? CRecoveryCopies::OwnerPathOf(copy) : copy;
        // Cut in the middle of its records.
        std::vector<std::uint8_t> bytes = CTempDir::Read(damaged);
        // For the copy, the whole header and 20 bytes after it remain, so the cut lies beyond the
        // header; of the owner file, 10 bytes are left.
        bytes.resize(c.damageOwner ? 10 : CDocumentFormat::kHeaderSize + 20);
        // The stream is a temporary, closed at the end of the statement, so the cut file is on
        // disk before the recovery looks at it.
        std::ofstream(damaged, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Asked, the copy's read tells what is wrong with it first.
        if (c.asked) {
            m_boxes.AnswerChoice(0);
            m_boxes.Answer(MessageAnswer::Ok);
        }
        m_boxes.Answer(MessageAnswer::Ok);
        // The boxes shown add up over both cases, so each case counts only its own: the question,
        // the read's error and the notice make 3, the notice alone 1.
        const std::size_t before = m_boxes.ShownBoxes().size();
        OfferRecovery(m_boxes, Window().Files(), Autosave());

        ASSERT_EQ(m_boxes.ShownBoxes().size() - before, c.asked ? 3u : 1u);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, "The recovery copy " + copy + " cannot be read. It is kept.");
        EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 3:Welcome", "Frame 7:Setup"}));
        EXPECT_EQ(App().ProjectPath(), path);
        EXPECT_EQ(App().ChangeCount(), 0);
        EXPECT_TRUE(fs::exists(copy));
        EXPECT_TRUE(fs::exists(CRecoveryCopies::OwnerPathOf(copy)));
        EndRun();
    }
}

TEST_F(RecoveryTest, ACopyOfARunningDesignerIsNotOffered)
{
    Start();
    const CRecoveryCopies copies(CRecoveryCopies::DefaultFolder());
    const RecoveryOwner self = RecoveryOwner::Self("/nowhere/live.omd");
    // The reused case below differs from this process only in its start time, so there must be one
    // to compare.
    ASSERT_FALSE(self.started.empty());
    struct Case { const char* name; RecoveryOwner owner; bool running; };
    // A process id alone does not identify a designer, since the system hands ids out again; the
    // same id with another start time is another process.
    RecoveryOwner reused = self;
    reused.started += "1";
    RecoveryOwner ended = self;
    ended.pid = EndedPid();
    // Its id belongs to no running process here, but the host differs, so it cannot be looked up.
    // The copy then counts as in use and is left alone, which loses nothing.
    RecoveryOwner elsewhere = ended;
    elsewhere.host += "-elsewhere";
    const Case cases[] = {
        {"this process", self, true},
        {"its id used again by another process", reused, false},
        {"ended", ended, false},
        {"on another host, of which nothing is known", elsewhere, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CRecoveryCopies::IsRunning(c.owner), c.running);
        const std::string path = copies.CopyPathFor(c.owner);
        const std::vector<std::uint8_t> bytes = ProjectBytes();
        const std::span<const std::uint8_t> whole(bytes);
        copies.Write(path, c.owner, std::span(&whole, 1));
        std::vector<std::string> offered;
        for (const CRecoveryCopies::Found& found : copies.Orphans())
            offered.push_back(found.copyPath);
        // Only a copy whose owner is known to have ended is offered.
        EXPECT_EQ(offered, c.running ? std::vector<std::string>{} : std::vector<std::string>{path});
        // Removed so that the next case's list can hold only its own copy.
        CRecoveryCopies::Remove(path);
    }
    // The designer itself has nothing to ask about its own copy.
    Change("Changed");
    Autosave().RunOut();
    Autosave().Wait();
    OfferRecovery(m_boxes, Window().Files(), Autosave());
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

TEST_F(RecoveryTest, AnOwnerFileLeftWithoutItsCopyIsRemoved)
{
    Start();
    const std::string copy = LeaveCopy("/nowhere/a.omd", "A");
    fs::remove(copy);
    // Listing the orphans also tidies up: an owner file with no copy beside it is not reported but
    // deleted.
    EXPECT_TRUE(Autosave().Copies().Orphans().empty());
    EXPECT_FALSE(fs::exists(CRecoveryCopies::OwnerPathOf(copy)));
}

TEST_F(RecoveryTest, OwnerFilesKeepAnyPath)
{
    const CRecoveryCopies copies(CRecoveryCopies::DefaultFolder());
    // A newline, bytes that are not valid UTF-8 and an empty path must each come back from the
    // owner file unchanged. The copy's file name need not keep them: it may hold no space, newline
    // or 0xFF byte.
    for (const std::string& path : {std::string("/a b/c\nd.omd"), std::string("/x/\xff\xfe.omd"), std::string()}) {
        const RecoveryOwner owner = RecoveryOwner::Self(path);
        const std::string copy = copies.CopyPathFor(owner);
        // An empty list of pieces writes a copy without contents, which is enough where only the
        // owner file is read back.
        copies.Write(copy, owner, {});
        EXPECT_EQ(CRecoveryCopies::ReadOwner(copy), owner);
        EXPECT_EQ(fs::path(copy).filename().string().find_first_of(" \n\xff"), std::string::npos) << copy;
    }
}

}  // namespace
