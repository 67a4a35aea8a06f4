#include "platform/desktop/DriveRoot.h"

#include "platform/desktop/ProcessLauncher.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

std::string Expected()
{
    return fs::canonical(DESKTOP_TESTS_PATH).parent_path().string() + "/";
}

TEST(ProgramFolderTest, IsTheFolderOfThisProgram)
{
    EXPECT_EQ(CDriveRoot::ProgramFolder(), Expected());
}

// Started by LinksAreResolved through links, this program only writes the
// folder it finds to the file OMBRIX_PROGRAM_FOLDER_OUT names, before any
// test runs.
const bool g_bReportedFolder = [] {
    const char* out = std::getenv("OMBRIX_PROGRAM_FOLDER_OUT");
    if (!out)
        return false;
    WriteText(out, CDriveRoot::ProgramFolder());
    std::_Exit(0);
}();

TEST(ProgramFolderTest, LinksAreResolved)
{
    // The program started through a link to it, in a linked folder.
    const CTempDir dir;
    fs::create_directory(dir.Path() / "real");
    fs::create_symlink(DESKTOP_TESTS_PATH, dir.Path() / "real" / "program");
    fs::create_directory_symlink(dir.Path() / "real", dir.Path() / "linked");
    const std::string out = dir.File("folder.txt");
    const CScopedEnv env("OMBRIX_PROGRAM_FOLDER_OUT", out);
    std::optional<CProcess> child = CProcessLauncher::Start(
        {(dir.Path() / "linked" / "program").string()});
    ASSERT_TRUE(child);
    ASSERT_TRUE(child->WaitFor(std::chrono::seconds(60)));
    ASSERT_EQ(child->ExitCode(), 0);
    EXPECT_EQ(ReadText(out), Expected());
}

}  // namespace
