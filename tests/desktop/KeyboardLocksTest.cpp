#include "platform/desktop/KeyboardLocks.h"

#include "platform/desktop/ProcessLauncher.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <ostream>

// Where gtest looks for it: beside LockState.
static void PrintTo(const LockState& state, std::ostream* out)
{
    *out << "{caps " << state.capsLock << ", num " << state.numLock << ", scroll " << state.scrollLock << "}";
}

namespace {

// Each test has its own X server; the keys are pressed there with xdotool,
// as a user would.
class KeyboardLocksTest : public ::testing::Test {
protected:
    // Runs the program with DISPLAY naming our server; true when it exited 0.
    bool Run(const std::vector<std::string>& argv)
    {
        const CScopedEnv display("DISPLAY", m_server.DisplayName());
        std::optional<CProcess> process = CProcessLauncher::Start(argv);
        if (!process)
            return false;
        if (!process->WaitFor(std::chrono::seconds(20))) {
            ::kill(process->Pid(), SIGKILL);
            process->Wait();
            return false;
        }
        return process->ExitCode() == 0;
    }

    void Press(const std::string& key) { ASSERT_TRUE(Run({"xdotool", "key", key})) << key; }

    // Waits until the lights read as expected; the server handles the key
    // after xdotool has left.
    static void ExpectLights(CKeyboardLocks& locks, const LockState& expected)
    {
        std::optional<LockState> last;
        EXPECT_TRUE(WaitFor([&] {
            last = locks.Query();
            return last == expected;
        }, kWaitTimeout)) << "expected " << ::testing::PrintToString(expected) << ", last read "
            << (last ? ::testing::PrintToString(*last) : "nothing");
    }

    // Reloads the server's keymap with each replacement made in its text
    // (as xkbcomp writes it).
    void EditKeymap(const std::vector<std::pair<std::string, std::string>>& replacements)
    {
        const std::string file = m_dir.File("keymap.xkb");
        ASSERT_TRUE(Run({"xkbcomp", "-w0", m_server.DisplayName(), file}));
        std::string keymap = ReadText(file);
        for (const auto& [from, to] : replacements) {
            const std::size_t at = keymap.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            for (std::size_t i = at; i != std::string::npos; i = keymap.find(from, i + to.size()))
                keymap.replace(i, from.size(), to);
        }
        WriteText(file, keymap);
        ASSERT_TRUE(Run({"xkbcomp", "-w0", file, m_server.DisplayName()}));
    }

    CXvfbServer m_server;
    CTempDir m_dir;
};

TEST_F(KeyboardLocksTest, FollowsCapsLockAndNumLock)
{
    CKeyboardLocks locks(m_server.DisplayName());
    EXPECT_EQ(locks.Query(), (LockState{false, false, false}));
    Press("Caps_Lock");
    ExpectLights(locks, {true, false, false});
    Press("Num_Lock");
    ExpectLights(locks, {true, true, false});
    Press("Caps_Lock");
    ExpectLights(locks, {false, true, false});
    Press("Num_Lock");
    ExpectLights(locks, {false, false, false});
}

TEST_F(KeyboardLocksTest, FollowsScrollLockWhereTheKeyboardHasIt)
{
    // The server's default keymap names the light but gives the key no
    // modifier to lock.
    EditKeymap({{"    modifier_map Lock { <CAPS> };", "    modifier_map Lock { <CAPS> };\n    modifier_map Mod3 { <SCLK> };"}});
    CKeyboardLocks locks(m_server.DisplayName());
    Press("Scroll_Lock");
    ExpectLights(locks, {false, false, true});
    Press("Caps_Lock");
    ExpectLights(locks, {true, false, true});
    Press("Scroll_Lock");
    ExpectLights(locks, {true, false, false});
}

TEST_F(KeyboardLocksTest, WithoutNamedLightsReadsTheLockedModifiers)
{
    EditKeymap({{"\"Caps Lock\"", "\"Capitals\""}, {"\"Num Lock\"", "\"Numbers\""}});
    ASSERT_TRUE(Run({"xkbcomp", "-w0", m_server.DisplayName(), m_dir.File("check.xkb")}));
    const std::string keymap = ReadText(m_dir.File("check.xkb"));
    ASSERT_EQ(keymap.find("\"Caps Lock\""), std::string::npos) << "the lights still have their names";
    ASSERT_EQ(keymap.find("\"Num Lock\""), std::string::npos);

    CKeyboardLocks locks(m_server.DisplayName());
    EXPECT_EQ(locks.Query(), (LockState{false, false, false}));
    Press("Num_Lock");
    ExpectLights(locks, {false, true, false});
    Press("Caps_Lock");
    ExpectLights(locks, {true, true, false});
    Press("Num_Lock");
    ExpectLights(locks, {true, false, false});
}

TEST_F(KeyboardLocksTest, KeepsTheConnectionItOpened)
{
    const CScopedEnv display("DISPLAY", m_server.DisplayName());
    CKeyboardLocks locks;
    {
        const CScopedEnv noDisplay("DISPLAY", std::nullopt);
        Press("Caps_Lock");  // Run names the server itself
        ExpectLights(locks, {true, false, false});
    }
}

TEST_F(KeyboardLocksTest, NothingWithoutADisplay)
{
    {
        const CScopedEnv noDisplay("DISPLAY", std::nullopt);
        EXPECT_EQ(CKeyboardLocks().Query(), std::nullopt);
    }
    // The stopped server's display over TCP, where no X server of the
    // tests listens: its number may be taken again at once by a server
    // another test starts.
    const std::string gone = "127.0.0.1" + m_server.DisplayName();
    m_server.Stop();
    EXPECT_EQ(CKeyboardLocks(gone).Query(), std::nullopt);
}

TEST_F(KeyboardLocksTest, NothingOnceTheServerHasGone)
{
    CKeyboardLocks locks(m_server.DisplayName());
    ASSERT_TRUE(locks.Query());
    m_server.Stop();
    EXPECT_EQ(locks.Query(), std::nullopt);
    EXPECT_EQ(locks.Query(), std::nullopt) << "asked again";
}

}  // namespace
