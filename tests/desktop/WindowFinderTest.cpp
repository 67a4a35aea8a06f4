/*
 * These tests open real windows on a private X server and ask CWindowFinder whether a top-level
 * window with a given title exists. The fixture points DISPLAY at that server, StartHelper runs
 * window_helper and normally returns once its window is mapped, and Stop ends it. The cases cover
 * exact title matching, both title properties, nesting depth and windows that come and go during a
 * search. The last tests take the server away, through CXCuttingProxy or a useless DISPLAY, and
 * expect a plain false.
 */
#include "platform/desktop/WindowFinder.h"

#include "platform/desktop/ProcessLauncher.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/desktop/XCuttingProxy.h"
#include "tests/support/XvfbServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Each test has its own X server, named by DISPLAY for the finder and for
// the window helpers it starts.
class WindowFinderTest : public ::testing::Test {
protected:
    WindowFinderTest() : m_display("DISPLAY", m_server.DisplayName()) {}

    // Starts window_helper with the options; when it shows a window, waits
    // until the server has mapped it.
    CProcess StartHelper(const std::string& title, std::vector<std::string> options = {}, bool bWait = true)
    {
        // Each helper gets its own file (ready0, ready1 and so on). With a shared name, the file
        // of an earlier helper would end the wait for a later one at once.
        const std::string ready = m_dir.File("ready" + std::to_string(m_nHelpers++));
        std::vector<std::string> argv = {WINDOW_HELPER_PATH, "--title", title, "--ready-file", ready};
        argv.insert(argv.end(), options.begin(), options.end());
        std::optional<CProcess> helper = CProcessLauncher::Start(argv);
        if (!helper)
            throw std::runtime_error("cannot start window_helper");
        // With bWait false the helper is returned straight away, and its window may not exist yet.
        if (bWait && !WaitFor([&] { return fs::exists(ready); }, kWaitTimeout))
            throw std::runtime_error("window_helper showed no window");
        return std::move(*helper);
    }

    // Returns once the process is reaped, but the server may hold its windows a little longer, so
    // a test for their absence has to poll.
    static void Stop(CProcess& helper)
    {
        ::kill(helper.Pid(), SIGTERM);
        helper.Wait();
    }

    // The order of these members matters: the server must be up before m_display takes its name,
    // and DISPLAY is restored before the server is destroyed.
    CXvfbServer m_server;
    CScopedEnv m_display;
    CTempDir m_dir;
    int m_nHelpers = 0;
};

TEST_F(WindowFinderTest, SeesAWindowWhileItIsOpen)
{
    EXPECT_FALSE(CWindowFinder::TopLevelWindowExists("Ombrix Setup"));
    CProcess helper = StartHelper("Ombrix Setup", {"--stay", "60000"});
    EXPECT_TRUE(CWindowFinder::TopLevelWindowExists("Ombrix Setup"));
    Stop(helper);
    // The server destroys a client's windows once it sees the client gone.
    EXPECT_TRUE(WaitFor([] { return !CWindowFinder::TopLevelWindowExists("Ombrix Setup"); }, kWaitTimeout));
}

TEST_F(WindowFinderTest, AClosedWindowIsGone)
{
    // The first search has to run while the window is still up, so the stay must be longer than
    // one search takes.
    CProcess helper = StartHelper("Short Lived", {"--stay", "300"});
    EXPECT_TRUE(CWindowFinder::TopLevelWindowExists("Short Lived"));
    EXPECT_EQ(helper.Wait(), 0);
    EXPECT_FALSE(CWindowFinder::TopLevelWindowExists("Short Lived"));
}

TEST_F(WindowFinderTest, TitlesMatchExactly)
{
    CProcess helper = StartHelper("Setup Wizard");
    // Differences in case, spaces and length must all count. The last title is the 12 characters
    // and a NUL, kept by the explicit length 13; a comparison of C strings would wrongly call it
    // equal.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Setup Wizard", true},   {"setup wizard", false},  {"SETUP WIZARD", false}, {"Setup Wizard 2", false},
        {"Setup Wizar", false},   {" Setup Wizard", false}, {"Setup Wizard ", false}, {"Setup", false},
        {"Wizard", false},        {"", false},              {"Setup  Wizard", false},
        {std::string("Setup Wizard\0", 13), false},
    };
    for (const auto& [title, bFound] : cases) {
        SCOPED_TRACE("[" + title + "]");
        EXPECT_EQ(CWindowFinder::TopLevelWindowExists(title), bFound);
    }
    Stop(helper);
}

TEST_F(WindowFinderTest, EitherTitlePropertyCounts)
{
    // The long dash is not in Latin-1, the encoding of the classic STRING property type, so this
    // title is tried through _NET_WM_NAME.
    const std::string utf8 = "Installation \xe2\x80\x94 \xc3\x89tape 1";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"both", "Both Names"}, {"wm", "Only WM_NAME"}, {"net", "Only _NET_WM_NAME"}, {"net", utf8}};
    for (const auto& [names, title] : cases) {
        SCOPED_TRACE(names + ": " + title);
        CProcess helper = StartHelper(title, {"--names", names});
        EXPECT_TRUE(CWindowFinder::TopLevelWindowExists(title));
        // One more letter must not match, so neither property may be compared as a mere prefix.
        EXPECT_FALSE(CWindowFinder::TopLevelWindowExists(title + "x"));
        Stop(helper);
    }
}

TEST_F(WindowFinderTest, LongTitlesAreComparedWhole)
{
    // X counts property lengths in units of four bytes, so 250 units are exactly these 1000
    // letters. A reader that stopped there would not see the final character and could not tell
    // the three titles apart.
    const std::string title(1000, 'T');
    CProcess helper = StartHelper(title + "!");
    EXPECT_TRUE(CWindowFinder::TopLevelWindowExists(title + "!"));
    EXPECT_FALSE(CWindowFinder::TopLevelWindowExists(title));
    EXPECT_FALSE(CWindowFinder::TopLevelWindowExists(title + "?"));
    Stop(helper);
}

TEST_F(WindowFinderTest, FindsClientsInsideFramesButNotDeeperWindows)
{
    // 0: no window manager; 1: a reparenting manager's frame; 2: a frame in
    // a frame. Deeper down it is some program's inner window.
    const std::vector<std::pair<int, bool>> cases = {{0, true}, {1, true}, {2, true}, {3, false}, {5, false}};
    // With a nest of 2 the client is the third window down from the root, the deepest that counts;
    // with 3 it is the fourth and must be missed.
    for (const auto& [nest, bFound] : cases) {
        SCOPED_TRACE(nest);
        // The title differs in each round, so a window of the last helper that the server has not
        // yet destroyed cannot be found by mistake.
        const std::string title = "Nested " + std::to_string(nest);
        CProcess helper = StartHelper(title, {"--nest", std::to_string(nest)});
        EXPECT_EQ(CWindowFinder::TopLevelWindowExists(title), bFound);
        Stop(helper);
    }
}

TEST_F(WindowFinderTest, AWindowOpenedLaterIsFoundOnceOpen)
{
    // Not waited for, as the first search must run before the window opens.
    CProcess helper = StartHelper("Later", {"--open-after", "2000"}, false);
    EXPECT_FALSE(CWindowFinder::TopLevelWindowExists("Later"));
    EXPECT_TRUE(WaitFor([] { return CWindowFinder::TopLevelWindowExists("Later"); }, kWaitTimeout));
    Stop(helper);
}

TEST_F(WindowFinderTest, TheWindowOutlivesALauncherThatExits)
{
    CProcess launcher = StartHelper("Left Behind", {"--exit-after", "0"});
    // The launcher has been reaped by now, so the window that is still found must belong to
    // another process.
    EXPECT_EQ(launcher.Wait(), 0);
    EXPECT_TRUE(CWindowFinder::TopLevelWindowExists("Left Behind"));
    // The child ends with the server when the test is over.
}

// Windows that vanish between our listing and our reading them must neither
// end the process (Xlib's default error handler exits) nor hide the others.
TEST_F(WindowFinderTest, WindowsComingAndGoingDisturbNothing)
{
    // This window is up before the searches start and stays up, so each miss is an error of the
    // search. The churning helper needs no such wait.
    CProcess steady = StartHelper("Steady");
    CProcess churn = StartHelper("Churn", {"--churn", "60000"}, false);
    std::atomic<int> misses{0};
    std::vector<std::thread> searchers;
    // Four threads with 60 rounds of two searches make 480 searches, many at the same time, so the
    // finder must also bear concurrent calls.
    for (int t = 0; t < 4; ++t) {
        searchers.emplace_back([&misses] {
            for (int i = 0; i < 60; ++i) {
                if (!CWindowFinder::TopLevelWindowExists("Steady"))
                    ++misses;
                // Either answer can be right at a given moment, so the result is ignored; the call
                // only has to return.
                CWindowFinder::TopLevelWindowExists("Churn");
            }
        });
    }
    for (std::thread& searcher : searchers)
        searcher.join();
    EXPECT_EQ(misses.load(), 0);
    // Without this check the test could pass with no window vanishing during the searches.
    EXPECT_TRUE(churn.IsRunning()) << "the churn ended before the searches";
    Stop(churn);
    Stop(steady);
}

struct CutCase {
    const char* what;
    std::uint8_t opcode;
    // Which request of that opcode is cut off, counted from 1 and beginning at the connection's
    // first QueryTree.
    int n;
};

// Xlib's default handler ends the process when the server goes away in the
// middle of a call; here the server is cut off at chosen points of the walk.
TEST_F(WindowFinderTest, AServerGoneMidSearchFailsTheCallNotTheProgram)
{
    constexpr std::uint8_t kQueryTree = 15;    // X_QueryTree
    constexpr std::uint8_t kGetProperty = 20;  // X_GetProperty
    CProcess helper = StartHelper("Behind A Proxy", {"--nest", "1"});
    {
        // A count of 0 never cuts. This shows that a search through the proxy succeeds, so the
        // failures below come from the cuts.
        const CXCuttingProxy relay(m_server.DisplayNumber(), kQueryTree, 0);
        const CScopedEnv display("DISPLAY", relay.DisplayName());
        ASSERT_TRUE(CWindowFinder::TopLevelWindowExists("Behind A Proxy")) << "the proxy relays";
    }
    // A nest of 1 gives one frame around the client: the first QueryTree asks for the root's
    // children and the second for the frame's.
    const std::vector<CutCase> cases = {
        {"listing the root's children", kQueryTree, 1},
        {"listing a frame's children", kQueryTree, 2},
        {"reading the first title", kGetProperty, 1},
        {"reading the title that matches", kGetProperty, 3},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        const CXCuttingProxy proxy(m_server.DisplayNumber(), c.opcode, c.n);
        const CScopedEnv display("DISPLAY", proxy.DisplayName());
        EXPECT_FALSE(CWindowFinder::TopLevelWindowExists("Behind A Proxy"));
        // Proves that the search reached the chosen request. It also rules out a retry: the proxy
        // counts afresh on each connection, so a second attempt would be cut too and make this 2.
        EXPECT_EQ(proxy.Cuts(), 1);
    }
    EXPECT_TRUE(CWindowFinder::TopLevelWindowExists("Behind A Proxy")) << "and the next call works";
    Stop(helper);
}

TEST(WindowFinderNoDisplayTest, NoDisplayFindsNothing)
{
    // A plain TEST without the fixture, so no server is started. The displays are unset, empty,
    // not served or malformed, and each must give false without ending the process.
    const std::vector<std::optional<std::string>> displays = {std::nullopt, "", ":1987", "nonsense::", "/nowhere:0"};
    for (const std::optional<std::string>& display : displays) {
        SCOPED_TRACE(display.value_or("(unset)"));
        const CScopedEnv env("DISPLAY", display);
        EXPECT_FALSE(CWindowFinder::TopLevelWindowExists("Anything"));
        EXPECT_FALSE(CWindowFinder::TopLevelWindowExists(""));
    }
}

}  // namespace
