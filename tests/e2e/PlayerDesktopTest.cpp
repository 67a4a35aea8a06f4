// The player among the rest of the desktop: under a window manager
// (openbox), asked to end by signals, losing its X server, with message
// boxes of its own; its caption, icon and double clicks (see PlayerFixture.h).

#include "tests/e2e/PlayerFixture.h"
#include "platform/desktop/ProcessLauncher.h"

#include <QImage>

#include "resources/icons/player.xpm"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using namespace std::chrono_literals;
using Hints = CPlayerWindowProbe::MotifHints;

constexpr std::uint8_t kRed = 249, kBlue = 252;

bool Has(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class WindowManagerTest : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartWindowManager());
    }
};

struct StyleCase {
    const char* name;
    bool titleBar, systemMenu;
    friend void PrintTo(const StyleCase& c, std::ostream* out) { *out << c.name; }
};

class WindowStyleTest : public WindowManagerTest, public ::testing::WithParamInterface<StyleCase> {};

// The window manager decorates the window as the settings say, the user
// cannot size it, and the decorated window's corner is where the centred
// frame's would be.
TEST_P(WindowStyleTest, DecorationsFollowTheSettingsAndTheWholeWindowIsCentred)
{
    const StyleCase& c = GetParam();
    m_folder.AddFrame(2, 300, 200, "Styled");
    m_folder.Settings().m_bTitleBar = c.titleBar;
    m_folder.Settings().m_bSystemMenu = c.systemMenu;
    m_folder.Settings().m_bClientEdge = false;
    ASSERT_NO_FATAL_FAILURE(Start("Styled"));
    ASSERT_TRUE(WaitFor([&] { return m_probe->FrameExtents(m_window).has_value(); }, 3s));
    const auto e = *m_probe->FrameExtents(m_window);
    EXPECT_EQ(e.top > 0, c.titleBar) << "a caption only with a title bar";
    const int left = (1024 - 300) / 2, top = (768 - 200) / 2;
    EXPECT_TRUE(WaitFor([&] { return Client().x - e.left == left && Client().y - e.top == top; }, 2s))
        << "client at " << Client().x << "," << Client().y << ", decoration " << e.left << "," << e.top;
    EXPECT_EQ(Client().width, 300 + 2 * Inset());
    EXPECT_EQ(Client().height, 200 + 2 * Inset());

    const std::vector<std::string> actions = m_probe->AllowedActions(m_window);
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_RESIZE")) << "a fixed size";
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_HORZ"));
    EXPECT_FALSE(Has(actions, "_NET_WM_ACTION_MAXIMIZE_VERT"));

    // What the window asks every window manager for.
    const std::optional<Hints> hints = m_probe->Motif(m_window);
    ASSERT_TRUE(hints.has_value());
    const bool functions = hints->flags & Hints::kFunctionsFlag, decorations = hints->flags & Hints::kDecorationsFlag;
    const bool buttons = c.titleBar && c.systemMenu;
    EXPECT_EQ(functions && (hints->functions & Hints::kFuncMinimize), buttons);
    EXPECT_EQ(functions && (hints->functions & Hints::kFuncClose), buttons);
    EXPECT_FALSE(functions && (hints->functions & Hints::kFuncMaximize));
    EXPECT_EQ(decorations && (hints->decorations & Hints::kDecorMenu), buttons) << "the window menu";
    EXPECT_EQ(decorations && (hints->decorations & Hints::kDecorMinimize), buttons);
    EXPECT_FALSE(decorations && (hints->decorations & Hints::kDecorMaximize));
    if (buttons) {
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_MINIMIZE"));
        EXPECT_TRUE(Has(actions, "_NET_WM_ACTION_CLOSE"));
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, WindowStyleTest,
                         ::testing::Values(StyleCase{"TitleBarAndSystemMenu", true, true},
                                           StyleCase{"TitleBarOnly", true, false},
                                           StyleCase{"NoTitleBar", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowManagerTest, TheCloseBoxClosesTheConsoleButNotWhileItIsDisabled)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, "Closing");
    CLinkObject& launch = m_folder.AddLink(frame, {0, 0, 100, 100}, kLaunchApplication);
    launch.m_strTarget = WINDOW_HELPER_PATH;
    launch.m_strCommandLine = "--title Launched --stay 1500";
    launch.m_nAction = kActionDisable;
    m_folder.Settings().m_bClientEdge = false;
    ASSERT_NO_FATAL_FAILURE(Start("Closing"));
    Click(50, 50);
    ASSERT_TRUE(WaitVisible("Launched", true, 3s));
    m_probe->CloseThroughWindowManager(m_window);
    ASSERT_TRUE(WaitVisible("Launched", false, 5s));
    EXPECT_TRUE(m_player->IsRunning()) << "the close request came while the console was disabled";
    // Enabled again at the worker's next look: now the close box closes it.
    EXPECT_TRUE(WaitFor(
        [&] {
            m_probe->CloseThroughWindowManager(m_window);
            return WaitForExit(200ms);
        },
        5s));
    EXPECT_EQ(m_player->ExitCode(), 0);
}

// A web link whose opener fails, slowly: the message comes while a program
// started with Hide runs, so the console is hidden and the box is the only
// window on screen.
TEST_F(PlayerTest, ClosingAMessageBoxWhileTheConsoleIsHiddenDoesNotEndThePlayer)
{
    const std::string bin = m_tmp.File("bin"), go = m_tmp.File("fail-now");
    std::filesystem::create_directories(bin);
    std::ofstream(bin + "/xdg-open") << "#!/bin/sh\ni=0\nwhile [ ! -e '" << go
                                     << "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\nexit 4\n";
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    SetEnv("PATH", bin + ":" + std::getenv("PATH"));

    CConsoleFrame& frame = m_folder.AddFrame(2, 300, 100, "Hidden");
    m_folder.AddLink(frame, {0, 0, 100, 100}, kWebHyperlink).m_strURL = "https://example.org/";
    CLinkObject& launch = m_folder.AddLink(frame, {100, 0, 200, 100}, kLaunchApplication);
    launch.m_strTarget = WINDOW_HELPER_PATH;
    launch.m_strCommandLine = "--title Launched --stay 4000";
    launch.m_nAction = kActionHide;
    m_folder.AddLink(frame, {200, 0, 300, 100}, kQuit);
    m_folder.Settings().m_bClientEdge = false;
    ASSERT_NO_FATAL_FAILURE(Start("Hidden"));
    Click(50, 50);   // the opener waits
    Click(150, 50);  // the console hides while the program runs
    ASSERT_TRUE(WaitVisible("Hidden", false, 3s));
    ASSERT_TRUE(WaitVisible("Launched", true, 3s));
    std::ofstream(go).put('\n');  // the opener fails now: its message shows
    const std::optional<Window> box = WaitForWindow("Ombrix");
    ASSERT_TRUE(box.has_value());
    EXPECT_FALSE(Visible("Hidden"));
    m_probe->RequestClose(*box);
    ASSERT_TRUE(WaitVisible("Ombrix", false, 3s));
    EXPECT_TRUE(WaitVisible("Hidden", true, 8s)) << "the console comes back when the program ends";
    EXPECT_TRUE(m_player->IsRunning());
    Click(250, 50);
    EXPECT_TRUE(WaitForExit(5s));
    EXPECT_EQ(m_player->ExitCode(), 0);
}

// A console whose first frame has a sound: the audio is running, with the
// sound played straight from the archive.
class EndingTest : public PlayerTest {
protected:
    void StartWithSound()
    {
        CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, "Ending");
        frame.m_bHasSound = true;
        frame.m_strSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
        m_folder.AddLink(frame, {0, 0, 100, 100}, kExploreFolder).m_strTarget = "/no/such/folder";
        ASSERT_NO_FATAL_FAILURE(Start("Ending"));
        const std::string audio = m_folder.Folder().File("audio.raw");
        ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(audio); }, 3s)) << "the audio started";
        ASSERT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
    }
};

class SignalTest : public EndingTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, EndsThePlayerWhichLeavesNoFiles)
{
    ASSERT_NO_FATAL_FAILURE(StartWithSound());
    ::kill(m_player->Pid(), GetParam());
    ASSERT_TRUE(WaitForExit(5s)) << "the signal was swallowed";
    EXPECT_EQ(m_player->ExitCode(), 128 + GetParam());
    EXPECT_EQ(m_player->TermSignal(), 0) << "the player ended by itself";
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

TEST_F(EndingTest, ASignalEndsThePlayerWhileAMessageBoxIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(StartWithSound());
    Click(50, 50);  // the missing folder's message
    ASSERT_TRUE(WaitForWindow("Ombrix").has_value());
    ::kill(m_player->Pid(), SIGTERM);
    ASSERT_TRUE(WaitForExit(5s));
    EXPECT_EQ(m_player->ExitCode(), 128 + SIGTERM);
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
}

TEST_F(EndingTest, LosingTheDisplayEndsThePlayerWhichLeavesNoFiles)
{
    ASSERT_NO_FATAL_FAILURE(StartWithSound());
    CloseConnections();
    m_xvfb.Stop();
    ASSERT_TRUE(WaitForExit(5s));
    EXPECT_EQ(m_player->TermSignal(), 0) << "the player ended by itself";
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
}

TEST_F(PlayerTest, AnEmptyFrameTitleIsAnEmptyCaptionAndTheWindowShowsThePlayersIcon)
{
    m_folder.AddFrame(2, 200, 100, "");
    m_folder.Build();
    m_player = CProcessLauncher::Start({OMBRIX_PATH});
    ASSERT_TRUE(m_player.has_value());
    ASSERT_TRUE(WaitFor([&] { return !m_probe->OfProcess(m_player->Pid()).empty(); }, 10s));
    m_window = m_probe->OfProcess(m_player->Pid()).front();
    EXPECT_TRUE(WaitFor([&] { return m_probe->Title(m_window) == ""; }, 2s))
        << "caption \"" << m_probe->Title(m_window).value_or("(none)") << "\"";

    const auto icon = m_probe->WindowIcon(m_window);
    ASSERT_TRUE(icon.has_value());
    const QImage expected = QImage(kPlayerIcon).convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(icon->width, expected.width());
    ASSERT_EQ(icon->height, expected.height());
    int different = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            different += icon->argb[std::size_t(y * icon->width + x)] != expected.pixel(x, y);
    EXPECT_EQ(different, 0);
}

// Qt makes the second press of a double click a double-click event. Frame
// "Two" has a link at the same place, which the second press must not run.
TEST_F(PlayerTest, ADoubleClickRunsTheLinkOnce)
{
    m_folder.AddLink(m_folder.AddFrame(2, 200, 100, "One"), {0, 0, 200, 100}, kJumpToFrame).m_nFrame = 3;
    CConsoleFrame& two = m_folder.AddFrame(3, 200, 100, "Two");
    m_folder.AddLink(two, {0, 0, 200, 100}, kJumpToFrame).m_nFrame = 4;
    m_folder.AddImage(two, {10, 10}, m_folder.Bitmap("blue.bmp", 30, 30, kBlue, kBlue),
                      m_folder.Bitmap("red.bmp", 30, 30, kRed, kRed));
    m_folder.AddFrame(4, 200, 100, "Three");
    m_folder.Settings().m_bClientEdge = false;
    ASSERT_NO_FATAL_FAILURE(Start("One"));
    Click(50, 50, 2);
    // A move after the double click: once frame Two lights up under it,
    // every press before it has been handled.
    Pointer(60, 60);
    EXPECT_TRUE(WaitForViewPixel(20, 20, 0xFF0000)) << "frame Two, its link under the pointer";
    EXPECT_EQ(m_probe->Title(m_window).value_or("(none)"), "Two");
}

}  // namespace
