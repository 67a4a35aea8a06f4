#include "runtime/ConsoleApp.h"
#include "LoadingResolver.h"
#include "ConsoleFolder.h"
#include "runtime/LinkTarget.h"
#include "ScriptedMessageBox.h"
#include "WaitFor.h"
#include "WavePlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <thread>

namespace {

using namespace runtime;

const std::string kArchiveFailed = "Ombrix failed to load properly.";
const std::string kArchiveHeader =
    "Error: Could not read archive header.  Make sure that\nthis is a valid Ombrix Resource Archive.";

void Corrupt(const std::string& path, std::size_t at, char c)
{
    auto bytes = CTempDir::Read(path);
    bytes.at(at) = std::uint8_t(c);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An archive with no resources: what the frames name is not there.
std::vector<std::uint8_t> EmptyArchive()
{
    std::vector<std::uint8_t> bytes(260, 0);
    const std::string& id = CResourceArchive::IdentificationText();
    std::memcpy(bytes.data(), id.data(), id.size());
    bytes.insert(bytes.end(), {'E', 'O', 'F'});
    return bytes;
}

// An archive holding one entry of that type, name and data.
std::vector<std::uint8_t> ArchiveWithOne(std::int32_t type, const std::string& name, const std::string& data)
{
    std::vector<std::uint8_t> bytes = EmptyArchive();
    bytes.resize(260 + 268);
    bytes[256] = 1;
    const std::int32_t header[3] = {type, 260 + 268, std::int32_t(data.size())};
    std::memcpy(bytes.data() + 260, header, sizeof header);
    std::memcpy(bytes.data() + 260 + 12, name.data(), name.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), {'E', 'O', 'F'});
    return bytes;
}

struct StartCase {
    const char* name;
    std::function<void(CConsoleFolder&)> bend;  // after the build
    std::vector<std::string> messages;
    bool loads;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

TEST_P(StartUp, ShowsItsMessageAndEndsOrGoesOn)
{
    const StartCase& c = GetParam();
    CConsoleFolder folder;
    folder.AddFrame(2, 100, 80);
    folder.Build();
    c.bend(folder);
    CScriptedMessageBox boxes;
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        boxes.Answer(MessageAnswer::Ok);
    CConsoleApp app;
    EXPECT_EQ(app.Load("", "/"), c.loads);
    std::vector<std::string> shown;
    for (const auto& box : boxes.ShownBoxes()) {
        shown.push_back(box.text);
        EXPECT_EQ(box.caption, "Ombrix");
    }
    EXPECT_EQ(shown, c.messages);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartUp,
    ::testing::Values(
        StartCase{"Fine", [](CConsoleFolder&) {}, {}, true},
        StartCase{"MissingArchive", [](CConsoleFolder& f) { std::filesystem::remove(f.Folder().File("Ombrix.omr")); },
                  {kArchiveFailed}, false},
        StartCase{"DamagedArchiveHeader", [](CConsoleFolder& f) { Corrupt(f.Folder().File("Ombrix.omr"), 3, 'x'); },
                  {kArchiveHeader}, false},
        StartCase{"ArchiveEndsInsideAnEntry",
                  [](CConsoleFolder& f) { Corrupt(f.Folder().File("Ombrix.omr"), 256, 1); }, {kArchiveFailed}, false},
        StartCase{"BrokenArchiveBitmap",
                  [](CConsoleFolder& f) { f.Folder().Write("Ombrix.omr", ArchiveWithOne(0, "a.bmp", "BM broken")); },
                  {"Ombrix located this resource in the archive but was\nunable to recover it.a.bmp"}, false},
        // A sound that cannot be played is no reason not to start.
        StartCase{"DamagedArchiveWave",
                  [](CConsoleFolder& f) { f.Folder().Write("Ombrix.omr", ArchiveWithOne(1, "a.wav", "RIFF broken")); },
                  {}, true},
        StartCase{"WrongDataHeader", [](CConsoleFolder& f) { Corrupt(f.Folder().File("Ombrix.dat"), 0, 'o'); },
                  {"Failed to load Ombrix Data File."}, false},
        StartCase{"HugeSparseDataFile",
                  [](CConsoleFolder& f) { std::filesystem::resize_file(f.Folder().File("Ombrix.dat"), std::uintmax_t(1) << 40); },
                  {"Failed to load Ombrix Data File."}, false},
        StartCase{"MissingDataFile", [](CConsoleFolder& f) { std::filesystem::remove(f.Folder().File("Ombrix.dat")); },
                  {"Failed Initializiation"}, false},
        StartCase{"DataFileInAnotherFolder", [](CConsoleFolder& f) { std::filesystem::current_path(f.Folder().Path().parent_path()); },
                  {kArchiveFailed}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsoleAppStart, NoFramesEndsTheProgram)
{
    CConsoleFolder folder;
    folder.Build();
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::Ok);
    CConsoleApp app;
    EXPECT_FALSE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "No frames have been created for this Ombrix. Click OK to exit.");
}

TEST(ConsoleAppStart, MissingBackgroundsAreReportedAndStartUpGoesOn)
{
    CConsoleFolder folder;
    const std::string own = folder.Bitmap("own.bmp", 4, 4, 249);
    CConsoleFrame& a = folder.AddFrame(2, 50, 50);
    a.Background().SetImage(own);
    CConsoleFrame& b = folder.AddFrame(3, 50, 50);
    b.Background().SetImage(own);
    folder.Build();
    // The archive written without the bitmaps the frames name.
    folder.Folder().Write("Ombrix.omr", EmptyArchive());
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::Ok);
    boxes.Answer(MessageAnswer::Ok);
    CConsoleApp app;
    EXPECT_TRUE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u) << "once per frame";
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "Ombrix failed to initialize properly.");
    EXPECT_TRUE(app.GetFirstFrame()->Background().GetImageName().empty());
}

TEST(ConsoleAppStart, MissingDefaultBackgroundIsReported)
{
    CConsoleFolder folder;
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    const std::string def = folder.Bitmap("default.bmp", 4, 4, 252);
    folder.Settings().SetDefaultBackground(resolver, def);
    folder.AddFrame(2, 50, 50);
    folder.Build();
    folder.Folder().Write("Ombrix.omr", EmptyArchive());
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::Ok);
    CConsoleApp app;
    EXPECT_TRUE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "Failed to load def bg image.");
    folder.Settings().ReleaseDefaultBackground();
}

TEST(ConsoleAppStart, FirstFrameFromTheCommandLineOrTheSettings)
{
    CConsoleFolder folder;
    folder.AddFrame(2, 10, 10, "two");
    folder.AddFrame(3, 10, 10, "three");
    folder.AddFrame(4, 10, 10, "four");
    folder.Settings().m_nFirstFrame = 4;
    folder.Build();
    struct Case { const char* commandLine; const char* title; };
    for (const Case& c : {Case{"", "four"}, Case{"3", "three"}, Case{"/UPDATE", "two"}, Case{"99", "two"},
                          Case{"3abc", "three"}, Case{"65539", "three"}}) {
        CConsoleApp app;
        ASSERT_TRUE(app.Load(c.commandLine, "/"));
        EXPECT_EQ(app.GetFirstFrame()->m_strTitle, c.title) << c.commandLine;
    }
    EXPECT_EQ(CConsoleApp::FrameNumberFrom("/UPDATE"), 0);
    EXPECT_EQ(CConsoleApp::FrameNumberFrom("65539"), 3) << "truncated to 16 bits";
}

TEST(ConsoleAppStart, LinkTargetsAreAdjustedOnceRead)
{
    CConsoleFolder folder;
    CConsoleFrame& frame = folder.AddFrame(2, 10, 10);
    CLinkObject& link = folder.AddLink(frame, {0, 0, 5, 5}, kLaunchApplication);
    link.m_strTarget = "setup\\setup.exe";
    folder.Build();
    CConsoleApp app;
    ASSERT_TRUE(app.Load("", "/media/cd/"));
    const auto* read = static_cast<CLinkObject*>(app.GetFirstFrame()->GetFirstObject());
    EXPECT_EQ(read->m_strTarget, "\"/media/cd/setup/setup.exe\"");
}

// The player holds the sounds asked for until its first frame is on screen:
// the audio device is not even opened before they are released, and then
// they play.
TEST(ConsoleAppSounds, HeldSoundsPlayOnlyOnceReleased)
{
    CConsoleFolder folder;
    CConsoleFrame& frame = folder.AddFrame(2, 50, 50);
    frame.m_bHasSound = true;
    frame.m_strSound = OMBRIX_TEST_DATA "/wav/kick.wav";
    folder.Build();
    // SDL's disk driver writes what it plays into a file of the test's own.
    const std::string written = folder.Folder().File("audio.raw");
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", written.c_str(), 1);
    CConsoleApp app;
    ASSERT_TRUE(app.Load("", "/"));
    app.HoldSounds();
    EXPECT_TRUE(app.PlaySound(frame.m_strSound)) << "kept";
    EXPECT_FALSE(CWavePlayer::Instance().IsPlaying());
    EXPECT_FALSE(std::filesystem::exists(written)) << "the device is not opened while sounds are held";
    app.ReleaseSounds();
    WaitFor([&] { return std::filesystem::exists(written) && std::filesystem::file_size(written) > 0; },
            std::chrono::seconds(3));
    EXPECT_GT(std::filesystem::exists(written) ? std::filesystem::file_size(written) : 0u, 0u)
        << "the held sound reached the device";
    CWavePlayer::Instance().Stop();
    ::unsetenv("SDL_DISKAUDIOFILE");
    if (driver)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

// At its end the player stops the sound and closes the archive, and plays
// nothing more, but keeps the console for the process's end to take whole.
TEST(ConsoleAppSounds, EndingStopsTheSoundAndKeepsTheConsole)
{
    CConsoleFolder folder;
    CConsoleFrame& frame = folder.AddFrame(2, 50, 50);
    frame.m_bHasSound = true;
    frame.m_strSound = OMBRIX_TEST_DATA "/wav/kick.wav";
    folder.Build();
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const std::string previous = driver ? driver : "";
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    CConsoleApp app;
    ASSERT_TRUE(app.Load("", "/"));
    const CConsoleFrame* first = app.GetFirstFrame();
    ASSERT_NE(first, nullptr);
    const bool played = app.PlaySound(frame.m_strSound);
    app.HoldSounds();
    app.PlaySound(frame.m_strSound);  // held, and never played
    app.EndPlaying();
    EXPECT_FALSE(CWavePlayer::Instance().IsPlaying()) << (played ? "stopped" : "none played");
    EXPECT_FALSE(app.PlaySound(frame.m_strSound)) << "no sound after the end";
    app.ReleaseSounds();
    EXPECT_FALSE(CWavePlayer::Instance().IsPlaying());
    EXPECT_EQ(app.GetFirstFrame(), first);
    EXPECT_EQ(first->m_nNumber, 2) << "the console is still there";
    if (driver)
        ::setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
}

TEST(LinkTarget, AdjustsEveryForm)
{
    struct Case { const char* stored; bool launch; const char* expected; };
    const Case cases[] = {
        {"setup\\setup.exe", false, "/media/cd/setup/setup.exe"},
        {"setup\\setup.exe", true, "\"/media/cd/setup/setup.exe\""},
        {"\\docs\\readme.txt", false, "/media/cd/docs/readme.txt"},
        {"C:\\tools\\a.exe", true, "\"C:/tools/a.exe\""},
        {"ab\\setup.exe", false, "ab/setup.exe"},  // third character a backslash: left as it is
        {"/usr/bin/xterm", true, "\"/usr/bin/xterm\""},
        {"/opt/app/run", false, "/opt/app/run"},
        {"", false, "/media/cd/"},
        {"", true, "\"/media/cd/\""},
        {"ab", false, "/media/cd/ab"},
        {"a:", true, "\"/media/cd/a:\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CLinkTarget::Adjust(c.stored, c.launch, "/media/cd/"), c.expected) << c.stored;
}

}  // namespace
