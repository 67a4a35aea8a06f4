// The console in tests/data/console: its document and archive were
// assembled field by field by make_console.py beside them, not by our
// writers, with a value of its own in every field. Our readers must find
// each value where the formats put it, and our writers must give back the
// very same bytes.

#include "model/ArchiveResolver.h"
#include "model/Console.h"
#include "imaging/Dib.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "tests/model/ModelFixtures.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "model/SoundTable.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

// OMBRIX_TEST_DATA has to be defined by the build. Turning it into an fs::path first is what lets
// the slash join the folder name to it.
const fs::path kConsole = fs::path(OMBRIX_TEST_DATA) / "console";

// The name is relative to the console's folder and may hold a subfolder, such as art/logo.bmp, so
// the entry names in the archive can be passed as they are.
std::vector<std::uint8_t> ConsoleFile(const std::string& name)
{
    return CTempDir::Read((kConsole / name).string());
}

// The eight flags are taken in the order LOGFONT declares its byte fields, from lfItalic to
// lfPitchAndFamily. {0, 1, 0, 2, 3, 4, 1, 34} is therefore underlined, neither italic nor struck
// out, with character set 2.
LOGFONT Font(std::int32_t height, std::int32_t width, std::int32_t escapement, std::int32_t orientation,
             std::int32_t weight, std::array<std::uint8_t, 8> flags, const char* face)
{
    LOGFONT f;
    f.lfHeight = height;
    f.lfWidth = width;
    f.lfEscapement = escapement;
    f.lfOrientation = orientation;
    f.lfWeight = weight;
    f.lfItalic = flags[0];
    f.lfUnderline = flags[1];
    f.lfStrikeOut = flags[2];
    f.lfCharSet = flags[3];
    f.lfOutPrecision = flags[4];
    f.lfClipPrecision = flags[5];
    f.lfQuality = flags[6];
    f.lfPitchAndFamily = flags[7];
    std::strncpy(f.lfFaceName, face, sizeof f.lfFaceName - 1);
    return f;
}

// The caller passes the kind that belongs to T; checking it first is what makes the static_cast
// valid. A missing object or another kind throws, because GoogleTest's ASSERT macros cannot be
// used in a function that returns a value. The exception fails the one test that asked.
template <class T>
const T& As(const CConsoleFrame& frame, int index, ObjectType type)
{
    const CScreenObject* object = index < frame.GetObjectCount() ? frame.Objects()[index] : nullptr;
    if (!object || object->GetType() != type)
        throw std::runtime_error("object " + std::to_string(index) + " is missing or of another kind");
    return *static_cast<const T*>(object);
}

class HandAssembledConsoleTest : public ::testing::Test {
protected:
    // The archive is loaded first because it fills m_catalog, the catalog m_resolver works on when
    // the document's bitmap names are looked up. A failed ASSERT here keeps the test body from
    // running, so the tests can use m_console without checking it.
    void SetUp() override
    {
        // LoadArchive reports a failure in its optional result; nullopt means that the archive was
        // loaded.
        ASSERT_EQ(CResourceArchive::LoadArchive((kConsole / "Ombrix.omr").string(), m_catalog, m_sounds), std::nullopt);
        m_console = CDocumentFormat::Read((kConsole / "Ombrix.dat").string(), m_resolver);
        // Frame() does not check its index, so this is what makes Frame(0) and Frame(1) valid in
        // each test.
        ASSERT_EQ(m_console->m_frames.size(), 2u);
    }

    const CConsoleFrame& Frame(int index) const { return *m_console->m_frames[std::size_t(index)]; }

    // The order of these members matters: m_sounds is built on m_output and m_resolver on
    // m_catalog, so those two come first. The console is last and is destroyed first, while the
    // catalog its bitmaps were resolved from still exists.
    CScriptedSoundOutput m_output;
    CResourceCatalog m_catalog;
    CSoundTable m_sounds{m_output};
    CArchiveResolver m_resolver{m_catalog};
    std::unique_ptr<CConsole> m_console;
};

struct EntryCase {
    std::int32_t type;
    // In each entry below the data starts 268 bytes after the header, and the next header follows
    // the data directly. The first header at 260 puts the data at 528; 102 bytes on, at 630, is
    // the second header.
    std::uint64_t headerOffset;
    std::int32_t dataOffset, dataLength;
    const char* name;
};

// In the order a build writes them: the bitmaps by name, then the sounds
// as collected (startup, frame, link click before mouse-over).
const EntryCase kEntries[] = {
    {ArchiveEntry::kBitmap, 260, 528, 102, "art/backdrop.bmp"},
    {ArchiveEntry::kBitmap, 630, 898, 78, "art/button-lit.bmp"},
    {ArchiveEntry::kBitmap, 976, 1244, 86, "art/button.bmp"},
    {ArchiveEntry::kBitmap, 1330, 1598, 90, "art/logo.bmp"},
    {ArchiveEntry::kBitmap, 1688, 1956, 110, "art/panel.bmp"},
    {ArchiveEntry::kWave, 2066, 2334, 57, "sounds/startup.wav"},
    {ArchiveEntry::kWave, 2391, 2659, 61, "sounds/menu.wav"},
    {ArchiveEntry::kWave, 2720, 2988, 63, "sounds/click.wav"},
    {ArchiveEntry::kWave, 3051, 3319, 67, "sounds/hover.wav"},
};

TEST_F(HandAssembledConsoleTest, ArchiveEntriesAreReadAsAssembled)
{
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames((kConsole / "Ombrix.omr").string(), entries));
    ASSERT_EQ(entries.size(), std::size(kEntries));
    const std::vector<std::uint8_t> archive = ConsoleFile("Ombrix.omr");
    // Entries are compared by position, so their order is tested too. art/button-lit.bmp comes
    // before art/button.bmp because a hyphen sorts before a full stop.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryCase& c = kEntries[i];
        const ArchiveEntry& e = entries[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(e.type, c.type);
        EXPECT_EQ(e.headerOffset, c.headerOffset);
        EXPECT_EQ(e.dataOffset, c.dataOffset);
        EXPECT_EQ(e.dataLength, c.dataLength);
        EXPECT_EQ(e.name, c.name);
        // Cut from the raw archive at the expected offsets, not through the reader, so this checks
        // the position and the stored bytes independently of it.
        const std::vector<std::uint8_t> data(archive.begin() + c.dataOffset,
                                             archive.begin() + c.dataOffset + c.dataLength);
        EXPECT_EQ(data, ConsoleFile(c.name)) << "the resource file, unchanged";
    }
    // The last entry's data ends at 3319 + 67 = 3386, so the file goes on for three bytes after
    // it.
    EXPECT_EQ(archive.size(), 3389u);
}

// Every picture is of one colour, rest, but for a single pixel in the top left corner. The sizes
// all differ, so one bitmap cannot pass for another.
struct BitmapCase {
    const char* name;
    int width, height;
    RGBQUAD topLeft, rest;
};

TEST_F(HandAssembledConsoleTest, ArchiveLoadFillsTheCatalogAndTheSoundTable)
{
    // RGBQUAD starts with blue and then green, so {0, 0, 255} is red and {255, 0, 0} is blue.
    const RGBQUAD black{0, 0, 0}, white{255, 255, 255}, red{0, 0, 255}, blue{255, 0, 0};
    const BitmapCase bitmaps[] = {
        {"art/backdrop.bmp", 7, 5, white, black}, {"art/button-lit.bmp", 6, 2, red, white},
        {"art/button.bmp", 5, 3, blue, red},      {"art/logo.bmp", 3, 7, black, blue},
        {"art/panel.bmp", 9, 4, blue, white},
    };
    // Only the five bitmaps are counted: the archive's four wave entries must not end up in the
    // catalog.
    EXPECT_EQ(m_catalog.GetCount(), int(std::size(bitmaps)));
    for (const BitmapCase& c : bitmaps) {
        SCOPED_TRACE(c.name);
        const CDib* dib = m_catalog.Find(c.name);
        ASSERT_NE(dib, nullptr);
        EXPECT_EQ(dib->GetWidth(), c.width);
        EXPECT_EQ(dib->GetHeight(), c.height);
        // Rows are stored bottom-up: the one marked pixel is the top-left.
        EXPECT_EQ(dib->GetColorTable()[dib->GetPixelValue(0, 0)], c.topLeft);
        // The two bottom corners tell a wrong row order: a picture read upside down would have its
        // marked pixel at the bottom left.
        EXPECT_EQ(dib->GetColorTable()[dib->GetPixelValue(c.width - 1, c.height - 1)], c.rest);
        EXPECT_EQ(dib->GetColorTable()[dib->GetPixelValue(0, c.height - 1)], c.rest);
    }
    // Each wave entry's bytes are checked with the entry headers; the table
    // plays them from there.
    EXPECT_EQ(m_sounds.GetCount(), 4);
}

TEST_F(HandAssembledConsoleTest, SettingsAreReadAsAssembled)
{
    const ConsoleSettings& s = m_console->m_settings;
    EXPECT_EQ(s.m_strDefaultTitle, "Welcome Console");
    // The four options alternate between off and on, so reading one in place of its neighbour
    // fails.
    EXPECT_FALSE(s.m_bSystemMenu);
    EXPECT_TRUE(s.m_bTitleBar);
    EXPECT_FALSE(s.m_bClientEdge);
    EXPECT_TRUE(s.m_bStartupSound);
    EXPECT_EQ(s.m_strStartupSound, "sounds/startup.wav");
    // The eight flags run from 1 to 8 and the other numbers differ as well, so two fields read in
    // the wrong order cannot go unnoticed. The colours below likewise have three different bytes
    // each, which shows a swap of red and blue.
    EXPECT_EQ(s.m_defaultFont, Font(-19, 7, 11, 13, 700, {1, 2, 3, 4, 5, 6, 7, 8}, "Verdana"));
    EXPECT_EQ(s.m_crDefaultText, RGB(0x11, 0x22, 0x33));
    EXPECT_EQ(s.m_crDefaultHilite, RGB(0x44, 0x55, 0x66));
    EXPECT_EQ(s.m_crDefaultBg, RGB(0x77, 0x88, 0x99));
    EXPECT_TRUE(s.m_defaultBg.IsHeld());
    EXPECT_EQ(s.m_defaultBg.Name(), "art/backdrop.bmp");
    // The size of art/backdrop.bmp, 7 by 5, placed at the origin.
    EXPECT_EQ(s.m_rectDefaultBg, (RECT{0, 0, 7, 5}));
    EXPECT_FALSE(s.m_bDefaultBgTransparent);
    EXPECT_EQ(s.m_strBuildFolder, "build/");
    EXPECT_EQ(s.m_strArchivePath, "build/Ombrix.omr");
    EXPECT_EQ(s.m_strProgramFolder, "build/bin/");
    EXPECT_EQ(s.m_strProgramName, "Welcome.exe");
    EXPECT_EQ(s.m_strDataFilePath, "build/Ombrix.dat");
    EXPECT_EQ(s.m_nDefaultWidth, 640);
    EXPECT_EQ(s.m_nDefaultHeight, 480);
    // This is the m_nNumber of the second frame, not an index: the console has only two frames.
    EXPECT_EQ(s.m_nFirstFrame, 9);
    // The backdrop was found in the catalog, and so was the first frame's panel. The second frame
    // names no image, which does not count as a missing one.
    EXPECT_FALSE(m_console->m_bDefaultBackgroundMissing);
    EXPECT_TRUE(m_console->m_framesMissingBackground.empty());
}

TEST_F(HandAssembledConsoleTest, FramesAreReadAsAssembled)
{
    // Name, number and position disagree on purpose of the test: the frame at index 0 is called
    // Frame 1 and has number 2, the one at index 1 is called Frame 3 and has number 9. Taking one
    // for another fails.
    const CConsoleFrame& one = Frame(0);
    EXPECT_EQ(one.m_strName, "Frame 1");
    EXPECT_EQ(one.m_strTitle, "Main Menu");
    EXPECT_EQ(one.m_nNumber, 2);
    EXPECT_EQ(one.m_nWidth, 320);
    EXPECT_EQ(one.m_nHeight, 200);
    EXPECT_TRUE(one.m_bHasSound);
    EXPECT_EQ(one.m_strSound, "sounds/menu.wav");
    EXPECT_EQ(one.Background().GetColor(), RGB(0xAA, 0xBB, 0xCC));
    EXPECT_FALSE(one.Background().m_bUseDefault);
    EXPECT_TRUE(one.Background().m_bTransparent);
    EXPECT_TRUE(one.Background().IsImageLoaded());
    EXPECT_EQ(one.Background().GetImageName(), "art/panel.bmp");
    EXPECT_EQ(one.Background().m_rectImage, (RECT{0, 0, 9, 4}));
    EXPECT_EQ(one.GetObjectCount(), 3);

    const CConsoleFrame& two = Frame(1);
    EXPECT_EQ(two.m_strName, "Frame 3");
    EXPECT_EQ(two.m_strTitle, "Second Page");
    EXPECT_EQ(two.m_nNumber, 9);
    EXPECT_EQ(two.m_nWidth, 300);
    EXPECT_EQ(two.m_nHeight, 180);
    EXPECT_FALSE(two.m_bHasSound);
    EXPECT_EQ(two.m_strSound, "");
    // The frame's own colour is read and kept although m_bUseDefault is on.
    EXPECT_EQ(two.Background().GetColor(), RGB(0xDD, 0xEE, 0xF1));
    EXPECT_TRUE(two.Background().m_bUseDefault);
    EXPECT_FALSE(two.Background().m_bTransparent);
    EXPECT_FALSE(two.Background().IsImageLoaded());
    EXPECT_EQ(two.Background().GetImageName(), "");
    EXPECT_EQ(two.GetObjectCount(), 4);
}

TEST_F(HandAssembledConsoleTest, TextsAreReadAsAssembled)
{
    const auto& install = As<CTextObject>(Frame(0), 0, kTextObject);
    // The line break must stay the two characters CR and LF; turning it into a single one would
    // also change the bytes written back.
    EXPECT_EQ(install.GetText(), "Install\r\nNow");
    EXPECT_EQ(install.GetTextColor(), RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(install.GetHiliteColor(), RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(*install.GetRect(), (RECT{11, 12, 83, 47}));
    ASSERT_NE(install.GetFont(), nullptr);
    EXPECT_EQ(install.GetFont()->GetLogFont(), Font(-23, 9, 15, 17, 600, {0, 1, 0, 2, 3, 4, 1, 34}, "Georgia"));

    // An empty text is still a whole object, with colours, a font and a rectangle of its own, here
    // 2 by 2.
    const auto& empty = As<CTextObject>(Frame(1), 3, kTextObject);
    EXPECT_EQ(empty.GetText(), "");
    EXPECT_EQ(empty.GetTextColor(), RGB(0x71, 0x72, 0x73));
    EXPECT_EQ(empty.GetHiliteColor(), RGB(0x74, 0x75, 0x76));
    EXPECT_EQ(*empty.GetRect(), (RECT{61, 62, 63, 64}));
    ASSERT_NE(empty.GetFont(), nullptr);
    EXPECT_EQ(empty.GetFont()->GetLogFont(), Font(-13, 3, 5, 8, 300, {1, 0, 1, 9, 2, 1, 3, 18}, "Tahoma"));
}

TEST_F(HandAssembledConsoleTest, ImagesAreReadAsAssembled)
{
    const auto& button = As<CImageObject>(Frame(0), 1, kImageObject);
    EXPECT_FALSE(button.IsTransparent());
    EXPECT_TRUE(button.IsImageLoaded());
    EXPECT_EQ(button.GetImageName(), "art/button.bmp");
    EXPECT_EQ(button.GetPosition(), (POINT{21, 22}));
    EXPECT_EQ(*button.GetRect(), (RECT{21, 22, 26, 25})) << "the bitmap's size at the position";
    EXPECT_TRUE(button.IsHiliteLoaded());
    EXPECT_TRUE(button.HasHilite());
    EXPECT_EQ(button.GetHiliteName(), "art/button-lit.bmp");
    // The highlight has the same corner as the image but the size of its own bitmap.
    // button-lit.bmp is 6 by 2, giving 21 + 6 = 27 and 22 + 2 = 24, while button.bmp with 5 by 3
    // ends at 26 and 25.
    EXPECT_EQ(button.GetHiliteRect(), (RECT{21, 22, 27, 24}));

    const auto& logo = As<CImageObject>(Frame(1), 1, kImageObject);
    EXPECT_TRUE(logo.IsTransparent());
    EXPECT_TRUE(logo.IsImageLoaded());
    EXPECT_EQ(logo.GetImageName(), "art/logo.bmp");
    EXPECT_EQ(*logo.GetRect(), (RECT{51, 52, 54, 59}));
    EXPECT_FALSE(logo.IsHiliteLoaded());
    EXPECT_TRUE(logo.HasHilite()) << "the option stays on without its bitmap";
    EXPECT_EQ(logo.GetHiliteName(), "");

    // With no bitmap there is no size to apply, and the whole rectangle is zero.
    const auto& unloaded = As<CImageObject>(Frame(1), 2, kImageObject);
    EXPECT_FALSE(unloaded.IsTransparent());
    EXPECT_FALSE(unloaded.IsImageLoaded());
    EXPECT_EQ(unloaded.GetImageName(), "");
    EXPECT_EQ(*unloaded.GetRect(), (RECT{0, 0, 0, 0}));
    EXPECT_FALSE(unloaded.IsHiliteLoaded());
    EXPECT_FALSE(unloaded.HasHilite());
}

TEST_F(HandAssembledConsoleTest, LinksAreReadAsAssembled)
{
    // Both links carry values that their command or options leave idle, and the reader must keep
    // them, or the document could not be written back byte for byte. This one launches a program
    // yet has a URL and a frame number, and it names a mouse-over sound that is switched off.
    const auto& launch = As<CLinkObject>(Frame(0), 2, kLinkObject);
    EXPECT_EQ(launch.m_nCommand, kLaunchApplication);
    EXPECT_EQ(launch.m_nAction, kActionExit);
    EXPECT_EQ(launch.m_nCursor, kCursorCrosshair);
    EXPECT_EQ(launch.m_strTarget, "setup/setup.exe");
    EXPECT_TRUE(launch.m_bTrackSecondWindow);
    EXPECT_EQ(launch.m_strFirstTitle, "Reserved Title");
    EXPECT_EQ(launch.m_strSecondTitle, "Setup Wizard");
    EXPECT_EQ(launch.m_strCommandLine, "--quiet");
    EXPECT_EQ(launch.m_strURL, "http://example.com/welcome");
    EXPECT_FALSE(launch.m_bHasOverSound);
    EXPECT_EQ(launch.m_strOverSound, "sounds/hover-off.wav");
    EXPECT_TRUE(launch.m_bHasClickSound);
    EXPECT_EQ(launch.m_strClickSound, "sounds/click.wav");
    // Neither frame has number 6, so the value is read as it stands and not checked against the
    // frames.
    EXPECT_EQ(launch.m_nFrame, 6);
    EXPECT_EQ(*launch.GetRect(), (RECT{31, 32, 133, 74}));

    // The opposite choices to the first link: mouse-over sound on, click sound off, second window
    // not tracked. Its idle fields are filled too, such as the target and the second title. Frame
    // 2 is the number of the console's first frame.
    const auto& jump = As<CLinkObject>(Frame(1), 0, kLinkObject);
    EXPECT_EQ(jump.m_nCommand, kJumpToFrame);
    EXPECT_EQ(jump.m_nAction, kActionNothing);
    EXPECT_EQ(jump.m_nCursor, kCursorIBeam);
    EXPECT_EQ(jump.m_strTarget, "docs/readme.txt");
    EXPECT_FALSE(jump.m_bTrackSecondWindow);
    EXPECT_EQ(jump.m_strFirstTitle, "");
    EXPECT_EQ(jump.m_strSecondTitle, "Old Title");
    EXPECT_EQ(jump.m_strCommandLine, "-v");
    EXPECT_EQ(jump.m_strURL, "");
    EXPECT_TRUE(jump.m_bHasOverSound);
    EXPECT_EQ(jump.m_strOverSound, "sounds/hover.wav");
    EXPECT_FALSE(jump.m_bHasClickSound);
    EXPECT_EQ(jump.m_strClickSound, "sounds/click-off.wav");
    EXPECT_EQ(jump.m_nFrame, 2);
    EXPECT_EQ(*jump.GetRect(), (RECT{41, 42, 143, 84}));
}

// Writes what SetUp read. The tests above settle that each value is read from its right place;
// this one shows that reading and writing lose nothing in between, down to values that are
// switched off.
TEST_F(HandAssembledConsoleTest, DocumentWriterGivesBackTheSameBytes)
{
    CTempDir dir;
    const std::string path = dir.File("Ombrix.dat");
    CDocumentFormat::Write(path, m_console->m_settings, m_console->Frames());
    EXPECT_EQ(CTempDir::Read(path), ConsoleFile("Ombrix.dat"));
}

// The sounds to store are gathered from the settings and frames passed in. Both links also name a
// sound whose option is off, hover-off.wav and click-off.wav; neither has an entry in the expected
// archive, so the writer must leave them out.
TEST_F(HandAssembledConsoleTest, ArchiveWriterGivesBackTheSameBytes)
{
    CTempDir dir;
    const std::string path = dir.File("Ombrix.omr");
    {
        // The names are relative to the console's folder, as the sources lie.
        const CScopedCurrentFolder folder(kConsole);
        // An empty result means that the writer has nothing to report. The block ends before the
        // comparison, so the test's files are read with the former current folder in place again.
        EXPECT_TRUE(
            CResourceArchive::WriteArchive(path, m_catalog, m_console->m_settings, m_console->Frames(), m_output).empty());
    }
    EXPECT_EQ(CTempDir::Read(path), ConsoleFile("Ombrix.omr"));
}

}  // namespace
