// The real player on a real X server: the tests start their own Xvfb, run
// Ombrix in a console folder and drive it with xdotool, reading the screen
// back through Xlib.

#include "../runtime/ConsoleFolder.h"
#include "Process.h"
#include "ProcessLauncher.h"
#include "ScreenReader.h"
#include "XvfbServer.h"

#include <csignal>
#include <fstream>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// The output of a command run through the shell (the tests' own fixed
// commands only), without its trailing newline.
std::string Output(const std::string& command)
{
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 512> buffer;
        while (std::fgets(buffer.data(), int(buffer.size()), pipe))
            out += buffer.data();
        ::pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("DISPLAY", m_xvfb.DisplayName().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("TMPDIR", m_tmp.Path().c_str(), 1);
        m_screen = std::make_unique<CScreenReader>(m_xvfb.DisplayName());
        ASSERT_TRUE(m_screen->IsOpen());
    }

    void TearDown() override
    {
        if (m_player && m_player->IsRunning()) {
            ::kill(m_player->Pid(), SIGKILL);
            m_player->Wait();
        }
    }

    // Builds the folder and starts the player in it; waits for its window.
    void Start(const std::string& title, const std::vector<std::string>& args = {})
    {
        m_folder.Build();
        ::setenv("SDL_DISKAUDIOFILE", m_folder.Folder().File("audio.raw").c_str(), 1);
        std::vector<std::string> argv{OMBRIX_PATH};
        argv.insert(argv.end(), args.begin(), args.end());
        m_player = CProcessLauncher::Start(argv);
        ASSERT_TRUE(m_player.has_value());
        m_window = Output("xdotool search --sync --onlyvisible --name '^" + title + "$' | head -1");
        ASSERT_FALSE(m_window.empty()) << "no window titled " << title;
        std::this_thread::sleep_for(300ms);  // the first paint
    }

    Geometry WindowGeometry()
    {
        Geometry g;
        const std::string text = Output("xdotool getwindowgeometry --shell " + m_window);
        std::sscanf(text.c_str(), "WINDOW=%*d X=%d Y=%d WIDTH=%d HEIGHT=%d", &g.x, &g.y, &g.width, &g.height);
        return g;
    }

    std::uint32_t ScreenPixel(int x, int y) { return m_screen->Pixel(x, y); }

    void Pointer(int x, int y) { Output("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)); }

    bool WaitForExit(std::chrono::milliseconds timeout) { return m_player->WaitFor(timeout); }

    // Waits until pixel (x, y) of the screen has colour rgb.
    bool WaitForPixel(int x, int y, std::uint32_t rgb)
    {
        for (int i = 0; i < 50; ++i) {
            if (ScreenPixel(x, y) == rgb)
                return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    CXvfbServer m_xvfb;
    CTempDir m_tmp;
    CConsoleFolder m_folder;
    std::unique_ptr<CScreenReader> m_screen;
    std::optional<CProcess> m_player;
    std::string m_window;
};

TEST_F(PlayerTest, WindowIsCentredAndShowsTheFrameInPaletteColours)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 300, 200, "Centred");
    frame.Background().SetColor(RGB(0x66, 0xCC, 0x99));  // a console colour
    m_folder.AddImage(frame, {10, 10}, m_folder.Bitmap("red.bmp", 20, 20, 249, 249));
    m_folder.Settings().m_bClientEdge = false;
    Start("Centred");
    const Geometry g = WindowGeometry();
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.height, 200);
    EXPECT_EQ(g.x, (1024 - 300) / 2);
    EXPECT_EQ(g.y, (768 - 200) / 2);
    EXPECT_TRUE(WaitForPixel(g.x + 150, g.y + 100, 0x66CC99));
    EXPECT_EQ(ScreenPixel(g.x + 15, g.y + 15), 0xFF0000u);
    EXPECT_EQ(ScreenPixel(g.x + 299, g.y + 199), 0x66CC99u);
}

TEST_F(PlayerTest, HoverShowsTheHiliteBitmapAndQuitEndsThePlayer)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, "Hover");
    m_folder.AddLink(frame, {0, 0, 60, 60}, kQuit);
    m_folder.AddImage(frame, {10, 10}, m_folder.Bitmap("blue.bmp", 30, 30, 252, 252),
                      m_folder.Bitmap("red.bmp", 30, 30, 249, 249));
    m_folder.Settings().m_bClientEdge = false;
    m_folder.Settings().m_bStartupSound = false;
    Start("Hover");
    const Geometry g = WindowGeometry();
    EXPECT_TRUE(WaitForPixel(g.x + 20, g.y + 20, 0x0000FF));
    Pointer(g.x + 30, g.y + 30);
    EXPECT_TRUE(WaitForPixel(g.x + 20, g.y + 20, 0xFF0000)) << "highlighted while the pointer is over the link";
    Pointer(g.x + 150, g.y + 80);
    EXPECT_TRUE(WaitForPixel(g.x + 20, g.y + 20, 0x0000FF)) << "and back";
    Pointer(g.x + 30, g.y + 30);
    Output("xdotool click 1");
    EXPECT_TRUE(WaitForExit(5s));
}

TEST_F(PlayerTest, JumpToFrameChangesCaptionAndSize)
{
    CConsoleFrame& first = m_folder.AddFrame(2, 200, 100, "First");
    m_folder.AddLink(first, {0, 0, 200, 100}, kJumpToFrame).m_nFrame = 3;
    m_folder.AddFrame(3, 320, 240, "Second");
    m_folder.Settings().m_bClientEdge = false;
    Start("First");
    const Geometry g = WindowGeometry();
    Pointer(g.x + 50, g.y + 50);
    Output("xdotool click 1");
    const std::string second = Output("xdotool search --sync --name '^Second$' | head -1");
    EXPECT_EQ(second, m_window);
    for (int i = 0; i < 40 && WindowGeometry().width != 320; ++i)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(WindowGeometry().width, 320);
    EXPECT_EQ(WindowGeometry().height, 240);
}

// Files of the sound table: its private folder in the temporary folder.
int SoundFolders(const std::filesystem::path& tmp)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(tmp))
        n += entry.path().filename().string().rfind("ombrix-sounds-", 0) == 0;
    return n;
}

TEST_F(PlayerTest, CommandLineNamesTheFirstFrameAndSoundsAreCleanedUp)
{
    m_folder.AddFrame(2, 100, 100, "Two");
    CConsoleFrame& three = m_folder.AddFrame(3, 100, 100, "Three");
    three.m_bHasSound = true;
    three.m_strSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    m_folder.AddLink(three, {0, 0, 100, 100}, kQuit);
    Start("Three", {"3"});
    EXPECT_EQ(SoundFolders(m_tmp.Path()), 1) << "the extracted sounds";
    const Geometry g = WindowGeometry();
    std::this_thread::sleep_for(400ms);  // the frame's sound plays out
    Pointer(g.x + 50, g.y + 50);
    Output("xdotool click 1");
    ASSERT_TRUE(WaitForExit(5s));
    EXPECT_EQ(SoundFolders(m_tmp.Path()), 0) << "gone with the player";
    EXPECT_GT(std::filesystem::file_size(m_folder.Folder().File("audio.raw")), 1000u) << "the frame's sound played";
}

// Whether the player's window is on screen (mapped) now.
bool Visible(const std::string& title)
{
    return !Output("xdotool search --onlyvisible --name '^" + title + "$' 2>/dev/null | head -1").empty();
}

// Waits up to timeout for the window's visibility to become want.
bool WaitVisible(const std::string& title, bool want, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < end) {
        if (Visible(title) == want)
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return Visible(title) == want;
}

class LaunchTest : public PlayerTest {
protected:
    // A frame whose left half launches target with args, the right half quits.
    void Console(const std::string& title, std::int32_t action, const std::string& target, const std::string& args,
                 bool track = false, const std::string& second = {})
    {
        CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, title);
        CLinkObject& launch = m_folder.AddLink(frame, {0, 0, 100, 100}, kLaunchApplication);
        launch.m_strTarget = target;
        launch.m_strCommandLine = args;
        launch.m_nAction = action;
        launch.m_bTrackSecondWindow = track;
        launch.m_strSecondTitle = second;
        m_folder.AddLink(frame, {100, 0, 200, 100}, kQuit);
        m_folder.Settings().m_bClientEdge = false;
        Start(title);
        m_geometry = WindowGeometry();
    }
    void Click(bool launch)
    {
        Pointer(m_geometry.x + (launch ? 50 : 150), m_geometry.y + 50);
        Output("xdotool click 1");
    }
    Geometry m_geometry;
};

TEST_F(LaunchTest, HideHidesTheConsoleUntilTheProgramEnds)
{
    Console("Hide", kActionHide, WINDOW_HELPER_PATH, "--title Launched --stay 1500", false);
    Click(true);
    EXPECT_TRUE(WaitVisible("Hide", false, 2s)) << "hidden while the program runs";
    EXPECT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(WaitVisible("Hide", true, 5s)) << "back when it ends";
    EXPECT_FALSE(Visible("Launched"));
}

TEST_F(LaunchTest, DisableRefusesInputWhileTheProgramRuns)
{
    Console("Disable", kActionDisable, WINDOW_HELPER_PATH, "--title Launched --stay 1500");
    Click(true);
    ASSERT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(Visible("Disable"));
    Click(false);  // Quit, refused while disabled
    EXPECT_FALSE(WaitForExit(300ms));
    ASSERT_TRUE(WaitVisible("Launched", false, 5s));
    std::this_thread::sleep_for(600ms);  // the worker's next look enables the window
    Click(false);
    EXPECT_TRUE(WaitForExit(5s));
}

TEST_F(LaunchTest, ExitClosesTheConsoleAtOnce)
{
    Console("Exit", kActionExit, WINDOW_HELPER_PATH, "--title Launched --stay 3000");
    Click(true);
    EXPECT_TRUE(WaitForExit(2s));
    EXPECT_TRUE(WaitVisible("Launched", true, 2s)) << "the program goes on";
}

TEST_F(LaunchTest, NothingKeepsTheConsoleAndQuitLeavesNoFilesBehind)
{
    Console("Nothing", kActionNothing, WINDOW_HELPER_PATH, "--title Launched --stay 4000");
    Click(true);
    ASSERT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(Visible("Nothing"));
    Click(false);  // quits while the launched program still runs
    EXPECT_TRUE(WaitForExit(3s));
    EXPECT_EQ(SoundFolders(m_tmp.Path()), 0);
    EXPECT_TRUE(Visible("Launched"));
}

TEST_F(LaunchTest, TrackedSecondWindowKeepsTheConsoleAwayUntilItCloses)
{
    // The launcher exits after 300 ms; the window it leaves stays 2.5 s.
    Console("Track", kActionHide, WINDOW_HELPER_PATH, "--title Second --exit-after 300 --stay 2500", true, "Second");
    Click(true);
    ASSERT_TRUE(WaitVisible("Second", true, 2s));
    std::this_thread::sleep_for(1200ms);
    EXPECT_FALSE(Visible("Track")) << "the launcher has ended, but its window is open";
    EXPECT_TRUE(WaitVisible("Track", true, 5s));
    EXPECT_FALSE(Visible("Second"));
}

TEST_F(LaunchTest, SecondWindowThatNeverAppearsIsWaitedForAboutSevenSeconds)
{
    // The launcher opens no window and ends after 300 ms.
    Console("Patience", kActionHide, WINDOW_HELPER_PATH, "--title Other --exit-after 300 --stay 0", true, "Never");
    const auto clicked = std::chrono::steady_clock::now();
    Click(true);
    ASSERT_TRUE(WaitVisible("Patience", false, 2s));
    ASSERT_TRUE(WaitVisible("Patience", true, 20s));
    const auto away = std::chrono::steady_clock::now() - clicked;
    EXPECT_GT(away, 6500ms) << "28 looks, 250 ms apart, after the launcher ended";
    EXPECT_LT(away, 15s) << "and not much longer (a busy machine is slower)";
}

TEST_F(LaunchTest, ArgumentsArriveLiterally)
{
    const std::string out = m_tmp.File("argv.bin");
    Console("Args", kActionNothing, ARGV_RECORDER_PATH,
            out + " \"two words\" it's ; $(rm -rf x) * \"a \\\"quoted\\\" b\"");
    Click(true);
    for (int i = 0; i < 40 && !std::filesystem::exists(out); ++i)
        std::this_thread::sleep_for(50ms);
    const auto bytes = CTempDir::Read(out);
    std::vector<std::string> records;
    std::string current;
    for (std::uint8_t b : bytes) {
        if (b == 0) {
            records.push_back(current);
            current.clear();
        } else {
            current += char(b);
        }
    }
    ASSERT_GE(records.size(), 2u);
    const std::vector<std::string> args(records.begin() + 2, records.end());
    EXPECT_EQ(args, (std::vector<std::string>{"two words", "it's", ";", "$(rm", "-rf", "x)", "*", "a \"quoted\" b"}));
}

// Links that go through the desktop's opener: a recording stand-in for
// xdg-open first on the PATH writes what it was asked to open.
class OpenerTest : public LaunchTest {
protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        const std::string bin = m_tmp.File("bin");
        std::filesystem::create_directories(bin);
        m_record = m_tmp.File("opened.txt");
        const std::string script = bin + "/xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_record << "'\nsleep 0.5\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        m_path = std::getenv("PATH");
        ::setenv("PATH", (bin + ":" + m_path).c_str(), 1);
    }
    void TearDown() override
    {
        LaunchTest::TearDown();
        ::setenv("PATH", m_path.c_str(), 1);
    }
    std::string Opened()
    {
        for (int i = 0; i < 40 && !std::filesystem::exists(m_record); ++i)
            std::this_thread::sleep_for(50ms);
        std::this_thread::sleep_for(100ms);
        std::ifstream in(m_record);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    CLinkObject& Link(const std::string& title, std::int32_t command)
    {
        CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, title);
        CLinkObject& link = m_folder.AddLink(frame, {0, 0, 100, 100}, command);
        m_folder.AddLink(frame, {100, 0, 200, 100}, kQuit);
        m_folder.Settings().m_bClientEdge = false;
        return link;
    }
    void Go(const std::string& title)
    {
        Start(title);
        m_geometry = WindowGeometry();
        Click(true);
    }
    std::string m_record;
    std::string m_path;
};

TEST_F(OpenerTest, WebHyperlinkGoesToTheOpener)
{
    Link("Web", kWebHyperlink).m_strURL = "https://example.org/a b?c=$(d)";
    Go("Web");
    EXPECT_EQ(Opened(), "https://example.org/a b?c=$(d)\n");
}

TEST_F(OpenerTest, OpenDocumentHidesTheConsoleWhileTheOpenerRuns)
{
    CLinkObject& link = Link("Document", kOpenDocument);
    link.m_strTarget = "/srv/docs/read me.txt";
    link.m_nAction = kActionHide;
    Go("Document");
    EXPECT_TRUE(WaitVisible("Document", false, 2s));
    EXPECT_EQ(Opened(), "/srv/docs/read me.txt\n");
    EXPECT_TRUE(WaitVisible("Document", true, 5s)) << "back when the opener is done";
}

TEST_F(OpenerTest, ExploringAMissingFolderSaysSo)
{
    Link("Explore", kExploreFolder).m_strTarget = "/no/such/folder";
    Go("Explore");
    const std::string box = Output("xdotool search --sync --name '^Ombrix$' | head -1");
    EXPECT_FALSE(box.empty()) << "a message box captioned with the program's name";
    EXPECT_FALSE(std::filesystem::exists(m_record)) << "the opener is not asked";
}

TEST_F(PlayerTest, HoverAndClickSoundsReallyPlay)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, "Sounds");
    CLinkObject& link = m_folder.AddLink(frame, {0, 0, 100, 100}, kJumpToFrame);
    link.m_nFrame = 2;
    link.m_bHasOverSound = true;
    link.m_strOverSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    link.m_bHasClickSound = true;
    link.m_strClickSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick-16b441k.wav";
    m_folder.Settings().m_bClientEdge = false;
    Start("Sounds");
    const Geometry g = WindowGeometry();
    const std::string audio = m_folder.Folder().File("audio.raw");
    auto written = [&] { return std::filesystem::exists(audio) ? std::filesystem::file_size(audio) : 0; };
    std::this_thread::sleep_for(300ms);
    const auto quiet = written();
    Pointer(g.x + 50, g.y + 50);
    std::this_thread::sleep_for(600ms);
    const auto afterHover = written();
    EXPECT_GT(afterHover, quiet) << "the mouse-over sound reached the device";
    Output("xdotool click 1");
    std::this_thread::sleep_for(600ms);
    EXPECT_GT(written(), afterHover) << "and the click sound";
}

}  // namespace
