// The real player on a real X server without a window manager: painting,
// hover, links and their console actions, sounds (see PlayerFixture.h).

#include "tests/support/AddressSpaceLimit.h"
#include "tests/e2e/PlayerFixture.h"
#include "platform/desktop/ProcessLauncher.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

using namespace std::chrono_literals;

TEST_F(PlayerTest, WindowIsCentredAndShowsTheFrameInPaletteColours)
{
    // The window must lie in the middle of a 1024 x 768 screen: (1024 - 300) / 2 = 362 across and
    // (768 - 200) / 2 = 284 down.
    CConsoleFrame& frame = m_folder.AddFrame(2, 300, 200, "Centred");
    frame.Background().SetColor(RGB(0x66, 0xCC, 0x99));  // a console colour
    m_folder.AddImage(frame, {10, 10}, m_folder.Bitmap("red.bmp", 20, 20, 249, 249));
    m_folder.Settings().m_bClientEdge = false;
    // Start waits until the view's first pixels have this colour, so a frame that isn't white has
    // to pass its own background or the wait runs out.
    Start("Centred", {}, 0x66CC99);
    const Rect g = Client();
    EXPECT_EQ(g.width, 300);
    EXPECT_EQ(g.height, 200);
    EXPECT_EQ(g.x, (1024 - 300) / 2);
    EXPECT_EQ(g.y, (768 - 200) / 2);
    EXPECT_EQ(ScreenPixel(g.x + 150, g.y + 100), 0x66CC99u);
    // The 20 x 20 bitmap starts at (10, 10) and covers 10 to 29 both ways, so (15, 15) is inside
    // it, while (150, 100) above is bare background.
    EXPECT_EQ(ScreenPixel(g.x + 15, g.y + 15), 0xFF0000u);
    // The last pixel of a 300 x 200 client area is (299, 199); background there means the frame
    // fills the whole area, with no edge left over.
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
    // (20, 20) lies within the bitmap, which covers 10 to 39, so this one pixel tells which of the
    // two bitmaps is drawn.
    EXPECT_TRUE(WaitForViewPixel(20, 20, 0x0000FF));
    Pointer(30, 30);
    EXPECT_TRUE(WaitForViewPixel(20, 20, 0xFF0000)) << "highlighted while the pointer is over the link";
    // (150, 80) is outside the 60 x 60 link but still inside the window, so the highlight has to
    // go because the link was left, not the window.
    Pointer(150, 80);
    EXPECT_TRUE(WaitForViewPixel(20, 20, 0x0000FF)) << "and back";
    Click(30, 30);
    EXPECT_TRUE(WaitForExit(5s));
}

TEST_F(PlayerTest, JumpToFrameChangesCaptionAndSizeAndKeepsTheCorner)
{
    CConsoleFrame& first = m_folder.AddFrame(2, 200, 100, "First");
    // The link covers the whole first frame, so the click below hits it wherever it lands. Its
    // target has to be set before Start, which builds the folder.
    m_folder.AddLink(first, {0, 0, 200, 100}, kJumpToFrame).m_nFrame = 3;
    m_folder.AddFrame(3, 320, 240, "Second");
    m_folder.Settings().m_bClientEdge = false;
    Start("First");
    const Rect before = Client();
    Click(50, 50);
    // Comparing with m_window checks that the jump retitles the window that is already open; a
    // second window with the new title would have another id.
    EXPECT_EQ(WaitForWindow("Second"), m_window);
    // The new caption says nothing about the size yet, so the size is polled for separately, and
    // the corner is compared only after it has settled.
    EXPECT_TRUE(WaitFor([&] { return Client().width == 320 && Client().height == 240; }, 3s));
    EXPECT_EQ(Client().x, before.x);
    EXPECT_EQ(Client().y, before.y);
}

TEST_F(PlayerTest, CommandLineNamesTheFirstFrameWhoseSoundPlaysWithoutAFileWritten)
{
    m_folder.AddFrame(2, 100, 100, "Two");
    CConsoleFrame& three = m_folder.AddFrame(3, 100, 100, "Three");
    three.m_bHasSound = true;
    three.m_strSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    m_folder.AddLink(three, {0, 0, 100, 100}, kQuit);
    // Frame 2 also exists and is added first, so the title "Three" can only come from the
    // argument.
    Start("Three", {"3"});
    const std::string audio = m_folder.Folder().File("audio.raw");
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(audio) && std::filesystem::file_size(audio) > 1000; }, 3s))
        << "the frame's sound played";
    // Checked while the player still runs, and again after it has ended: a temporary file deleted
    // on exit would show only here, one left behind at exit only in the second check.
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{}) << "played from the archive";
    Click(50, 50);
    ASSERT_TRUE(WaitForExit(5s));
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
}

// The command line's first frame, with the options the player answers
// itself (--help, --version) taken out of the way of nothing else: the
// autorun's "/UPDATE" and an unknown option read as 0 (no such frame: the
// first one), a number after one still names its frame.
struct FirstFrameCase {
    std::vector<std::string> args;
    const char* title;
};

// GoogleTest finds this by argument lookup and uses it to describe a case in its messages, for
// example "3 -hint -> Three".
void PrintTo(const FirstFrameCase& c, std::ostream* out)
{
    for (const std::string& arg : c.args)
        *out << arg << ' ';
    *out << "-> " << c.title;
}

class PlayerCommandLineTest : public PlayerTest, public ::testing::WithParamInterface<FirstFrameCase> {};

TEST_P(PlayerCommandLineTest, ShowsTheFrameTheCommandLineNames)
{
    // Both frames carry a quit link over their whole area, so the same click ends the player
    // whichever frame a case expects.
    for (const auto& [number, title] : {std::pair{2, "Two"}, std::pair{3, "Three"}})
        m_folder.AddLink(m_folder.AddFrame(number, 100, 100, title), {0, 0, 100, 100}, kQuit);
    // This is the actual check: Start fails after its deadline if no window with the expected
    // title appears.
    Start(GetParam().title, GetParam().args);
    Click(50, 50);
    EXPECT_TRUE(WaitForExit(5s));
}

// "--helpful" begins like an option the player answers itself but must not be taken for it, and
// "-hint" after a valid number must not undo that number.
INSTANTIATE_TEST_SUITE_P(Arguments, PlayerCommandLineTest,
                         ::testing::Values(FirstFrameCase{{"/UPDATE"}, "Two"}, FirstFrameCase{{"3"}, "Three"},
                                           FirstFrameCase{{"--helpful"}, "Two"},
                                           FirstFrameCase{{"3", "-hint"}, "Three"}));

// Base of the tests that start another program from a link. Console builds and starts a one-frame
// console, ClickLink presses one of its halves, and Recorded reads back which arguments the
// started program received.
class LaunchTest : public PlayerTest {
protected:
    // A frame whose left half launches target with args, the right half quits.
    void Console(const std::string& title, std::int32_t action, const std::string& target, const std::string& args,
                 bool track = false, const std::string& second = {})
    {
        CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, title);
        CLinkObject& launch = m_folder.AddLink(frame, {0, 0, 100, 100}, kLaunchApplication);
        // The link's fields are filled in before Start at the end of this method, because Start
        // builds the folder the player reads.
        launch.m_strTarget = target;
        launch.m_strCommandLine = args;
        launch.m_nAction = action;
        launch.m_bTrackSecondWindow = track;
        launch.m_strSecondTitle = second;
        m_folder.AddLink(frame, {100, 0, 200, 100}, kQuit);
        m_folder.Settings().m_bClientEdge = false;
        Start(title);
    }
    // x = 50 is the middle of the launching half (0 to 100) and x = 150 that of the quitting half
    // (100 to 200).
    void ClickLink(bool launch) { Click(launch ? 50 : 150, 50); }
    // The NUL-ended records argv_recorder wrote to out, once at least
    // count are there (it writes its file in one go) or after 3 s.
    std::vector<std::string> Recorded(const std::string& out, std::size_t count)
    {
        std::vector<std::string> records;
        WaitFor(
            [&] {
                // Each look reads the file from its beginning, so the records of the look before
                // must go or they would be counted twice.
                records.clear();
                std::string current;
                for (std::uint8_t b : CTempDir::Read(out)) {
                    // A record counts only once its NUL has been read; the bytes "ab", NUL, "c"
                    // give the single record "ab".
                    if (b == 0) {
                        records.push_back(current);
                        current.clear();
                    } else {
                        current += char(b);
                    }
                }
                return records.size() >= count;
            },
            3s);
        // After the deadline this holds whatever was there, perhaps nothing, so callers check the
        // size before they index into it.
        return records;
    }
};

TEST_F(LaunchTest, HideHidesTheConsoleUntilTheProgramEnds)
{
    Console("Hide", kActionHide, WINDOW_HELPER_PATH, "--title Launched --stay 1500", false);
    ClickLink(true);
    EXPECT_TRUE(WaitVisible("Hide", false, 2s)) << "hidden while the program runs";
    EXPECT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(WaitVisible("Hide", true, 5s)) << "back when it ends";
    // The console came back because the program ended, so the program's window must be gone by
    // now.
    EXPECT_FALSE(Visible("Launched"));
}

TEST_F(LaunchTest, DisableRefusesInputWhileTheProgramRuns)
{
    Console("Disable", kActionDisable, WINDOW_HELPER_PATH, "--title Launched --stay 1500");
    ClickLink(true);
    // The click on Quit below proves something only once the launch has taken effect, hence the
    // wait for the program's window first.
    ASSERT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(Visible("Disable"));
    ClickLink(false);  // Quit, refused while disabled
    // Waiting for the program to end also gives the refused click time to do harm: had it been
    // accepted, the player would no longer run at the next check.
    ASSERT_TRUE(WaitVisible("Launched", false, 5s));
    EXPECT_TRUE(m_player->IsRunning()) << "the Quit clicked while the program ran was refused";
    // The worker's next look enables the window; Quit then ends the player.
    EXPECT_TRUE(WaitFor(
        [&] {
            // The moment the window is enabled again can't be seen from here, so Quit is clicked
            // again on each look, with 200 ms for the player to end before the next try.
            ClickLink(false);
            return WaitForExit(200ms);
        },
        5s));
}

TEST_F(LaunchTest, ExitClosesTheConsoleAtOnce)
{
    Console("Exit", kActionExit, WINDOW_HELPER_PATH, "--title Launched --stay 3000");
    ClickLink(true);
    // The deadline of 2 s is shorter than the program's stay of 3 s, so an exit that waited for
    // the program would come too late.
    EXPECT_TRUE(WaitForExit(2s));
    EXPECT_TRUE(WaitVisible("Launched", true, 2s)) << "the program goes on";
}

TEST_F(LaunchTest, NothingKeepsTheConsoleAndQuitLeavesNoFilesBehind)
{
    // The stay of 4 s has to outlast the quit and the checks after it, since the last one expects
    // the program's window still to be open.
    Console("Nothing", kActionNothing, WINDOW_HELPER_PATH, "--title Launched --stay 4000");
    ClickLink(true);
    ASSERT_TRUE(WaitVisible("Launched", true, 2s));
    EXPECT_TRUE(Visible("Nothing"));
    ClickLink(false);  // quits while the launched program still runs
    EXPECT_TRUE(WaitForExit(3s));
    EXPECT_EQ(WrittenByThePlayer(), std::vector<std::string>{});
    EXPECT_TRUE(Visible("Launched"));
}

TEST_F(LaunchTest, TrackedSecondWindowKeepsTheConsoleAwayUntilItCloses)
{
    // The launcher exits after 300 ms; the window it leaves stays 2.5 s.
    Console("Track", kActionHide, WINDOW_HELPER_PATH, "--title Second --exit-after 300 --stay 2500", true, "Second");
    ClickLink(true);
    ASSERT_TRUE(WaitVisible("Track", false, 2s));
    ASSERT_TRUE(WaitVisible("Second", true, 2s));
    // Seen back while that window is still open (it cannot open again):
    // the console came back too early.
    bool early = false;
    EXPECT_TRUE(WaitFor(
        [&] {
            // The console is read before the second window on purpose. If the window closes
            // between the two reads, open is false and nothing is recorded; in the other order a
            // console that rightly returned in between would count as early.
            const bool back = Visible("Track"), open = Visible("Second");
            early = early || (back && open);
            return !open;
        },
        5s));
    EXPECT_FALSE(early) << "the launcher ended long before its window closed";
    EXPECT_TRUE(WaitVisible("Track", true, 5s));
}

TEST_F(LaunchTest, SecondWindowThatNeverAppearsIsWaitedForAboutSevenSeconds)
{
    // The launcher opens no window and ends after 300 ms.
    Console("Patience", kActionHide, WINDOW_HELPER_PATH, "--title Other --exit-after 300 --stay 0", true, "Never");
    // Taken before the click, so the measured time includes the 300 ms the launcher itself runs.
    const auto clicked = std::chrono::steady_clock::now();
    ClickLink(true);
    // The console has to be seen gone first; otherwise the wait for its return would succeed at
    // once, before it was ever hidden.
    ASSERT_TRUE(WaitVisible("Patience", false, 2s));
    ASSERT_TRUE(WaitVisible("Patience", true, 20s));
    const auto away = std::chrono::steady_clock::now() - clicked;
    // 28 x 250 ms is 7 s, and the launcher's 300 ms make about 7.3 s from the click; the bound of
    // 6.5 s leaves some slack below that.
    EXPECT_GT(away, 6500ms) << "28 looks, 250 ms apart, after the launcher ended";
    EXPECT_LT(away, 15s) << "and not much longer (a busy machine is slower)";
}

TEST_F(LaunchTest, ArgumentsArriveLiterally)
{
    const std::string out = m_tmp.File("argv.bin");
    // Double quotes group words and a backslash keeps a quote inside them; the apostrophe,
    // semicolon, dollar sign and asterisk are plain characters. A shell in between would expand or
    // run parts of this.
    Console("Args", kActionNothing, ARGV_RECORDER_PATH,
            out + " \"two words\" it's ; $(rm -rf x) * \"a \\\"quoted\\\" b\"");
    ClickLink(true);
    // Ten records are the two that come before the arguments under test plus the eight arguments
    // expected below.
    const std::vector<std::string> records = Recorded(out, 10);
    // Without two records, begin() + 2 would point past the end of the vector, so the test has to
    // stop here.
    ASSERT_GE(records.size(), 2u);
    const std::vector<std::string> args(records.begin() + 2, records.end());
    EXPECT_EQ(args, (std::vector<std::string>{"two words", "it's", ";", "$(rm", "-rf", "x)", "*", "a \"quoted\" b"}));
}

TEST_F(LaunchTest, AProgramWhoseNameHoldsQuotesStartsWithOnlyTheCommandLine)
{
    // Its quotes would end the quoted target early and make arguments of
    // the rest of its name.
    const std::string program = m_tmp.File("rec\" \"-x\" order");
    // The link gives the recorder a name with quotes and spaces in it without copying the program.
    std::filesystem::create_symlink(ARGV_RECORDER_PATH, program);
    const std::string out = m_tmp.File("argv.bin");
    Console("Quoted", kActionNothing, program, out + " one");
    ClickLink(true);
    // Three records: the two leading ones and the single argument "one". Pieces of the program's
    // name taken as arguments would show up as extra records.
    const std::vector<std::string> records = Recorded(out, 3);
    ASSERT_GE(records.size(), 2u) << "the program was started";
    EXPECT_EQ(std::vector<std::string>(records.begin() + 2, records.end()), std::vector<std::string>{"one"});
}

// Links that go through the desktop's opener: a recording stand-in for
// xdg-open first on the PATH writes what it was asked to open.
class OpenerTest : public LaunchTest {
protected:
    void SetUp() override
    {
        // The base class sets up the display and the temporary folders first; PATH is changed
        // after that, but before a test starts the player, which inherits it.
        LaunchTest::SetUp();
        const std::string bin = m_tmp.File("bin");
        std::filesystem::create_directories(bin);
        m_record = m_tmp.File("opened.txt");
        const std::string script = bin + "/xdg-open";
        // The stream is a temporary, so the script is written and closed when this statement ends.
        // The script appends one line per call, and its half second of sleep keeps the opener
        // running long enough for a hidden console to be noticed.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << m_record << "'\nsleep 0.5\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The new folder goes in front and the old PATH stays behind it, so the fixture's own
        // commands such as xdotool are still found. TearDown restores the old value.
        SetEnv("PATH", bin + ":" + std::getenv("PATH"));
    }
    // What the opener recorded, once it has written a whole line.
    std::string Opened()
    {
        std::string text;
        WaitFor(
            [&] {
                std::ifstream in(m_record);
                text.assign(std::istreambuf_iterator<char>(in), {});
                // The closing newline marks a complete record; without this test a half-written
                // line could be returned.
                return !text.empty() && text.back() == '\n';
            },
            3s);
        return text;
    }
    // Builds the console but doesn't start it, so that a test can fill in the returned link; Go
    // must come after that, because Start builds the folder.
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
        ClickLink(true);
    }
    std::string m_record;
};

TEST_F(OpenerTest, WebHyperlinkGoesToTheOpener)
{
    // The space, the question mark and the $(d) would be split or substituted if the address
    // passed through a shell unquoted.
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
    // The hidden state is waited for before the record is read, because it lasts only as long as
    // the opener runs.
    EXPECT_TRUE(WaitVisible("Document", false, 2s));
    EXPECT_EQ(Opened(), "/srv/docs/read me.txt\n");
    EXPECT_TRUE(WaitVisible("Document", true, 5s)) << "back when the opener is done";
}

TEST_F(OpenerTest, ExploringAMissingFolderSaysSo)
{
    Link("Explore", kExploreFolder).m_strTarget = "/no/such/folder";
    Go("Explore");
    EXPECT_TRUE(WaitForWindow("Ombrix").has_value()) << "a message box captioned with the program's name";
    // Only the opener's script creates this file, so its absence once the message is up means the
    // opener was not run.
    EXPECT_FALSE(std::filesystem::exists(m_record)) << "the opener is not asked";
}

TEST_F(PlayerTest, HoverAndClickSoundsReallyPlay)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100, "Sounds");
    CLinkObject& link = m_folder.AddLink(frame, {0, 0, 100, 100}, kJumpToFrame);
    // The link jumps to the frame it is on, so the click leaves the same console open while its
    // sound plays.
    link.m_nFrame = 2;
    link.m_bHasOverSound = true;
    link.m_strOverSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    link.m_bHasClickSound = true;
    link.m_strClickSound = std::string(OMBRIX_TEST_DATA) + "/wav/kick-16b441k.wav";
    m_folder.Settings().m_bClientEdge = false;
    Start("Sounds");
    const std::string audio = m_folder.Folder().File("audio.raw");
    // The file may not exist before the first sound, which counts as zero bytes.
    auto written = [&] { return std::filesystem::exists(audio) ? std::filesystem::file_size(audio) : 0; };
    EXPECT_EQ(written(), 0u) << "nothing played before the pointer came";
    Pointer(50, 50);
    EXPECT_TRUE(WaitFor([&] { return written() > 0; }, 3s)) << "the mouse-over sound reached the device";
    const auto afterHover = written();
    // Clicks where the pointer already is; Click would move it again first.
    Output("xdotool click 1");
    EXPECT_TRUE(WaitFor([&] { return written() > afterHover; }, 3s)) << "and the click sound";
}


// A console whose frame has a size no frame can have: the player says the
// data file is damaged and ends when the message is closed, having made
// nothing of that size (it runs under a limit of a gigabyte of address
// space, where a window of 100000 x 100000 pixels would take tens).
struct FrameSizeCase {
    // The name labels the case in messages and also becomes part of the test's name, so it has to
    // be unique and made of letters, digits or underscores.
    const char* name;
    int width, height;
    friend void PrintTo(const FrameSizeCase& c, std::ostream* out) { *out << c.name; }
};

class FrameSizeTest : public PlayerTest, public ::testing::WithParamInterface<FrameSizeCase> {};

TEST_P(FrameSizeTest, IsRefusedWithAMessageAndThePlayerEnds)
{
    m_folder.AddFrame(2, GetParam().width, GetParam().height, "Huge");
    // Start can't be used here, since it waits for a console window that must not appear; the
    // folder is built and the player launched by hand.
    m_folder.Build();
    // The player's path arrives as $0, so it needs no quoting in the script. exec replaces the
    // shell, which makes the exit code and signal checked below the player's own.
    m_player = CProcessLauncher::Start({"/bin/sh", "-c", address_space::ShellPrefix() + "exec \"$0\"", OMBRIX_PATH});
    ASSERT_TRUE(m_player.has_value());
    const std::optional<Window> box = WaitForWindow("Ombrix", 10s);
    ASSERT_TRUE(box.has_value()) << "no message (the player " << (m_player->IsRunning() ? "runs" : "has ended") << ")";
    EXPECT_FALSE(Visible("Huge")) << "no console window";
    m_probe->RequestClose(*box);
    ASSERT_TRUE(WaitForExit(5s));
    // No signal together with exit code 1 means the player ended by itself after the message and
    // did not crash or get killed.
    EXPECT_EQ(m_player->TermSignal(), 0);
    EXPECT_EQ(m_player->ExitCode(), 1);
}

// Besides the case where both sizes are huge, each case has one bad dimension beside an ordinary
// one, so width and height have to be checked separately.
INSTANTIATE_TEST_SUITE_P(Sizes, FrameSizeTest,
                         ::testing::Values(FrameSizeCase{"Huge", 100000, 100000}, FrameSizeCase{"TooWide", 16385, 200},
                                           FrameSizeCase{"Negative", -1, 200}, FrameSizeCase{"NoHeight", 300, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
