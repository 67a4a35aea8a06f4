/*
 * Checks that a string is stored whole up to the limit of its field, and that one byte more is
 * refused with the existing file left untouched. A table of cases says how to set and read each
 * string field of a console, and one test runs them all through CDocumentFormat at the limit and
 * just above it. Another looks at what the refusal reports, with and without a file name. The last
 * does the same for the names of bitmaps and sounds in a resource archive. Inputs and written
 * files lie in separate folders, so a listing of the output folder shows anything a refused write
 * leaves behind.
 */
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "tests/support/FailurePrinter.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/RecordTooLong.h"
#include "model/ResourceArchive.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "tests/support/WaveFixture.h"
#include "model/ResourceCatalog.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

// A path in dir of exactly length bytes, ending in extension.
std::string PathOfLength(const CTempDir& dir, std::size_t length, const std::string& extension)
{
    // The length counts the whole path: with a folder of 20 bytes including its slash, 255 and
    // ".bmp" give 255 - 20 - 4 = 231 letters. The length must be at least that of folder and
    // extension together, since the subtraction is unsigned and would wrap.
    const std::string folder = dir.Path().string() + "/";
    return folder + std::string(length - folder.size() - extension.size(), 'p') + extension;
}

// The order is that of the directory iterator, which is unspecified, so compare the result
// directly only where a single name is expected.
std::vector<std::string> Listing(const CTempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

// One string field of the document: where it is set and read back.
struct LimitCase {
    const char* name;
    // Gives both the limit to try, through FieldLimit, and the field the refusal has to name.
    RecordField field;
    // The resolver is passed along because setting the default background needs it.
    std::function<void(CConsole&, CResourceResolver&, const std::string&)> set;
    // Also used before writing, to prove that the setter really took the value.
    std::function<std::string(const CConsole&)> get;
    bool namesBitmap = false;  // the value is the path of a bitmap file
};

// Returns a frame that can be changed even from a const console, as constness does not reach
// through the pointer. The console must have at least one frame.
CConsoleFrame& Frame(const CConsole& c)
{
    return *c.m_frames[0];
}

// The frame's objects, top first: a text, a link and an image.
template <typename T>
T& Object(const CConsole& c, int index)
{
    // The cast is unchecked, so T has to fit the index: 0 is CTextObject, 1 is CLinkObject and 2
    // is CImageObject, in the order MakeConsole appends them.
    return *static_cast<T*>(Frame(c).Objects()[index]);
}

const std::vector<LimitCase>& Cases()
{
    // Built once, on the first call. The functions capture nothing and work on the console they
    // are given, so the table can serve many consoles.
    static const std::vector<LimitCase> cases = {
        {"FrameTitle", RecordField::kFrameTitle, [](CConsole& c, auto&, auto& v) { Frame(c).m_strTitle = v; },
         [](const CConsole& c) { return Frame(c).m_strTitle; }},
        {"FrameName", RecordField::kFrameName, [](CConsole& c, auto&, auto& v) { Frame(c).m_strName = v; },
         [](const CConsole& c) { return Frame(c).m_strName; }},
        {"FrameSound", RecordField::kFrameSound,
         [](CConsole& c, auto&, auto& v) {
             // The flag is set with the name, so that the frame counts as having a sound when it
             // is written.
             Frame(c).m_bHasSound = true;
             Frame(c).m_strSound = v;
         },
         [](const CConsole& c) { return Frame(c).m_strSound; }},
        {"StartupSound", RecordField::kStartupSound,
         [](CConsole& c, auto&, auto& v) {
             c.m_settings.m_bStartupSound = true;
             c.m_settings.m_strStartupSound = v;
         },
         [](const CConsole& c) { return c.m_settings.m_strStartupSound; }},
        {"ClickSound", RecordField::kLinkClickSound,
         [](CConsole& c, auto&, auto& v) { Object<CLinkObject>(c, 1).m_strClickSound = v; },
         [](const CConsole& c) { return Object<CLinkObject>(c, 1).m_strClickSound; }},
        {"Text", RecordField::kText, [](CConsole& c, auto&, auto& v) { Object<CTextObject>(c, 0).SetText(v); },
         [](const CConsole& c) { return std::string(Object<CTextObject>(c, 0).GetText()); }},
        {"LinkTarget", RecordField::kLinkTarget,
         [](CConsole& c, auto&, auto& v) { Object<CLinkObject>(c, 1).m_strTarget = v; },
         [](const CConsole& c) { return Object<CLinkObject>(c, 1).m_strTarget; }},
        {"LinkUrl", RecordField::kLinkUrl, [](CConsole& c, auto&, auto& v) { Object<CLinkObject>(c, 1).m_strURL = v; },
         [](const CConsole& c) { return Object<CLinkObject>(c, 1).m_strURL; }},
        {"ImageName", RecordField::kImage,
         [](CConsole& c, auto&, auto& v) {
             ObjectProps p;
             p.type = kImageObject;
             p.imageFile = v;
             Object<CImageObject>(c, 2).SetProps(p);
         },
         [](const CConsole& c) { return Object<CImageObject>(c, 2).GetImageName(); }, true},
        {"FrameBackground", RecordField::kFrameBackground,
         [](CConsole& c, auto&, auto& v) { Frame(c).Background().SetImage(v); },
         [](const CConsole& c) { return Frame(c).Background().GetImageName(); }, true},
        {"DefaultBackground", RecordField::kDefaultBackground,
         [](CConsole& c, auto& r, auto& v) { c.m_settings.SetDefaultBackground(r, v); },
         [](const CConsole& c) { return c.m_settings.m_defaultBg.Name(); }, true},
        {"BuildFolder", RecordField::kBuildFolder, [](CConsole& c, auto&, auto& v) { c.m_settings.m_strBuildFolder = v; },
         [](const CConsole& c) { return c.m_settings.m_strBuildFolder; }},
        {"ArchivePath", RecordField::kArchivePath, [](CConsole& c, auto&, auto& v) { c.m_settings.m_strArchivePath = v; },
         [](const CConsole& c) { return c.m_settings.m_strArchivePath; }},
        {"ProgramFolder", RecordField::kProgramFolder,
         [](CConsole& c, auto&, auto& v) { c.m_settings.m_strProgramFolder = v; },
         [](const CConsole& c) { return c.m_settings.m_strProgramFolder; }},
        {"ProgramName", RecordField::kProgramName, [](CConsole& c, auto&, auto& v) { c.m_settings.m_strProgramName = v; },
         [](const CConsole& c) { return c.m_settings.m_strProgramName; }},
        {"DataFilePath", RecordField::kDataFilePath,
         [](CConsole& c, auto&, auto& v) { c.m_settings.m_strDataFilePath = v; },
         [](const CConsole& c) { return c.m_settings.m_strDataFilePath; }},
    };
    return cases;
}

class RecordLimitTest : public ::testing::Test {
protected:
    // The strings set here are short, so a refusal can come only from the field a case lengthens.
    // A case that adds an object must put it after these three, or the indexes used with Object no
    // longer fit.
    std::unique_ptr<CConsole> MakeConsole()
    {
        auto console = std::make_unique<CConsole>(m_resolver);
        console->m_settings = ConsoleSettings::NewProject();
        auto frame = std::make_unique<CConsoleFrame>(m_resolver);
        frame->SetSize(320, 240);
        frame->m_strName = "Frame 1";
        frame->AppendObject(std::make_unique<CTextObject>("text", POINT{1, 2}, TestFont(), 0, 0));
        ObjectProps link;
        link.type = kLinkObject;
        link.command = kOpenDocument;
        link.hasClickSound = true;
        link.clickSound = "click.wav";
        frame->AppendObject(std::make_unique<CLinkObject>(link));
        frame->AppendObject(std::make_unique<CImageObject>(m_resolver));
        console->m_frames.push_back(std::move(frame));
        return console;
    }

    // A string of length bytes; for a bitmap field the path of a bitmap.
    std::string Value(const LimitCase& c, std::size_t length)
    {
        // Other fields take any text, but a bitmap field needs a real file of that path length,
        // because its setter loads the picture and the name would not be held otherwise.
        if (!c.namesBitmap)
            return std::string(length, 'x');
        const std::filesystem::path path = PathOfLength(m_sources, length, ".bmp");
        return WriteBitmap(m_sources, path.filename().string(), 2, 2);
    }

    void Write(const std::string& path, const CConsole& console)
    {
        // No project paths are passed, so a name is written just as it is held and its length is
        // the one the case chose. Relative storing could shorten a path and bring it under the
        // limit.
        CDocumentFormat::Write(path, console.m_settings, console.Frames());
    }

    CTempDir m_sources;
    // Kept apart from m_sources, so that the listing of this folder holds what was written and not
    // the bitmaps made as input.
    CTempDir m_out;
    CScriptedSoundOutput m_output;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    // Initialised from m_out, which therefore has to be declared above it.
    std::string m_path = m_out.File("project.omd");
};

TEST_F(RecordLimitTest, FieldAtItsLimitIsSavedAndReadBackOneMoreIsRefusedBeforeTheFile)
{
    for (const LimitCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::int32_t limit = FieldLimit(c.field);
        {
            const auto console = MakeConsole();
            const std::string value = Value(c, std::size_t(limit));
            c.set(*console, m_resolver, value);
            // Stops here if the setter dropped the value, for instance when a bitmap did not load;
            // the write would then succeed without testing the limit.
            ASSERT_EQ(c.get(*console), value);
            ASSERT_NO_THROW(Write(m_path, *console));
            EXPECT_EQ(c.get(*CDocumentFormat::Read(m_path, m_resolver)), value);
        }
        // These are the bytes the first half of this case has just written, to be compared after
        // the refused write to the same path.
        const auto saved = CTempDir::Read(m_path);
        // A new console, so that the value one byte too long is the only difference from what was
        // saved.
        const auto console = MakeConsole();
        const std::string value = Value(c, std::size_t(limit) + 1);
        c.set(*console, m_resolver, value);
        ASSERT_EQ(c.get(*console), value);
        try {
            Write(m_path, *console);
            // Reached only if nothing was thrown. It does not end the test, so the checks of the
            // file below and the remaining cases still run.
            ADD_FAILURE() << "saved";
        } catch (const CRecordTooLong& e) {
            EXPECT_EQ(e.Field(), c.field);
            EXPECT_EQ(e.Limit(), limit);
            EXPECT_EQ(e.Length(), std::size_t(limit) + 1);
            // The failure names the file here because the refusal came from a write to a path, not
            // from serializing alone.
            EXPECT_EQ(e.GetFailure(),
                      (Failure{failure::FieldTooLong{m_path, FieldName(c.field), std::size_t(limit) + 1, limit}}));
        }
        EXPECT_EQ(CTempDir::Read(m_path), saved) << "the saved file stays as it was";
        EXPECT_EQ(Listing(m_out), std::vector<std::string>{"project.omd"}) << "no temporary file is left";
    }
}

// What the designer's message needs: the field and its length, and the
// file once the write that was refused names it.
TEST_F(RecordLimitTest, RefusalCarriesTheFieldItsLengthAndTheFileWritten)
{
    auto console = MakeConsole();
    // 300 bytes against the 255 a frame title may have; both numbers appear in the failure and in
    // its message.
    Frame(*console).m_strTitle.assign(300, 't');
    const Failure expected = failure::FieldTooLong{"", "frame title", 300, 255};
    try {
        CDocumentFormat::Serialize(console->m_settings, console->Frames());
        FAIL() << "serialized";
    } catch (const CFailureError& e) {
        EXPECT_EQ(e.GetFailure(), expected) << "no file is known while bytes are made";
        EXPECT_EQ(std::string(e.what()), "frame title of 300 bytes (at most 255 allowed)");
    }
    try {
        Write(m_path, *console);
        FAIL() << "saved";
    } catch (const CFailureError& e) {
        // Copies the expected failure and fills in just the file, so field, length and limit must
        // be the same by either route.
        Failure named = expected;
        std::get<failure::FieldTooLong>(named).file = m_path;
        EXPECT_EQ(e.GetFailure(), named);
    }
}

struct ArchiveNameCase {
    const char* name;
    bool bitmap;  // else a sound
    // Bytes of the whole path, folder and extension included, not of the file name alone.
    std::size_t length;
    bool refused;
};

TEST_F(RecordLimitTest, ArchiveNamesAreStoredWholeOrRefusedBeforeTheFile)
{
    const std::string archive = m_out.File("Ombrix.omr");
    // An archive with no entries is the starting point: a refused write has to leave exactly these
    // bytes. Nothing is loaded into m_catalog in this test, so it can be used again to make the
    // same archive.
    ASSERT_TRUE(CResourceArchive::WriteArchive(archive, m_catalog, ConsoleSettings{}, {}, m_output).empty());
    const auto empty = CTempDir::Read(archive);
    const ArchiveNameCase cases[] = {
        {"BitmapAtTheLimit", true, 255, false},
        {"BitmapOverTheLimit", true, 256, true},
        {"SoundAtTheLimit", false, 255, false},
        {"SoundOverTheLimit", false, 256, true},
    };
    for (const ArchiveNameCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A catalog and settings for each case keep the archive to one entry, which the size check
        // below expects.
        CResourceCatalog catalog;
        ConsoleSettings settings;
        const std::string name = PathOfLength(m_sources, c.length, c.bitmap ? ".bmp" : ".wav");
        if (c.bitmap) {
            WriteBitmap(m_sources, std::filesystem::path(name).filename().string(), 2, 2);
            // A bitmap reaches the archive through the catalog, so it has to be loaded there
            // first.
            ASSERT_NE(catalog.FindOrLoad(name), nullptr);
        } else {
            m_sources.Write(std::filesystem::path(name).filename().string(), WaveOfSize(100));
            // A sound is not put in the catalog here; the archive learns of it from the startup
            // sound in the settings.
            settings.m_bStartupSound = true;
            settings.m_strStartupSound = name;
        }
        if (c.refused) {
            try {
                CResourceArchive::WriteArchive(archive, catalog, settings, {}, m_output);
                ADD_FAILURE() << "written";
            } catch (const CRecordTooLong& e) {
                // Both kinds are refused under the same field, the entry's name, whether it came
                // from the catalog or from the settings.
                EXPECT_EQ(e.Field(), RecordField::kArchiveEntryName);
                EXPECT_EQ(e.Length(), c.length);
            }
            EXPECT_EQ(CTempDir::Read(archive), empty);
            EXPECT_EQ(Listing(m_out), std::vector<std::string>{"Ombrix.omr"});
        } else {
            ASSERT_TRUE(CResourceArchive::WriteArchive(archive, catalog, settings, {}, m_output).empty());
            std::vector<ArchiveEntry> entries;
            ASSERT_TRUE(CResourceArchive::ListNames(archive, entries));
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].name, name) << "stored whole";
            // Puts the empty archive back for the next case. Without it BitmapOverTheLimit would
            // find the archive with the entry of BitmapAtTheLimit and its comparison with the
            // empty one would fail.
            ASSERT_TRUE(CResourceArchive::WriteArchive(archive, m_catalog, ConsoleSettings{}, {}, m_output).empty());
        }
    }
}

}  // namespace
