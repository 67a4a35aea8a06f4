// What Save and Save As do to the file already there: keep it as a backup
// when the user wants one, and never replace a read-only one.

#include "tests/designer/DesignerFixture.h"

#include "resources/StringTables.h"
#include "tests/support/TempDir.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/DesignerSettings.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <optional>

using namespace designer;

namespace {

namespace fs = std::filesystem;
using Kind = CScriptedFileDialogs::Kind;

// The tests loop over cases and run a whole designer for each one: SavedAndChanged starts it, and
// the end of the loop body resets m_window and then m_app before the next round. m_dir lasts for
// the whole test, so files of earlier rounds stay there and each round needs a path of its own.
class ProjectSaveTest : public DesignerTest {
protected:
    // A project saved once to path, then changed.
    void SavedAndChanged(const std::string& path)
    {
        Start();
        // The path is queued before the command is dispatched, because the dispatch runs the
        // complete Save As, dialog included, before it returns; the check for the file follows at
        // once.
        m_dialogs.AnswerSaveFile(path);
        Window().Dispatcher().Dispatch(cmd::kSaveAs);
        ASSERT_TRUE(fs::exists(path));
        // The new title makes the next save write other bytes than the first one.
        // UpdateChangeCount alone would mark the project as changed without giving the tests a
        // difference to see in the file.
        App().Settings().m_strDefaultTitle += " changed";
        App().UpdateChangeCount(true);
    }
    void Save() { Window().Dispatcher().Dispatch(cmd::kSave); }

    const CTempDir m_dir;
};

TEST_F(ProjectSaveTest, SaveKeepsTheOldVersionAsTheSettingSays)
{
    const struct {
        const char* what;
        std::optional<bool> keep;  // nullopt: never set
        bool backup;
    } cases[] = {
        {"not set: on", std::nullopt, true},
        {"on", true, true},
        {"off", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without the clear, a value stored earlier could still be there, and the first case would
        // not test an absent setting.
        DesignerSettings().clear();
        if (c.keep)
            DesignerSettings().setValue("Save/KeepBackup", *c.keep);
        // Gives p-unset.omd, p-on.omd and p-off.omd. With one shared name, the first save of a
        // later round would replace an existing file and could leave a backup before the round has
        // begun.
        const std::string path = m_dir.File(std::string("p-") + (c.keep ? (*c.keep ? "on" : "off") : "unset") + ".omd");
        SavedAndChanged(path);
        // Read before the second save: these bytes must differ from the new file and, where a
        // backup is kept, equal the file with "~" appended to its name.
        const auto first = CTempDir::Read(path);
        EXPECT_FALSE(fs::exists(path + "~")) << "a new file has no old version";
        Save();
        EXPECT_EQ(App().ChangeCount(), 0);
        EXPECT_NE(CTempDir::Read(path), first);
        EXPECT_EQ(fs::exists(path + "~"), c.backup);
        if (c.backup) {
            EXPECT_EQ(CTempDir::Read(path + "~"), first);
        }
        EXPECT_TRUE(m_boxes.ShownBoxes().empty());
        m_window.reset();
        m_app.reset();
    }
}

// A project whose mode grants no write permission is not replaced, even
// for root: Save asks, and Yes runs Save As.
TEST_F(ProjectSaveTest, AReadOnlyProjectAsksForAnotherName)
{
    const struct {
        const char* what;
        MessageAnswer answer;
        std::optional<std::string> saveAs;  // nullopt: the dialog is cancelled
        bool saved;
    } cases[] = {
        {"No", MessageAnswer::No, std::nullopt, false},
        {"Yes, then Cancel", MessageAnswer::Yes, std::nullopt, false},
        {"Yes, then another name", MessageAnswer::Yes, "other.omd", true},
    };
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The names run locked1.omd, locked2.omd, locked3.omd, so no round tries to write its
        // first version over the read-only file of the round before.
        const std::string path = m_dir.File("locked" + std::to_string(++run) + ".omd");
        SavedAndChanged(path);
        // The mode changes only after SavedAndChanged, which has to create the file itself.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        const auto before = CTempDir::Read(path);
        m_boxes.Answer(c.answer);
        // Only Yes leads on to the file dialog, so only then is a path or a cancel queued for it.
        if (c.answer == MessageAnswer::Yes) {
            if (c.saveAs)
                m_dialogs.AnswerSaveFile(m_dir.File(*c.saveAs));
            else
                m_dialogs.Cancel(Kind::SaveFile);
        }
        // SavedAndChanged has already shown a Save As dialog, so the checks below count from here
        // instead of from zero.
        const std::size_t dialogs = m_dialogs.ShownDialogs().size();
        const std::size_t boxes = m_boxes.ShownBoxes().size();
        Save();
        ASSERT_EQ(m_boxes.ShownBoxes().size(), boxes + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text,
                  DesignerStrings().Format(strings::designer::kReadOnlySaveAsQuestion, {path}));
        EXPECT_EQ(m_boxes.ShownBoxes().back().buttons, MessageButtons::YesNo);
        EXPECT_EQ(m_dialogs.ShownDialogs().size(), dialogs + (c.answer == MessageAnswer::Yes ? 1u : 0u));
        EXPECT_EQ(CTempDir::Read(path), before) << "the read-only file is left as it was";
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // The mask drops the file type bits and keeps the permissions, which shows that Save did
        // not make the file writable either.
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        EXPECT_FALSE(fs::exists(path + "~"));
        // The one change counted by SavedAndChanged stays at 1 after No or Cancel, and only a
        // completed save brings it to 0.
        EXPECT_EQ(App().ChangeCount(), c.saved ? 0 : 1);
        EXPECT_EQ(App().ProjectPath(), c.saved ? m_dir.File(*c.saveAs) : path);
        if (c.saved) {
            EXPECT_TRUE(fs::exists(m_dir.File(*c.saveAs)));
        }
        m_window.reset();
        m_app.reset();
    }
}

// Save As onto a read-only file asks the same question and offers the
// dialog again.
TEST_F(ProjectSaveTest, SaveAsOntoAReadOnlyFileAsksAgain)
{
    const std::string locked = m_dir.File("locked.omd");
    const std::string other = m_dir.File("other.omd");
    std::ofstream(locked) << "someone else's";
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    Start();
    App().UpdateChangeCount(true);
    // The answers are queued in the order one Save As uses them: the locked path, Yes to the
    // question, then the second path in the dialog that comes up again.
    m_dialogs.AnswerSaveFile(locked);
    m_boxes.Answer(MessageAnswer::Yes);
    m_dialogs.AnswerSaveFile(other);
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              DesignerStrings().Format(strings::designer::kReadOnlySaveAsQuestion, {locked}));
    EXPECT_EQ(m_dialogs.ShownDialogs().size(), 2u);
    const std::string kept = "someone else's";
    EXPECT_EQ(CTempDir::Read(locked), std::vector<std::uint8_t>(kept.begin(), kept.end()));
    EXPECT_EQ(App().ProjectPath(), other);
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_TRUE(fs::exists(other));
}

}  // namespace
