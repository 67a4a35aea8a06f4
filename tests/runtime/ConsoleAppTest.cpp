/*
 * Runs the player's start-up, sounds and link targets with scripted message boxes and a scripted
 * sound output in place of real ones. A start-up test describes its frames in a CConsoleFolder,
 * builds the two files, may then damage or replace them, and loads them through CConsoleApp to
 * compare the messages and the result of Load. That order is needed: Build writes both files anew
 * and makes their folder the current one, where Load looks for them.
 */
#include "runtime/ConsoleApp.h"
#include "model/LoadingResolver.h"
#include "tests/runtime/ConsoleFolder.h"
#include "runtime/LinkTarget.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace runtime;

const std::string kArchiveFailed = "Ombrix failed to load properly.";
const std::string kArchiveHeader =
    "Error: Could not read archive header.  Make sure that\nthis is a valid Ombrix Resource Archive.";

// Reads the whole file, changes one byte and writes everything back. An offset past the end throws
// from at(), so a case whose offset no longer fits the file fails loudly and does not pass with an
// undamaged file.
void Corrupt(const std::string& path, std::size_t at, char c)
{
    auto bytes = CTempDir::Read(path);
    bytes.at(at) = std::uint8_t(c);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// An archive with no resources: what the frames name is not there.
std::vector<std::uint8_t> EmptyArchive()
{
    // The identification text starts at byte 0 and has to end before byte 256, where the number of
    // entries stands; that stays 0 here. With the closing mark the archive is 263 bytes long.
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
    // Growing to 528 bytes keeps the closing mark of the empty archive at bytes 260 to 262. The
    // entry's header is copied over it below, and a new mark follows the data.
    bytes.resize(260 + 268);
    bytes[256] = 1;
    // An entry takes 268 bytes: three 32-bit numbers for type, data offset and data size, then 256
    // bytes for the name, padded with the zeros resize put there. For "a.bmp" holding the 9 bytes
    // of "BM broken", the offset is 528, the size 9 and the archive 540 bytes long.
    const std::int32_t header[3] = {type, 260 + 268, std::int32_t(data.size())};
    std::memcpy(bytes.data() + 260, header, sizeof header);
    std::memcpy(bytes.data() + 260 + 12, name.data(), name.size());
    bytes.insert(bytes.end(), data.begin(), data.end());
    bytes.insert(bytes.end(), {'E', 'O', 'F'});
    return bytes;
}

struct StartCase {
    // Also used as the name of the generated test, so it has to be unique and free of spaces and
    // punctuation.
    const char* name;
    std::function<void(CConsoleFolder&)> bend;  // after the build
    // The texts expected, in order. Their number is also the number of OK answers scripted before
    // loading.
    std::vector<std::string> messages;
    bool loads;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it the
// raw bytes of the struct would be printed.
void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

TEST_P(StartUp, ShowsItsMessageAndEndsOrGoesOn)
{
    const StartCase& c = GetParam();
    CConsoleFolder folder;
    folder.AddFrame(2, 100, 80);
    folder.Build();
    // After Build, which would overwrite the damage, and before Load, which has to meet it.
    c.bend(folder);
    CScriptedMessageBox boxes;
    for (std::size_t i = 0; i < c.messages.size(); ++i)
        boxes.Answer(MessageAnswer::Ok);
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    EXPECT_EQ(app.Load("", "/"), c.loads);
    std::vector<std::string> shown;
    for (const auto& box : boxes.ShownBoxes()) {
        shown.push_back(box.text);
        EXPECT_EQ(box.caption, "Ombrix");
    }
    // Comparing whole lists checks the texts, their order and that no further box was shown.
    EXPECT_EQ(shown, c.messages);
}

// The archive is read before the data file, so a start from the wrong folder, where both are
// missing, reports the archive. A changed identification text gets a message of its own, while an
// archive that claims an entry it does not hold gets the general one. The sparse file claims 2 to
// the power 40 bytes but takes up hardly any disk space; its size has to lead to the message and
// not to an attempt to read it all. A missing data file and a damaged one give different texts.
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
    // Both files are well formed here; it is the empty list of frames that ends the start-up.
    CConsoleFolder folder;
    folder.Build();
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::Ok);
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    EXPECT_FALSE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "No frames have been created for this Ombrix. Click OK to exit.");
}

TEST(ConsoleAppStart, MissingBackgroundsAreReportedAndStartUpGoesOn)
{
    CConsoleFolder folder;
    // Both frames name this one bitmap, which shows that the report is made for each frame and not
    // for each missing file.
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
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    EXPECT_TRUE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u) << "once per frame";
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "Ombrix failed to initialize properly.");
    // The frame drops the name of the image it could not get and goes on without one.
    EXPECT_TRUE(app.GetFirstFrame()->Background().GetImageName().empty());
}

TEST(ConsoleAppStart, MissingDefaultBackgroundIsReported)
{
    CConsoleFolder folder;
    // The default background is set through a resolver of the test's own, since the folder keeps
    // its resolver private. Bitmap also enters the file in the folder's catalog.
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    const std::string def = folder.Bitmap("default.bmp", 4, 4, 252);
    folder.Settings().SetDefaultBackground(resolver, def);
    folder.AddFrame(2, 50, 50);
    folder.Build();
    folder.Folder().Write("Ombrix.omr", EmptyArchive());
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::Ok);
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    EXPECT_TRUE(app.Load("", "/"));
    ASSERT_EQ(boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "Failed to load def bg image.");
    // The folder is declared first and so destroyed last. Its settings have to let go of the
    // background while the resolver and catalog it came through still exist.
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
    // Only an empty command line falls back to the setting, frame 4. "/UPDATE" reads as number 0
    // and 99 belongs to no frame, and both lead to the first frame in the list. "3abc" counts up
    // to its first letter, and 65539 is 65536 + 3, which leaves 3 in 16 bits.
    for (const Case& c : {Case{"", "four"}, Case{"3", "three"}, Case{"/UPDATE", "two"}, Case{"99", "two"},
                          Case{"3abc", "three"}, Case{"65539", "three"}}) {
        CScriptedMessageBox boxes;
        CScriptedSoundOutput sounds;
        CConsoleApp app(boxes, sounds);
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
    CScriptedMessageBox boxes;
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    ASSERT_TRUE(app.Load("", "/media/cd/"));
    // The link is taken from the loaded console, since the one described above keeps its stored
    // target. The cast is unchecked and relies on the link being the frame's only object.
    const auto* read = static_cast<CLinkObject*>(app.GetFirstFrame()->GetFirstObject());
    EXPECT_EQ(read->m_strTarget, "\"/media/cd/setup/setup.exe\"");
}

// The player holds the sounds asked for until its first frame is on screen:
// nothing reaches the sound output (which opens the audio device) before
// they are released, and then the last of them plays.
TEST(ConsoleAppSounds, HeldSoundsPlayOnlyOnceReleased)
{
    CConsoleFolder folder;
    CConsoleFrame& frame = folder.AddFrame(2, 50, 50);
    frame.m_bHasSound = true;
    frame.m_strSound = OMBRIX_TEST_DATA "/wav/kick.wav";
    folder.Build();
    CScriptedMessageBox boxes;
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    ASSERT_TRUE(app.Load("", "/"));
    app.HoldSounds();
    // While sounds are held a name is not looked up, so even an unknown one is accepted. The next
    // request replaces it.
    EXPECT_TRUE(app.PlaySound("not in the archive")) << "kept";
    EXPECT_TRUE(app.PlaySound(frame.m_strSound)) << "kept";
    EXPECT_TRUE(sounds.Plays().empty()) << "nothing reaches the output while sounds are held";
    app.ReleaseSounds();
    // Exactly one wave, byte for byte the file's: the request that was replaced left no trace.
    EXPECT_EQ(sounds.PlayedWaves(), std::vector<std::vector<std::uint8_t>>{CTempDir::Read(frame.m_strSound)})
        << "the held sound reached the output";
    EXPECT_TRUE(app.PlaySound(frame.m_strSound)) << "released: played at once";
    EXPECT_EQ(sounds.PlayedWaves().size(), 2u);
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
    CScriptedMessageBox boxes;
    CScriptedSoundOutput sounds;
    CConsoleApp app(boxes, sounds);
    ASSERT_TRUE(app.Load("", "/"));
    const CConsoleFrame* first = app.GetFirstFrame();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(app.PlaySound(frame.m_strSound));
    EXPECT_TRUE(sounds.IsPlaying());
    app.HoldSounds();
    // At the end there is now one sound playing and one waiting, and EndPlaying has to deal with
    // both.
    app.PlaySound(frame.m_strSound);  // held, and never played
    app.EndPlaying();
    EXPECT_FALSE(sounds.IsPlaying()) << "stopped";
    // Holding is still in effect, and before the end it made PlaySound return true; the end takes
    // precedence.
    EXPECT_FALSE(app.PlaySound(frame.m_strSound)) << "no sound after the end";
    app.ReleaseSounds();
    EXPECT_EQ(sounds.Plays().size(), 1u) << "the held sound never played";
    // The same pointer, so code that still holds a frame while the process ends can go on reading
    // it.
    EXPECT_EQ(app.GetFirstFrame(), first);
    EXPECT_EQ(first->m_nNumber, 2) << "the console is still there";
}

TEST(LinkTarget, AdjustsEveryForm)
{
    struct Case { const char* stored; bool launch; const char* expected; };
    // Backslashes become slashes in every form, and launching only adds the quotes. The folder is
    // put in front unless the target starts with a slash or has a backslash as its third
    // character, as "C:\\tools" does. "a:" has no third character and so counts as relative. One
    // leading backslash is dropped because the folder already ends in a slash, and an empty target
    // gives the folder alone.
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
