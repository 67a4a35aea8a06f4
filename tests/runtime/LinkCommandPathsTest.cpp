// The link commands other than Launch Application on a scripted desktop:
// Open Document with its console actions, web addresses, folders, Quit and
// Jump to Frame, and how workers stand to the click and to the console.

#include "tests/runtime/ScriptedCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

struct DocumentCase {
    const char* name;
    std::int32_t action;
    bool opens;        // the desktop's opener starts (and runs a second)
    Strings requests;  // what the console's window is asked, in order
    long long backAt;  // when it comes to the front; -1: never
    friend void PrintTo(const DocumentCase& c, std::ostream* out) { *out << c.name; }
};

class OpenDocumentTest : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(OpenDocumentTest, TheConsoleActionLastsWhileTheOpenerRuns)
{
    const DocumentCase& c = GetParam();
    CScriptedCommands s;
    s.desktop->ProgramsRun(c.opens ? std::optional(1000ms) : std::nullopt);
    s.commands.RunCommand(MakeLink(kOpenDocument, c.action, "/media/cd/docs/read me.txt"));
    EXPECT_EQ(s.desktop->OpenedDocuments(), Strings{"/media/cd/docs/read me.txt"});
    EXPECT_TRUE(s.desktop->StartedPrograms().empty());
    EXPECT_EQ(s.window->What(), c.requests);
    EXPECT_EQ(s.window->BackAt(), c.backAt);
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OpenDocumentTest,
    ::testing::Values(DocumentCase{"Hide", kActionHide, true, {"hide", "show", "front"}, 1000},
                      DocumentCase{"Disable", kActionDisable, true, {"disable", "enable", "front"}, 1000},
                      DocumentCase{"Nothing", kActionNothing, true, {"front"}, 1000},
                      DocumentCase{"ExitClosesWithoutWaiting", kActionExit, true, {"close"}, -1},
                      DocumentCase{"NotOpenedComesBackSilently", kActionHide, false, {"hide", "show", "front"}, 0},
                      DocumentCase{"NotOpenedWithExitKeepsTheConsole", kActionExit, false, {"front"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Commands that leave the console as it is, whatever action the link holds.
struct CommandCase {
    const char* name;
    std::int32_t command;
    bool opens;          // addresses and folders open
    Strings requests;    // what the console's window is asked
    Strings addresses;   // what the desktop was asked to open
    Strings folders;     // and to explore
    friend void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }
};

class LinkCommandTest : public ::testing::TestWithParam<CommandCase> {};

TEST_P(LinkCommandTest, DoesWhatTheLinkSays)
{
    const CommandCase& c = GetParam();
    CScriptedCommands s;
    s.desktop->OpensAddressesAndFolders(c.opens);
    CLinkObject link = MakeLink(c.command, kActionHide, "/media/cd/docs");
    link.m_strURL = "https://example.org/a?b=1";
    link.m_nFrame = 3;
    s.commands.RunCommand(link);
    EXPECT_EQ(s.window->What(), c.requests);
    EXPECT_EQ(s.desktop->OpenedAddresses(), c.addresses);
    EXPECT_EQ(s.desktop->ExploredFolders(), c.folders);
    EXPECT_TRUE(s.desktop->StartedPrograms().empty());
    EXPECT_TRUE(s.desktop->OpenedDocuments().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LinkCommandTest,
    ::testing::Values(
        CommandCase{"Quit", kQuit, true, {"close"}, {}, {}},
        CommandCase{"JumpToFrame", kJumpToFrame, true, {"frame 3"}, {}, {}},
        CommandCase{"WebHyperlink", kWebHyperlink, true, {}, {"https://example.org/a?b=1"}, {}},
        CommandCase{"WebHyperlinkNotOpened", kWebHyperlink, false,
                    {"say: Unable to open URL: https://example.org/a?b=1.  No Web Browser installed."},
                    {"https://example.org/a?b=1"}, {}},
        CommandCase{"ExploreFolder", kExploreFolder, true, {}, {}, {"/media/cd/docs"}},
        CommandCase{"ExploreFolderNotOpened", kExploreFolder, false,
                    {"say: Ombrix cannot locate the folder /media/cd/docs."}, {}, {"/media/cd/docs"}},
        CommandCase{"UnknownCommand", 9, true, {}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Workers kept until the test runs them.
class DeferredWorkersTest : public ::testing::Test {
protected:
    std::shared_ptr<CScriptedDesktop> m_desktop = std::make_shared<CScriptedDesktop>();
    std::shared_ptr<CScriptedConsoleWindow> m_window = std::make_shared<CScriptedConsoleWindow>(*m_desktop);
    std::vector<runtime::CLinkCommands::Work> m_workers;
    std::optional<runtime::CLinkCommands> m_commands{
        std::in_place, m_desktop, m_window, [this](runtime::CLinkCommands::Work work) { m_workers.push_back(work); }};
};

// The click returns at once: the desktop is asked only on the worker.
TEST_F(DeferredWorkersTest, TheClickLeavesTheDesktopToTheWorker)
{
    for (std::int32_t command : {kOpenDocument, kLaunchApplication, kWebHyperlink, kExploreFolder})
        m_commands->RunCommand(MakeLink(command, kActionNothing, "/media/cd/x"));
    EXPECT_EQ(m_workers.size(), 4u);
    EXPECT_TRUE(m_desktop->StartedPrograms().empty());
    EXPECT_TRUE(m_desktop->OpenedDocuments().empty());
    EXPECT_TRUE(m_desktop->OpenedAddresses().empty());
    EXPECT_TRUE(m_desktop->ExploredFolders().empty());
}

TEST_F(DeferredWorkersTest, AWorkerThatOutlivesTheCommandsReachesNoWindow)
{
    m_desktop->ProgramsRun(std::nullopt);  // would be restored and told
    m_commands->RunCommand(MakeLink(kLaunchApplication, kActionHide, "\"/media/cd/setup.exe\""));
    m_commands.reset();
    ASSERT_EQ(m_workers.size(), 1u);
    m_workers[0]();
    EXPECT_EQ(m_desktop->StartedPrograms().size(), 1u);
    EXPECT_EQ(m_window->What(), Strings{"hide"});
}

}  // namespace
