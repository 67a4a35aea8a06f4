// Saving on a real X server where the project file is not a plain file
// the designer may replace: a read-only one and one reached through a
// symbolic link.

#include "tests/e2e/DesignerSession.h"
#include "tests/support/WaitFor.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <optional>

namespace {

namespace fs = std::filesystem;

using DesignerSaveTest = DesignerSession;

// The designer asks instead of replacing it; answered No, the file stays
// as it was, with its mode, and the change stays unsaved.
TEST_F(DesignerSaveTest, AReadOnlyProjectAsksForAnotherNameAndStaysAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_EQ(::chmod(m_file.c_str(), 0444), 0);
    const std::vector<std::uint8_t> before = CTempDir::Read(m_file);
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the designer asks for another name";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Escape"));  // No
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_EQ(Title(), MainTitle(m_file) + "*") << "the change is still not saved";
    EXPECT_EQ(CTempDir::Read(m_file), before);
    struct stat st {};
    ASSERT_EQ(::stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_FALSE(fs::exists(m_file + "~"));
    EXPECT_TRUE(m_designer->IsRunning());
}

// Saving a project opened through a link writes the file it names; the
// link stays a link, and the old version is kept beside the real file.
TEST_F(DesignerSaveTest, SavingThroughALinkUpdatesItsTargetAndKeepsTheLink)
{
    const std::string written = m_project.Write();
    fs::create_directory(m_project.File("real"));
    const std::string target = m_project.File("real/project.omd");
    fs::rename(written, target);
    const std::string link = m_project.File("link.omd");
    fs::create_symlink("real/project.omd", link);
    const std::vector<std::uint8_t> before = CTempDir::Read(target);
    m_file = target;
    ASSERT_NO_FATAL_FAILURE(Start(link, link));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(link) + "*")) << Title();

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved([](const QJsonObject& d) { return d["frames"].toArray().size() == 2; }))
        << "the target has the new frame";
    EXPECT_TRUE(WaitForTitle(MainTitle(link))) << Title();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(fs::read_symlink(link), "real/project.omd");
    EXPECT_TRUE(WaitFor([&] { return fs::exists(target + "~"); }, kTimeout));
    EXPECT_EQ(CTempDir::Read(target + "~"), before) << "the old version beside the real file";
    EXPECT_FALSE(fs::exists(link + "~"));
}

}  // namespace
