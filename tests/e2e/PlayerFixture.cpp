/*
 * Prepares a private environment for each test, runs the player in it and translates view
 * coordinates into screen coordinates for input and pixel checks. SetUp points the environment at
 * the test's X server and folders before any process starts, because children inherit it. Start
 * then builds the console folder, records its contents, launches the player and stores its window
 * in m_window, on which the pointer, click and pixel helpers depend. The waiting helpers poll the
 * probe or the screen until a deadline. TearDown ends what is still running and restores the
 * environment.
 */
#include "tests/e2e/PlayerFixture.h"

#include "platform/desktop/ProcessLauncher.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace std::chrono_literals;

std::string Output(const std::string& command)
{
    std::string out;
    // Only standard output is collected, in pieces of up to 511 characters that are joined again.
    // A pipe that can't be opened gives an empty string, and the command's exit status is dropped.
    // pclose waits for the command, so an xdotool call has finished when this returns.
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

namespace {

// Every file and folder under folder, by its path relative to it.
std::vector<std::string> Listing(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    // WrittenByThePlayer searches such a list with binary_search, which needs it sorted.
    std::sort(names.begin(), names.end());
    return names;
}

// Ends a process of the test's, politely first.
void End(std::optional<CProcess>& process)
{
    if (!process || !process->IsRunning())
        return;
    ::kill(process->Pid(), SIGTERM);
    // The process gets two seconds to act on SIGTERM; after that SIGKILL can't be ignored, and
    // Wait collects it.
    if (!process->WaitFor(2s)) {
        ::kill(process->Pid(), SIGKILL);
        process->Wait();
    }
}

}  // namespace

void PlayerTest::SetUp()
{
    SetEnv("DISPLAY", m_xvfb.DisplayName());
    SetEnv("QT_QPA_PLATFORM", "xcb");
    // SDL's disk driver writes the sound to the file named in SDL_DISKAUDIOFILE, which Start sets,
    // so tests can tell playback from the size of that file.
    SetEnv("SDL_AUDIODRIVER", "disk");
    // Whatever the player and the programs it starts keep goes into the
    // test's own folder, one for the temporary files alone.
    std::filesystem::create_directory(m_tmp.Path() / "tmp");
    SetEnv("TMPDIR", (m_tmp.Path() / "tmp").string());
    const std::filesystem::path runtime = m_tmp.Path() / "runtime";
    std::filesystem::create_directory(runtime);
    // The runtime folder has to belong to the user alone, mode 0700, or Qt complains about it.
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    SetEnv("XDG_RUNTIME_DIR", runtime.string());
    m_screen = std::make_unique<CScreenReader>(m_xvfb.DisplayName());
    m_probe = std::make_unique<CPlayerWindowProbe>(m_xvfb.DisplayName());
    ASSERT_TRUE(m_screen->IsOpen());
    ASSERT_TRUE(m_probe->IsOpen());
}

void PlayerTest::TearDown()
{
    // The player is killed outright, since a test that failed may have left it in any state. It
    // goes before the window manager that looks after its windows.
    if (m_player && m_player->IsRunning()) {
        ::kill(m_player->Pid(), SIGKILL);
        m_player->Wait();
    }
    End(m_windowManager);
    for (const auto& [name, value] : m_savedEnv) {
        // An empty optional means the variable did not exist before the test, so it is removed,
        // not set to an empty string.
        if (value)
            ::setenv(name.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
}

void PlayerTest::SetEnv(const std::string& name, const std::string& value)
{
    // Only the first call for a name saves the old value; a second one would save the test's own
    // value and TearDown would restore that.
    if (!m_savedEnv.count(name)) {
        const char* old = std::getenv(name.c_str());
        m_savedEnv[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    ::setenv(name.c_str(), value.c_str(), 1);
}

void PlayerTest::StartWindowManager()
{
    // openbox keeps a log in its cache folder and reads its configuration
    // from the user's: both in the test's folder. It announces itself on the
    // root window before it is ready, and drops the windows mapped until
    // then; the command it runs once it manages windows says when.
    SetEnv("XDG_CACHE_HOME", (m_tmp.Path() / "cache").string());
    SetEnv("XDG_CONFIG_HOME", (m_tmp.Path() / "config").string());
    const std::string ready = m_tmp.File("window-manager-ready");
    m_windowManager = CProcessLauncher::Start({"openbox", "--sm-disable", "--startup", "touch " + ready});
    ASSERT_TRUE(m_windowManager.has_value()) << "openbox is missing (scripts/install-deps installs it)";
    // The wait also ends when openbox exits, so a failed start is reported at once and not after
    // 20 s; the next line tells the two outcomes apart.
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(ready) || !m_windowManager->IsRunning(); }, 20s));
    ASSERT_TRUE(std::filesystem::exists(ready)) << "openbox did not come up";
    ASSERT_TRUE(m_probe->WindowManagerRunning());
}

void PlayerTest::Start(const std::string& title, const std::vector<std::string>& args, std::uint32_t background)
{
    m_folder.Build();
    // Taken after the build and before the launch, so anything that appears later counts as
    // written by the player.
    m_consoleFiles = Listing(m_folder.Folder().Path());
    SetEnv("SDL_DISKAUDIOFILE", m_folder.Folder().File("audio.raw"));
    std::vector<std::string> argv{OMBRIX_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    m_player = CProcessLauncher::Start(argv);
    ASSERT_TRUE(m_player.has_value());
    const std::optional<Window> window = WaitForWindow(title, 10s);
    ASSERT_TRUE(window.has_value()) << "no window titled " << title << " (the player "
                                    << (m_player->IsRunning() ? "runs" : "has ended") << ")";
    // Client reads m_window, so it has to be set before the wait below.
    m_window = *window;
    // Two pixels side by side: the X server's root pattern never has two
    // neighbours of one colour.
    ASSERT_TRUE(WaitFor(
        [&] {
            // The geometry is read anew on each look, because the window may still move while it
            // is being set up.
            const Rect r = Client();
            const int x = r.x + Inset(), y = r.y + Inset();
            return ScreenPixel(x, y) == background && ScreenPixel(x + 1, y) == background;
        },
        5s))
        << "the first frame was not painted";
}

int PlayerTest::Inset()
{
    // The view starts one pixel in when there is no title bar and two more with a client edge, so
    // without a title bar but with an edge it is 3.
    const ConsoleSettings& s = m_folder.Settings();
    return (s.m_bTitleBar ? 0 : 1) + (s.m_bClientEdge ? 2 : 0);
}

void PlayerTest::Pointer(int x, int y)
{
    const Rect r = Client();
    Output("xdotool mousemove " + std::to_string(r.x + Inset() + x) + " " + std::to_string(r.y + Inset() + y));
}

void PlayerTest::Click(int x, int y, int count)
{
    Pointer(x, y);
    // With a count above one the clicks follow each other 80 ms apart at the same spot.
    Output("xdotool click --repeat " + std::to_string(count) + " --delay 80 1");
}

bool PlayerTest::WaitForViewPixel(int x, int y, std::uint32_t rgb, std::chrono::milliseconds timeout)
{
    return WaitFor(
        [&] {
            const Rect r = Client();
            return ScreenPixel(r.x + Inset() + x, r.y + Inset() + y) == rgb;
        },
        timeout);
}

std::optional<PlayerTest::Window> PlayerTest::WaitForWindow(const std::string& title, std::chrono::milliseconds timeout)
{
    std::optional<Window> found;
    WaitFor(
        [&] {
            const std::vector<Window> windows = m_probe->WithTitle(title);
            if (!windows.empty())
                found = windows.front();
            return found.has_value();
        },
        timeout);
    return found;
}

// Waiting for false succeeds as soon as no mapped window has the title, whether it was hidden,
// closed, renamed or never opened; a test that needs the difference must first see the window.
bool PlayerTest::WaitVisible(const std::string& title, bool want, std::chrono::milliseconds timeout)
{
    return WaitFor([&] { return Visible(title) == want; }, timeout);
}

std::vector<std::string> PlayerTest::WrittenByThePlayer() const
{
    std::vector<std::string> written;
    for (const std::string& name : Listing(m_tmp.Path() / "tmp"))
        written.push_back("$TMPDIR/" + name);
    // Compares names only: a file that was there at the start and has since been changed or
    // deleted is not reported.
    for (const std::string& name : Listing(m_folder.Folder().Path()))
        if (name != "audio.raw" && !std::binary_search(m_consoleFiles.begin(), m_consoleFiles.end(), name))
            written.push_back(name);
    return written;
}

void PlayerTest::CloseConnections()
{
    // Client, ScreenPixel and Visible use these pointers unchecked, so nothing that looks at the
    // screen or windows may be called afterwards.
    m_screen.reset();
    m_probe.reset();
}
