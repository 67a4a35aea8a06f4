// Launch Application on a scripted desktop: what becomes of the console
// while the program runs, how long it waits for a second window the program
// leaves behind, what the program is started with, and what the user is
// told when it cannot be started.

#include "tests/runtime/ScriptedCommands.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

constexpr const char* kTarget = "\"/media/cd/setup/setup.exe\"";
constexpr const char* kNotFound =
    "say: Ombrix could not locate the specified application:\nApplication Path:\"/media/cd/setup/setup.exe\"\n"
    "Command Line Args:-q";

struct ActionCase {
    const char* name;
    std::int32_t action;
    bool starts;          // the program can be started (and runs a second)
    Strings requests;     // what the console's window is asked, in order
    long long backAt;     // when it comes to the front; -1: never
    friend void PrintTo(const ActionCase& c, std::ostream* out) { *out << c.name; }
};

class LaunchActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(LaunchActionTest, TheConsoleActionLastsWhileTheProgramRuns)
{
    const ActionCase& c = GetParam();
    CScriptedCommands s;
    s.desktop->ProgramsRun(c.starts ? std::optional(1000ms) : std::nullopt);
    s.commands.RunCommand(MakeLink(kLaunchApplication, c.action, kTarget, "-q"));
    EXPECT_EQ(s.window->What(), c.requests);
    EXPECT_EQ(s.window->BackAt(), c.backAt);
    for (const auto& r : s.window->Requests()) {
        if (r.what == "hide" || r.what == "disable" || r.what == "close") {
            EXPECT_EQ(r.at, 0) << r.what << " comes with the click";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Actions, LaunchActionTest,
    ::testing::Values(ActionCase{"Hide", kActionHide, true, {"hide", "show", "front"}, 1000},
                      ActionCase{"Disable", kActionDisable, true, {"disable", "enable", "front"}, 1000},
                      ActionCase{"Nothing", kActionNothing, true, {"front"}, 1000},
                      ActionCase{"UnknownActsAsNothing", 17, true, {"front"}, 1000},
                      ActionCase{"ExitClosesWithoutWaiting", kActionExit, true, {"close"}, -1},
                      ActionCase{"HideNotStarted", kActionHide, false, {"hide", "show", "front", kNotFound}, 0},
                      ActionCase{"DisableNotStarted", kActionDisable, false, {"disable", "enable", "front", kNotFound}, 0},
                      ActionCase{"NothingNotStarted", kActionNothing, false, {"front", kNotFound}, 0},
                      ActionCase{"ExitNotStartedKeepsTheConsole", kActionExit, false, {"front", kNotFound}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The launcher runs for two seconds; the console hides meanwhile and comes
// back when the launcher has ended, unless a second window is to be waited
// for. The desktop's clock is exact: every look for the window is one
// quarter second, so one look too many or too few shows in both the count
// and the time the console comes back.
struct SecondWindowCase {
    const char* name;
    bool track;
    struct Shown {
        const char* title;
        int from, until;
    };
    std::vector<Shown> windows;
    long long backAt;  // ms on the desktop's clock
    int looks;         // times the window was looked for
    friend void PrintTo(const SecondWindowCase& c, std::ostream* out) { *out << c.name; }
};

class SecondWindowTest : public ::testing::TestWithParam<SecondWindowCase> {};

TEST_P(SecondWindowTest, TheConsoleComesBackWhenTheSecondWindowIsDone)
{
    const SecondWindowCase& c = GetParam();
    CScriptedCommands s;
    s.desktop->ProgramsRun(2000ms);
    for (const auto& w : c.windows)
        s.desktop->WindowShows(w.title, std::chrono::milliseconds(w.from), std::chrono::milliseconds(w.until));
    CLinkObject link = MakeLink(kLaunchApplication, kActionHide, kTarget);
    link.m_bTrackSecondWindow = c.track;
    link.m_strSecondTitle = "Setup";
    s.commands.RunCommand(link);
    EXPECT_EQ(s.window->What(), (Strings{"hide", "show", "front"}));
    EXPECT_EQ(s.window->BackAt(), c.backAt);
    EXPECT_EQ(s.desktop->WindowLookups(), c.looks);
}

INSTANTIATE_TEST_SUITE_P(
    Tracking, SecondWindowTest,
    ::testing::Values(
        SecondWindowCase{"NotTracked", false, {{"Setup", 500, 20000}}, 2000, 0},
        SecondWindowCase{"CameAndWentWhileTheLauncherRan", true, {{"Setup", 500, 1000}}, 2000, 8},
        SecondWindowCase{"CameAndWentAndCameBackLater", true, {{"Setup", 500, 1000}, {"Setup", 1500, 6000}}, 2000, 8},
        SecondWindowCase{"CameAndWentAndOpensAgainAfterTheLauncher", true, {{"Setup", 500, 1000}, {"Setup", 3000, 6000}},
                         2000, 8},
        SecondWindowCase{"StillOpenWhenTheLauncherEnds", true, {{"Setup", 500, 5000}}, 5000, 22},
        SecondWindowCase{"OpensAfterTheLauncherEnds", true, {{"Setup", 3000, 6000}}, 6000, 26},
        SecondWindowCase{"OnlyTheFirstOpeningAfterTheLauncherCounts", true, {{"Setup", 3000, 4000}, {"Setup", 5000, 8000}},
                         4000, 18},
        SecondWindowCase{"NeverOpensSoAboutSevenSeconds", true, {}, 9000, 36},
        SecondWindowCase{"OpensTooLate", true, {{"Setup", 9500, 20000}}, 9000, 36},
        SecondWindowCase{"OnlyTheExactTitleCounts", true, {{"Setup 2", 500, 20000}}, 9000, 36}),
    [](const auto& info) { return std::string(info.param.name); });

// The program is started from the target (quoted when read), taken whole,
// and the command line, split as the Windows player's programs expect, in
// the player's own folder.
TEST(LaunchCommandLine, TheTargetAndTheCommandLineBecomeTheArguments)
{
    struct Case { const char* target; const char* commandLine; Strings argv; };
    for (const Case& c : {
             Case{kTarget, "", {"/media/cd/setup/setup.exe"}},
             Case{"\"/media/cd/my setup.exe\"", "-q \"C:\\Program Files\\App\" two",
                  {"/media/cd/my setup.exe", "-q", "C:\\Program Files\\App", "two"}},
             // A target's own quotes, backslashes and blanks are part of the
             // file name: they neither end it nor add arguments.
             Case{"\"/media/cd/a\" -rf \"b.exe\"", "", {"/media/cd/a\" -rf \"b.exe"}},
             Case{"\"/media/cd/x\\\" y\"", "-q", {"/media/cd/x\\\" y", "-q"}},
             Case{"\"/media/cd/\"\"\tz\"", "\"a\"\"b c\"", {"/media/cd/\"\"\tz", "a\"b c"}},
             Case{"\"/media/cd/set\nup\"", "", {"/media/cd/set\nup"}},
         }) {
        SCOPED_TRACE(std::string(c.target) + " " + c.commandLine);
        CScriptedCommands s;
        s.commands.RunCommand(MakeLink(kLaunchApplication, kActionNothing, c.target, c.commandLine));
        ASSERT_EQ(s.desktop->StartedPrograms().size(), 1u);
        EXPECT_EQ(s.desktop->StartedPrograms()[0], (CScriptedDesktop::Started{c.argv, ""}));
    }
}

}  // namespace
