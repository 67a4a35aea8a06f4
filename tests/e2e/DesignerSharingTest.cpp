// Two designers on one project on a real X server: the second one asks
// before it opens the project the first one has open.

#include "tests/e2e/DesignerSession.h"

#include "platform/desktop/ProcessLauncher.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <ostream>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

struct SecondCase {
    const char* name;
    const char* answer;  // to "... is already open in another OMDev ..."
    bool opened;         // read-only, under the project's name; else a new project
};

void PrintTo(const SecondCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerSharingTest : public DesignerSession, public ::testing::WithParamInterface<SecondCase> {
protected:
    void TearDown() override
    {
        if (m_second && m_second->IsRunning()) {
            ::kill(m_second->Pid(), SIGKILL);
            m_second->Wait();
        }
        DesignerSession::TearDown();
    }

    std::string LockFile() const
    {
        const std::filesystem::path file(m_file);
        return (file.parent_path() / ("." + file.filename().string() + ".lock")).string();
    }

    // The process id the lock names (its second line); 0 when there is none.
    long LockPid() const
    {
        const std::string text = CTempDir::ReadText(LockFile());
        const auto line = text.find('\n');
        return line == std::string::npos ? 0 : std::atol(text.c_str() + line + 1);
    }

    std::optional<CProcess> m_second;
};

TEST_P(DesignerSharingTest, ASecondDesignerAsksBeforeOpeningALockedProject)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_TRUE(WaitFor([&] { return LockPid() == m_designer->Pid(); }, kTimeout)) << "the first designer's lock";

    m_second = CProcessLauncher::StartIn(m_project.Dir().Path().string(), {OMDEV_PATH, m_file});
    ASSERT_TRUE(m_second.has_value());
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the second designer asks whether to open it anyway";
    ASSERT_NO_FATAL_FAILURE(Press(*box, GetParam().answer));
    ASSERT_TRUE(WaitForNoBox());

    // The second designer's main window: the project read-only, or a new one.
    const std::string title = MainTitle(GetParam().opened ? m_file : "Untitled");
    std::vector<CXWindows::Window> windows;
    ASSERT_TRUE(WaitFor(
        [&] {
            windows = m_x->WithTitle(title);
            std::erase(windows, m_main);
            return !windows.empty();
        },
        kStartTimeout))
        << "no second window titled " << title;
    EXPECT_EQ(LockPid(), m_designer->Pid()) << "the lock stays the first designer's";
    if (!GetParam().opened) {
        EXPECT_TRUE(WaitForBlock(kWhite, 400, 400)) << "the new project's first frame";
    }

    m_x->RequestClose(windows.front());
    ASSERT_TRUE(m_second->WaitFor(kTimeout)) << "nothing to save: the second designer ends";
    EXPECT_EQ(m_second->ExitCode(), 0);
    EXPECT_EQ(LockPid(), m_designer->Pid()) << "the second designer leaves the lock it did not take";

    m_x->RequestClose(m_main);
    ASSERT_TRUE(m_designer->WaitFor(kTimeout));
    EXPECT_EQ(m_designer->ExitCode(), 0);
    EXPECT_FALSE(std::filesystem::exists(LockFile())) << "the first designer takes its lock along";
}

INSTANTIATE_TEST_SUITE_P(Answers, DesignerSharingTest,
                         ::testing::Values(SecondCase{"YesOpensItReadOnly", "y", true},
                                           SecondCase{"NoGivesANewProject", "n", false}),
                         [](const ::testing::TestParamInfo<SecondCase>& info) { return info.param.name; });

}  // namespace
