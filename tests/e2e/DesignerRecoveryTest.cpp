// A designer killed with unsaved changes: its recovery copy, and the next
// start that offers it and brings the changes back into the project.

#include "tests/e2e/DesignerSession.h"
#include "tests/tools/OmtoolRun.h"
#include "tests/support/WaitFor.h"

#include <QJsonArray>
#include <QSettings>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

class DesignerRecoveryTest : public DesignerSession {
protected:
    // The recovery copies below the designer's data folder.
    std::vector<std::string> Copies() const
    {
        std::vector<std::string> copies;
        std::error_code ignored;
        for (fs::recursive_directory_iterator it(DataHome(), ignored), end; it != end; it.increment(ignored)) {
            const std::string name = it->path().filename().string();
            if (it->path().extension() == ".omd" && name[0] != '.')
                copies.push_back(it->path().string());
        }
        return copies;
    }
    void SetShortInterval() const
    {
        QSettings settings(QString::fromStdString(ConfigHome() + "/Dravenna/Ombrix Developer.conf"),
                           QSettings::IniFormat);
        settings.setValue("Autosave/IntervalSeconds", 1);
    }
    // Waits for one recovery copy of frames frames; its content.
    QJsonObject WaitForCopy(int frames) const
    {
        QJsonObject copied;
        const bool found = WaitFor(
            [&] {
                const std::vector<std::string> copies = Copies();
                return copies.size() == 1 && (copied = Dump(copies[0]))["frames"].toArray().size() == frames;
            },
            kTimeout);
        EXPECT_TRUE(found) << "no recovery copy of " << frames << " frames";
        return copied;
    }
    void Kill()
    {
        ::kill(m_designer->Pid(), SIGKILL);
        ASSERT_TRUE(m_designer->WaitFor(kTimeout));
    }
    static QJsonObject Dump(const std::string& path)
    {
        const ToolRun run = Omtool({"dump-doc", QString::fromStdString(path)});
        return run.status == 0 ? run.json : QJsonObject();
    }
};

TEST_F(DesignerRecoveryTest, AKilledDesignersChangesAreRecoveredAtTheNextStartAndSavedToTheProject)
{
    SetShortInterval();
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    const QJsonObject original = SavedDocument();
    ASSERT_EQ(original["frames"].toArray().size(), 1);
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));  // a new frame
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();

    // The copy holds the new frame; the project's file does not.
    const QJsonObject copied = WaitForCopy(2);
    ASSERT_FALSE(copied.isEmpty());
    EXPECT_EQ(SavedDocument(), original);
    EXPECT_EQ(Title(), MainTitle(m_file) + "*") << "the copy is no save";

    ASSERT_NO_FATAL_FAILURE(Kill());
    EXPECT_EQ(SavedDocument(), original);

    ASSERT_NO_FATAL_FAILURE(Start(m_file, m_file));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the question about the copy";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Return"));  // Recover, the default
    ASSERT_TRUE(WaitForNoBox());
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file))) << Title();
    QJsonObject saved;
    ASSERT_TRUE(WaitForSaved([&](const QJsonObject& d) { return (saved = d)["frames"].toArray().size() == 2; }));
    // Field by field what the killed designer had.
    for (const QString& key : copied.keys())
        EXPECT_EQ(saved[key], copied[key]) << key.toStdString();
    EXPECT_EQ(saved.keys(), copied.keys());
    const QJsonArray frames = saved["frames"].toArray();
    EXPECT_EQ(frames[0]["name"].toString(), "Frame 1");
    EXPECT_EQ(frames[0]["title"].toString(), "Opened");
    EXPECT_EQ(frames[1]["name"].toString(), "Frame 2");
    EXPECT_EQ(frames[1]["title"].toString(), "Fresh");

    // Saved: no copy is left, the killed designer's nor this one's.
    EXPECT_TRUE(WaitFor([&] { return Copies().empty(); }, kTimeout));
    m_x->RequestClose(m_main);
    ASSERT_TRUE(m_designer->WaitFor(kTimeout)) << "saved: no question";
}

TEST_F(DesignerRecoveryTest, AnUntitledProjectIsRecoveredWithoutAFileOnTheCommandLine)
{
    SetShortInterval();
    ASSERT_NO_FATAL_FAILURE(Start("", "Untitled"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));  // a second frame
    ASSERT_TRUE(WaitForTitle(MainTitle("Untitled*"))) << Title();
    ASSERT_FALSE(WaitForCopy(2).isEmpty());
    ASSERT_NO_FATAL_FAILURE(Kill());

    ASSERT_NO_FATAL_FAILURE(Start("", "Untitled"));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the question about the copy";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Return"));  // Recover
    ASSERT_TRUE(WaitForNoBox());
    ASSERT_TRUE(WaitForTitle(MainTitle("Untitled*"))) << Title();
    // The recovered changes are this designer's now: its own copy holds them.
    ASSERT_FALSE(WaitForCopy(2).isEmpty());

    // Closed without saving: the changes are given up, and so is the copy.
    m_x->RequestClose(m_main);
    const std::optional<CXWindows::Window> question = WaitForBox();
    ASSERT_TRUE(question) << "save changes?";
    ASSERT_NO_FATAL_FAILURE(Press(*question, "n"));
    ASSERT_TRUE(m_designer->WaitFor(kTimeout));
    EXPECT_EQ(m_designer->ExitCode(), 0);
    EXPECT_TRUE(Copies().empty());
}

}  // namespace
