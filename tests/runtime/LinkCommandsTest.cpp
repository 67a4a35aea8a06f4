// What the player tells the user when a link's command fails: each command
// runs on its worker thread and its message comes through the window's
// thread to the (scripted) message box. A stand-in for the desktop's opener
// first on the PATH fails every request.

#include "runtime/ConsoleApp.h"
#include "tests/runtime/ConsoleFolder.h"
#include "runtime/LinkCommands.h"
#include "runtime/MainFrame.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace {

using namespace runtime;
using namespace std::chrono_literals;

struct FailureCase {
    const char* name;
    std::int32_t command;
    const char* target;
    const char* commandLine;
    const char* url;
    const char* message;
    friend void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }
};

class LinkFailureTest : public ::testing::TestWithParam<FailureCase> {
protected:
    void SetUp() override
    {
        const std::string script = m_bin.File("xdg-open");
        std::ofstream(script) << "#!/bin/sh\nexit 3\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_path.emplace("PATH", m_bin.Path().string() + ":" + std::getenv("PATH"));
        m_folder.AddFrame(2, 100, 80);
        m_folder.Build();
        ASSERT_TRUE(m_app.Load("", "/"));
    }

    // Lets the window's thread run until a box has been shown.
    bool WaitForBox(const CScriptedMessageBox& boxes)
    {
        return QTest::qWaitFor([&] { return !boxes.ShownBoxes().empty(); }, 10000);
    }

    CTempDir m_bin;
    std::optional<CScopedEnv> m_path;  // our xdg-open first
    CConsoleFolder m_folder;
    CScriptedMessageBox m_boxes;
    CScriptedSoundOutput m_sounds;
    CConsoleApp m_app{m_boxes, m_sounds};
};

TEST_P(LinkFailureTest, SaysWhatCouldNotBeOpened)
{
    const FailureCase& c = GetParam();
    CMainFrame window(m_app);
    CLinkCommands commands(window);
    CLinkObject link;
    link.m_nCommand = c.command;
    link.m_nAction = kActionNothing;
    link.m_strTarget = c.target;
    link.m_strCommandLine = c.commandLine;
    link.m_strURL = c.url;
    CScriptedMessageBox& boxes = m_boxes;
    boxes.Answer(MessageAnswer::Ok);
    commands.RunCommand(link);
    ASSERT_TRUE(WaitForBox(boxes));
    EXPECT_EQ(boxes.ShownBoxes()[0].text, c.message);
    EXPECT_EQ(boxes.ShownBoxes()[0].caption, "Ombrix");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LinkFailureTest,
    ::testing::Values(
        FailureCase{"WebHyperlink", kWebHyperlink, "", "", "https://example.org/a?b=1",
                    "Unable to open URL: https://example.org/a?b=1.  No Web Browser installed."},
        FailureCase{"ExploreFolder", kExploreFolder, "/no/such/folder", "", "",
                    "Ombrix cannot locate the folder /no/such/folder."},
        FailureCase{"LaunchApplication", kLaunchApplication, "/no/such/program", "-x", "",
                    "Ombrix could not locate the specified application:\nApplication Path:/no/such/program\n"
                    "Command Line Args:-x"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
