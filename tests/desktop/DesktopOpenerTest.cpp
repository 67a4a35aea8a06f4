#include "platform/desktop/DesktopOpener.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Puts a recording xdg-open first on PATH: it writes the number of its
// arguments and then each one on a line of its own to a file, and exits
// with the status it is told.
class DesktopOpenerTest : public ::testing::Test {
protected:
    DesktopOpenerTest()
        : m_bin(m_dir.Path() / "bin"),
          m_record(m_dir.Path() / "record"),
          m_path("PATH", m_bin.string() + ":" + (std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"))
    {
        fs::create_directory(m_bin);
        InstallOpener(0);
    }

    void InstallOpener(int status, const std::string& before = "")
    {
        WriteText(m_bin / "xdg-open",
                  "#!/bin/sh\n"
                  "printf '%s\\n' \"$#\" \"$@\" > " + ShellQuoted(m_record.string()) + "\n" +
                      before + "exit " + std::to_string(status) + "\n",
                  true);
    }

    // The arguments the opener got; empty when it did not run.
    std::vector<std::string> Recorded() const
    {
        std::istringstream in(ReadText(m_record));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    CTempDir m_dir;
    fs::path m_bin;
    fs::path m_record;
    CScopedEnv m_path;
};

struct TargetCase {
    std::string target;
    std::string argument;  // what the opener should get
};

TEST_F(DesktopOpenerTest, GivesTheTargetAsItsOneArgument)
{
    const std::vector<TargetCase> cases = {
        {"/media/cdrom/Read Me.pdf", "/media/cdrom/Read Me.pdf"},
        {"https://example.com/a?b=c&d=e#top", "https://example.com/a?b=c&d=e#top"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"it's \"quoted\" $(touch x) *.txt; exit 1", "it's \"quoted\" $(touch x) *.txt; exit 1"},
        {"docs/manual.html", "docs/manual.html"},
        // Would read as one of xdg-open's options.
        {"--help", "./--help"},
        {"-notes.txt", "./-notes.txt"},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.target);
        fs::remove(m_record);
        EXPECT_TRUE(CDesktopOpener().OpenAndWait(c.target));
        EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", c.argument}));
    }
}

TEST_F(DesktopOpenerTest, AnyNonZeroExitIsAFailure)
{
    // xdg-open: 1 bad syntax, 2 file missing, 3 no tool found, 4 action failed.
    const std::vector<std::pair<int, bool>> cases = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}};
    for (const auto& [status, bSucceeds] : cases) {
        SCOPED_TRACE(status);
        InstallOpener(status);
        EXPECT_EQ(CDesktopOpener().OpenAndWait("https://example.com/"), bSucceeds);
        EXPECT_EQ(Recorded().size(), 2u) << "it ran";
    }
}

TEST_F(DesktopOpenerTest, OpenReturnsTheRunningOpener)
{
    InstallOpener(5);
    std::optional<CProcess> opener = CDesktopOpener().Open("/some/file.txt");
    ASSERT_TRUE(opener);
    EXPECT_EQ(opener->Wait(), 5);
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", "/some/file.txt"}));
}

TEST_F(DesktopOpenerTest, AnOpenerThatCannotStartIsAFailure)
{
    fs::remove(m_bin / "xdg-open");
    const CScopedEnv path("PATH", m_bin.string());  // nothing else to find
    EXPECT_FALSE(CDesktopOpener().Open("/some/file.txt"));
    EXPECT_FALSE(CDesktopOpener().OpenAndWait("/some/file.txt"));
    EXPECT_FALSE(CDesktopOpener().ExploreFolder(m_dir.Path().string()));
    WriteText(m_bin / "xdg-open", "#!/bin/sh\nexit 0\n", false);  // there, but not executable
    EXPECT_FALSE(CDesktopOpener().OpenAndWait("/some/file.txt"));
}

TEST_F(DesktopOpenerTest, AnEmptyTargetIsNotOpened)
{
    EXPECT_FALSE(CDesktopOpener().Open(""));
    EXPECT_FALSE(CDesktopOpener().OpenAndWait(""));
    EXPECT_FALSE(CDesktopOpener().ExploreFolder(""));
    EXPECT_TRUE(Recorded().empty());
}

TEST_F(DesktopOpenerTest, AnOpenerStillRunningAfterThePatienceCountsAsOpened)
{
    // As xdg-open that runs the viewer itself: no verdict before it ends.
    InstallOpener(1, "sleep 2\n");
    EXPECT_TRUE(CDesktopOpener().OpenAndWait("/some/file.txt", std::chrono::milliseconds(100)));
    EXPECT_TRUE(WaitFor([&] { return Recorded().size() == 2; }, kWaitTimeout));
}

TEST_F(DesktopOpenerTest, AnOtherOpenerProgramCanBeNamed)
{
    const fs::path other = m_dir.Path() / "my opener";
    fs::rename(m_bin / "xdg-open", other);
    EXPECT_TRUE(CDesktopOpener(other.string()).OpenAndWait("/x"));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", "/x"}));
}

TEST_F(DesktopOpenerTest, ExploresExistingFoldersOnly)
{
    const fs::path folder = m_dir.Path() / "Setup Files";
    fs::create_directory(folder);
    WriteText(m_dir.Path() / "file.txt", "x");
    fs::create_directory_symlink(folder, m_dir.Path() / "link");

    EXPECT_TRUE(CDesktopOpener().ExploreFolder(folder.string()));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", folder.string()}));
    fs::remove(m_record);
    EXPECT_TRUE(CDesktopOpener().ExploreFolder((m_dir.Path() / "link").string()));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", (m_dir.Path() / "link").string()}));

    const std::vector<std::string> refused = {(m_dir.Path() / "file.txt").string(),
                                              (m_dir.Path() / "missing").string(),
                                              (m_dir.Path() / "file.txt" / "below").string()};
    for (const std::string& path : refused) {
        SCOPED_TRACE(path);
        fs::remove(m_record);
        EXPECT_FALSE(CDesktopOpener().ExploreFolder(path));
        EXPECT_TRUE(Recorded().empty()) << "the opener was started";
    }
}

TEST_F(DesktopOpenerTest, ExploringFailsWhenTheOpenerFails)
{
    InstallOpener(4);
    EXPECT_FALSE(CDesktopOpener().ExploreFolder(m_dir.Path().string()));
    EXPECT_EQ(Recorded(), (std::vector<std::string>{"1", m_dir.Path().string()}));
}

}  // namespace
