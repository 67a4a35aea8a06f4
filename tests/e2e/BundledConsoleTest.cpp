// A console built here, run as a machine without Qt or SDL would run it:
// from an empty environment, with only the console folder and the base
// libraries of a desktop to load from, and from a read-only medium that
// cannot run programs.

#include "tests/designer/ProjectFixture.h"
#include "tests/e2e/PlayerWindowProbe.h"
#include "tests/e2e/ScreenReader.h"
#include "tests/support/WaitFor.h"
#include "tests/support/XvfbServer.h"

#include "designer/builder/BaseLibraries.h"
#include "designer/builder/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;

constexpr int kImageIndex = 40;
constexpr char kTitle[] = "Welcome";
// Where the frame's one text is, with room around it.
constexpr struct {
    int x, y, width, height;
} kTextArea{10, 174, 200, 24};

// Names and sizes of every file under folder.
std::map<std::string, std::uintmax_t> Listing(const fs::path& folder)
{
    std::map<std::string, std::uintmax_t> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? entry.file_size() : 0;
    return files;
}

bool IsSharedLibrary(const std::string& name)
{
    const std::size_t so = name.find(".so");
    return so != std::string::npos && (so + 3 == name.size() || name[so + 3] == '.');
}

// The shared libraries mapped into process pid that are neither inside
// one of the folders nor base libraries.
std::vector<std::string> ForeignLibraries(pid_t pid, const std::vector<fs::path>& folders)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::vector<std::string> foreign;
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        const std::string name = fs::path(path).filename().string();
        if (!IsSharedLibrary(name) || designer::IsBaseLibrary(name))
            continue;
        bool inside = false;
        for (const fs::path& folder : folders)
            inside = inside || path.rfind(folder.string() + "/", 0) == 0;
        if (!inside && std::find(foreign.begin(), foreign.end(), path) == foreign.end())
            foreign.push_back(path);
    }
    return foreign;
}

// Where process pid has the shared library fileName mapped from, or empty.
std::string MappedFrom(pid_t pid, const std::string& fileName)
{
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(maps, line);) {
        const std::size_t slash = line.find('/');
        if (slash != std::string::npos && fs::path(line.substr(slash)).filename() == fileName)
            return line.substr(slash);
    }
    return {};
}

// The first child of pid, or -1.
pid_t ChildOf(pid_t pid)
{
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), {});
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream fields(text.substr(close + 2));
        char state;
        pid_t parent = 0;
        if (fields >> state >> parent && parent == pid)
            return std::stoi(name);
    }
    return -1;
}

// What is left in a temporary folder after the console ended: nothing but
// the empty private runtime folder Qt makes there when the session has
// none (runtime-USER).
std::vector<std::string> LeftIn(const fs::path& folder)
{
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (!(name.rfind("runtime-", 0) == 0 && entry.is_directory() && fs::is_empty(entry.path())))
            left.push_back(name);
    }
    return left;
}

class BundledConsoleTest : public ::testing::Test {
protected:
    // The console is built once, with the real runtime, as omtool builds it.
    static void SetUpTestSuite()
    {
        s_project = new CProjectFixture;
        s_built = new CTempDir;
        const std::string image = s_project->Bitmap("picture.bmp", 200, 150, kImageIndex);
        // The console starts with its second frame, not the first in the
        // file: a start that ignored that would show the cover.
        s_project->AddFrame("Cover", 5, "Cover");
        s_project->Settings().m_nFirstFrame = 1;
        CConsoleFrame& frame = s_project->AddFrame("Frame 1", 1, kTitle);
        s_project->AddImage(frame, {10, 20}, image);
        s_project->AddText(frame, {kTextArea.x, kTextArea.y}, "Welcome to the disc");
        s_project->Settings().m_bStartupSound = true;
        s_project->Settings().m_strStartupSound = OMBRIX_TEST_DATA "/wav/kick.wav";
        const std::string project = s_project->Write();
        const designer::ProgramRun run = designer::ProgramRun::Of(
            {"env", "XDG_CACHE_HOME=" + s_built->File("cache"), OMTOOL_PATH, "build", project, "--into",
             Folder().string(), "--program", "Start", "--runtime", OMDEV_RUNTIME_PATH});
        s_strBuildOutput = run.out;
        s_bBuilt = run.status == 0;
    }
    static void TearDownTestSuite()
    {
        delete s_built;
        delete s_project;
    }
    static fs::path Folder() { return fs::canonical(s_built->Path()) / "Disc1"; }

    void SetUp() override
    {
        ASSERT_TRUE(s_bBuilt) << "omtool build failed";
        m_probe = std::make_unique<CPlayerWindowProbe>(m_xvfb.DisplayName());
        m_screen = std::make_unique<CScreenReader>(m_xvfb.DisplayName());
        fs::create_directories(m_tmp.Path() / "tmp");
    }
    void TearDown() override
    {
        Stop();
        m_screen.reset();
        m_probe.reset();
    }

    // Runs command in folder with an empty environment but for the display,
    // SDL's disk driver and a temporary folder of the test's own, in a
    // process group of its own.
    void Start(const fs::path& folder, const std::vector<std::string>& command)
    {
        std::vector<std::string> args{"env", "-i", "DISPLAY=" + m_xvfb.DisplayName(), "SDL_AUDIODRIVER=disk",
                                      "SDL_DISKAUDIOFILE=" + Audio(), "TMPDIR=" + Tmp().string()};
        args.insert(args.end(), m_environment.begin(), m_environment.end());
        args.insert(args.end(), command.begin(), command.end());
        const std::string log = m_tmp.File("player.log");
        m_pid = ::fork();
        ASSERT_GE(m_pid, 0);
        if (m_pid == 0) {
            ::setpgid(0, 0);
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(out, 1);
            ::dup2(out, 2);
            if (::chdir(folder.c_str()) != 0)
                ::_exit(126);
            std::vector<char*> argv;
            for (std::string& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            ::execv("/usr/bin/env", argv.data());
            ::_exit(127);
        }
        ::setpgid(m_pid, m_pid);
    }

    // Ends the started process group and waits for its first process.
    void Stop()
    {
        if (m_pid <= 0)
            return;
        ::kill(-m_pid, SIGTERM);
        const bool ended = WaitFor([this] { return ::waitpid(m_pid, nullptr, WNOHANG) == m_pid; }, 10s);
        if (!ended) {
            ::kill(-m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
        // The group's other processes end with it: wait for them too.
        WaitFor([this] { return ::kill(-m_group, 0) != 0; }, 10s);
    }

    // Waits until the console's window shows its first frame: the image's
    // pixels have the exact palette colour.
    void ExpectFirstFrame()
    {
        const RGBQUAD entry = ConsolePaletteEntries()[kImageIndex];
        const std::uint32_t colour = (std::uint32_t(entry.rgbRed) << 16) | (entry.rgbGreen << 8) | entry.rgbBlue;
        const bool painted = WaitFor(
            [&] {
                const auto windows = m_probe->WithTitle(kTitle);
                if (windows.empty())
                    return false;
                const CPlayerWindowProbe::Rect r = m_probe->Geometry(windows.front());
                return m_screen->Pixel(r.x + 110, r.y + 95) == colour && m_screen->Pixel(r.x + 20, r.y + 30) == colour;
            },
            20s);
        EXPECT_TRUE(painted) << "the first frame was not painted; the player said:\n" << Log();
    }

    // Waits until SDL's disk driver has written sound samples.
    void ExpectSound()
    {
        EXPECT_TRUE(WaitFor(
            [&] {
                std::error_code error;
                return fs::file_size(Audio(), error) > 0 && !error;
            },
            10s))
            << "no sound was played";
    }

    // The pixels of the text's area, row by row, once the first frame shows.
    std::vector<std::uint32_t> TextPixels()
    {
        ExpectFirstFrame();
        std::vector<std::uint32_t> pixels;
        const auto windows = m_probe->WithTitle(kTitle);
        if (windows.empty())
            return pixels;
        const CPlayerWindowProbe::Rect r = m_probe->Geometry(windows.front());
        for (int y = 0; y < kTextArea.height; ++y)
            for (int x = 0; x < kTextArea.width; ++x)
                pixels.push_back(m_screen->Pixel(r.x + kTextArea.x + x, r.y + kTextArea.y + y));
        return pixels;
    }

    std::string Audio() const { return m_tmp.File("audio.raw"); }
    fs::path Tmp() const { return m_tmp.Path() / "tmp"; }
    std::string Log() const
    {
        std::ifstream in(m_tmp.File("player.log"));
        return {std::istreambuf_iterator<char>(in), {}};
    }

    static CProjectFixture* s_project;
    static CTempDir* s_built;
    static bool s_bBuilt;
    static std::string s_strBuildOutput;

    CXvfbServer m_xvfb;
    CTempDir m_tmp;
    std::unique_ptr<CPlayerWindowProbe> m_probe;
    std::unique_ptr<CScreenReader> m_screen;
    pid_t m_pid = -1;
    pid_t m_group = -1;
    std::vector<std::string> m_environment;  // more NAME=VALUE for the console
};

CProjectFixture* BundledConsoleTest::s_project = nullptr;
CTempDir* BundledConsoleTest::s_built = nullptr;
bool BundledConsoleTest::s_bBuilt = false;
std::string BundledConsoleTest::s_strBuildOutput;

TEST_F(BundledConsoleTest, TheBuildSaysHowBigTheConsoleIs)
{
    std::uintmax_t size = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Folder()))
        if (entry.is_regular_file())
            size += entry.file_size();
    EXPECT_EQ(s_strBuildOutput.substr(0, s_strBuildOutput.find(" (")), "console size: " + std::to_string(size) + " bytes");
}

TEST_F(BundledConsoleTest, RunsFromAnEmptyEnvironmentWithOnlyItsOwnAndTheBaseLibraries)
{
    const auto before = Listing(Folder());
    Start(Folder(), {"./Start"});
    m_group = m_pid;
    ExpectFirstFrame();
    ExpectSound();
    EXPECT_EQ(LeftIn(Tmp()), std::vector<std::string>{}) << "the sound plays from the archive";
    // env -i has become the player.
    const std::vector<std::string> foreign = ForeignLibraries(m_pid, {Folder()});
    EXPECT_TRUE(foreign.empty()) << "loaded from outside the console: " << ::testing::PrintToString(foreign);
    // The player opens SDL itself, for the sound: the copy the console carries.
    EXPECT_EQ(fs::path(MappedFrom(m_pid, "libSDL2-2.0.so.0")).parent_path(), Folder() / "lib");
    Stop();
    // It wrote nothing beside itself, nor in the temporary folder.
    EXPECT_EQ(Listing(Folder()), before);
    EXPECT_EQ(LeftIn(Tmp()), std::vector<std::string>{});
}

TEST_F(BundledConsoleTest, DrawsItsTextInTheCarriedFontOnAMachineWithoutThatFace)
{
    const std::string carried = (Folder() / "lib/fonts/FONTS.txt").string();
    ASSERT_TRUE(fs::exists(carried)) << "the console carries no fonts";
    Start(Folder(), {"./Start"});
    m_group = m_pid;
    const std::vector<std::uint32_t> machine = TextPixels();
    Stop();
    ASSERT_FALSE(machine.empty());
    const auto background = machine.front();
    EXPECT_GT(std::count_if(machine.begin(), machine.end(), [&](std::uint32_t p) { return p != background; }), 50)
        << "the text was not drawn";

    // This machine's rendering rules, but not one of its font folders.
    const std::string config = m_tmp.File("no-fonts.conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                             "<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                             "</fontconfig>\n";
    ASSERT_EQ(designer::ProgramRun::Of({"env", "FONTCONFIG_FILE=" + config, "fc-list"}).out, "");
    m_environment = {"FONTCONFIG_FILE=" + config};
    Start(Folder(), {"./Start"});
    m_group = m_pid;
    EXPECT_EQ(TextPixels(), machine) << "not drawn as with the machine's own font; the player said:\n" << Log();
    Stop();

    // The same console without its fonts draws the text otherwise there:
    // the comparison above tells the carried font from none.
    const fs::path bare = m_tmp.Path() / "bare";
    fs::copy(Folder(), bare, fs::copy_options::recursive);
    fs::remove_all(bare / "lib/fonts");
    Start(bare, {"./Start"});
    m_group = m_pid;
    EXPECT_NE(TextPixels(), machine);
}

// autorun.sh starts the console as the program itself does: with the
// frame the console starts with.
TEST_F(BundledConsoleTest, AutorunShowsTheFrameTheConsoleStartsWith)
{
    Start(Folder(), {"sh", "autorun.sh"});
    m_group = m_pid;
    ExpectFirstFrame();
    EXPECT_TRUE(m_probe->WithTitle("Cover").empty()) << "the cover frame was shown";
}

// The folder bind-mounted read-only and without execute permission, as a
// disc may be mounted.
class ReadOnlyMediumTest : public BundledConsoleTest {
protected:
    void SetUp() override
    {
        BundledConsoleTest::SetUp();
        if (HasFatalFailure())
            return;
        fs::create_directories(Medium());
        if (designer::ProgramRun::Of({"mount", "--bind", Folder().string(), Medium().string()}).status != 0)
            GTEST_SKIP() << "mounting is not permitted here (needs root): no read-only medium to test";
        m_bMounted = true;
        ASSERT_EQ(designer::ProgramRun::Of({"mount", "-o", "remount,bind,ro,noexec", Medium().string()}).status, 0);
    }
    void TearDown() override
    {
        BundledConsoleTest::TearDown();
        if (m_bMounted)
            designer::ProgramRun::Of({"umount", "-l", Medium().string()});
    }
    fs::path Medium() const { return fs::canonical(m_tmp.Path()) / "medium"; }

    bool m_bMounted = false;
};

TEST_F(ReadOnlyMediumTest, AutorunStartsTheConsoleAndLeavesNothingBehind)
{
    // The medium really refuses to run a program.
    ASSERT_NE(::access((Medium() / "Start").c_str(), X_OK), 0);
    Start(Medium(), {"sh", "autorun.sh"});
    m_group = m_pid;
    ExpectFirstFrame();
    ExpectSound();
    const pid_t player = ChildOf(m_pid);  // env -i has become sh; the player is its child
    ASSERT_GT(player, 0);
    const fs::path run = fs::read_symlink("/proc/" + std::to_string(player) + "/exe").parent_path();
    EXPECT_EQ(run.parent_path(), Tmp()) << "the program ran from " << run;
    EXPECT_EQ(fs::read_symlink("/proc/" + std::to_string(player) + "/cwd"), Medium());
    const std::vector<std::string> foreign = ForeignLibraries(player, {run, Medium()});
    EXPECT_TRUE(foreign.empty()) << "loaded from outside the console: " << ::testing::PrintToString(foreign);
    Stop();
    EXPECT_EQ(LeftIn(Tmp()), std::vector<std::string>{});
}

}  // namespace
