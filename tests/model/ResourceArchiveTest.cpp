/*
 * Builds a small console of frames and links in memory, packs it into an archive in a temporary
 * folder, and checks the bytes on disk as well as what loading or listing gives back. Bitmaps
 * reach the archive through the catalog, sounds through the names that settings, frames and links
 * switch on, so a test fills those before it writes. A scripted sound output takes the player's
 * place and decides which waves are accepted. The failure tests also compare the earlier archive
 * byte for byte and count the files in the folder.
 */
#include "model/Console.h"
#include "model/ConsoleFrame.h"
#include "platform/core/File.h"
#include "model/LinkObject.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "model/SoundTable.h"
#include "model/UniqueNames.h"
#include "tests/support/WaveFixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <climits>
#include <functional>
#include <cstring>
#include <optional>

namespace {

// Overwrites four bytes in the byte order of the machine running the test. There is no bounds
// check and the vector is not grown, so at + 4 must not exceed bytes.size().
void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

class ArchiveTest : public ::testing::Test {
protected:
    std::string Wave(const std::string& name, std::size_t size = 300)
    {
        return m_dir.Write(name, WaveOfSize(size, std::uint8_t(name.size())));
    }

    // The frame owns the link once it is appended; the pointer handed back is taken before the
    // move and is good only while the frame keeps the object. Names and flags are set separately,
    // so a test can give a link a sound name that is switched off.
    CLinkObject* AddLink(CConsoleFrame& frame, const std::string& click, const std::string& over, bool clickOn = true,
                         bool overOn = true)
    {
        ObjectProps p;
        p.type = kLinkObject;
        p.hasClickSound = clickOn;
        p.clickSound = click;
        p.hasOverSound = overOn;
        p.overSound = over;
        auto link = std::make_unique<CLinkObject>(p);
        CLinkObject* raw = link.get();
        frame.AppendObject(std::move(link));
        return raw;
    }

    std::vector<CConsoleFrame*> Frames() { return m_console.Frames(); }

    // Frames live on the heap behind unique_ptr, so a returned reference survives later calls that
    // grow the vector. Clearing m_frames ends it, along with the links the frame owns.
    CConsoleFrame& NewFrame()
    {
        m_console.m_frames.push_back(std::make_unique<CConsoleFrame>(m_resolver));
        return *m_console.m_frames.back();
    }

    std::vector<Failure> Write(const std::string& path)
    {
        return CResourceArchive::WriteArchive(path, m_catalog, m_console.m_settings, Frames(), m_output);
    }

    // The order of the members matters: the resolver is built on the catalog and the console on
    // the resolver. Destruction runs in reverse, so the console and its frames go while the
    // catalog is still there.
    CTempDir m_dir;
    CScriptedSoundOutput m_output;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};

// With nothing to pack, the file is 260 bytes of header plus the three letters of the trailer, 263
// in all. In the header the identification has the first 256 bytes and the entry count the four
// from 256 on.
TEST_F(ArchiveTest, EmptyArchiveIsHeaderCountAndTrailer)
{
    const std::string path = m_dir.File("empty.omr");
    EXPECT_TRUE(Write(path).empty());
    const auto bytes = CTempDir::Read(path);
    ASSERT_EQ(bytes.size(), 263u);
    const std::string& id = CResourceArchive::IdentificationText();
    EXPECT_LE(id.size(), 255u);
    EXPECT_EQ(id.rfind("Ombrix Resource Archive VERSION *1.0*. ", 0), 0u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + id.size()), id);
    // The range runs from the end of the text to byte 260, so it covers the padding and the entry
    // count together: the count must be zero too.
    EXPECT_TRUE(std::all_of(bytes.begin() + id.size(), bytes.begin() + 260, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::string(bytes.end() - 3, bytes.end()), "EOF");
}

// The expected order is the startup sound, then frame by frame the frame's own sound and, link by
// link, click before over. A name keeps the place of its first appearance; a later repeat adds
// nothing.
TEST_F(ArchiveTest, SoundsAreCollectedInOrderOncePerExactName)
{
    const std::string start = Wave("start.wav"), frameSound = Wave("frame.wav"), click = Wave("click.wav"),
                      over = Wave("over.wav");
    m_console.m_settings.m_bStartupSound = true;
    m_console.m_settings.m_strStartupSound = start;
    CConsoleFrame& one = NewFrame();
    one.m_bHasSound = true;
    one.m_strSound = frameSound;
    AddLink(one, click, over);
    AddLink(one, frameSound, click);  // both already collected
    CConsoleFrame& two = NewFrame();
    // The path ends in click.wav, nine characters, so replacing five at size - 9 gives CLICK.wav.
    // Names are compared exactly, so this counts as a fifth sound, even where the file system
    // would find the same file.
    std::string otherCase = click;
    otherCase.replace(otherCase.size() - 9, 5, "CLICK");
    AddLink(two, otherCase, "off.wav", true, false);
    two.m_strSound = "also-off.wav";  // its flag is off
    EXPECT_EQ(CResourceArchive::CollectSoundNames(m_console.m_settings, Frames()),
              (std::vector<std::string>{start, frameSound, click, over, otherCase}));
}

TEST_F(ArchiveTest, CollectingSoundsComparesNamesAboutOncePerName)
{
    // Thousands of sounds, each name new or seen before: finding the ones
    // there already must not compare a name with every name collected.
    struct Case {
        const char* name;
        int links;
        std::function<std::string(int)> click, over;
        std::size_t distinct;
    };
    const Case cases[] = {
        {"all distinct", 6000, [](int i) { return "c" + std::to_string(i) + ".wav"; },
         [](int i) { return "o" + std::to_string(i) + ".wav"; }, 12000},
        {"over sounds repeat the clicks", 6000, [](int i) { return "s" + std::to_string(i) + ".wav"; },
         [](int i) { return "s" + std::to_string(i / 2) + ".wav"; }, 6000},
        {"one name throughout", 6000, [](int) { return std::string("same.wav"); },
         [](int) { return std::string("same.wav"); }, 1},
    };
    for (const Case& c : cases) {
        m_console.m_frames.clear();
        CConsoleFrame& frame = NewFrame();
        for (int i = 0; i < c.links; ++i)
            AddLink(frame, c.click(i), c.over(i));
        CUniqueNames names;
        CResourceArchive::CollectSoundNames(m_console.m_settings, Frames(), names);
        EXPECT_EQ(names.Names().size(), c.distinct) << c.name;
        const std::uint64_t added = 2 * std::uint64_t(c.links);
        // 6000 links hand in 12000 names, so the limit is 24000 comparisons. Checking each new
        // name against all earlier ones would take about 72 million when they are all distinct.
        EXPECT_LE(names.Comparisons(), 2 * added) << c.name;
    }
}

TEST_F(ArchiveTest, WritesBitmapsThenSoundsAndLoadsThemBack)
{
    const std::string a = WriteBitmap(m_dir, "a.bmp", 5, 4, 249), b = WriteBitmap(m_dir, "b.bmp", 3, 3, 252);
    ASSERT_NE(m_catalog.FindOrLoad(a), nullptr);
    ASSERT_NE(m_catalog.FindOrLoad(b), nullptr);
    const std::string click = Wave("click.wav", 20000), over = Wave("over.wav", 45);
    AddLink(NewFrame(), click, over);
    const std::string path = m_dir.File("Ombrix.omr");
    ASSERT_TRUE(Write(path).empty());

    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames(path, entries));
    ASSERT_EQ(entries.size(), 4u);
    // Entries follow each other without gaps: the first header starts at 260 and its data at 528,
    // and each further header starts where the previous data ends.
    std::uint64_t offset = 260;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].type, i < 2 ? ArchiveEntry::kBitmap : ArchiveEntry::kWave) << i;
        EXPECT_EQ(entries[i].headerOffset, offset);
        EXPECT_EQ(entries[i].dataOffset, std::int32_t(offset + 268));
        EXPECT_EQ(std::uint64_t(entries[i].dataLength), std::filesystem::file_size(entries[i].name));
        offset = entries[i].dataOffset + std::uint64_t(entries[i].dataLength);
    }
    EXPECT_EQ(entries[2].name, click);
    EXPECT_EQ(entries[3].name, over);
    EXPECT_EQ(offset + 3, std::filesystem::file_size(path));

    // Loading goes into a fresh catalog, so the bitmap found below can only come from the archive.
    // Pixel (4, 3) is the last column and row of the 5 by 4 bitmap.
    CResourceCatalog loaded;
    CSoundTable sounds(m_output);
    EXPECT_EQ(CResourceArchive::LoadArchive(path, loaded, sounds), std::nullopt);
    EXPECT_EQ(loaded.GetCount(), 2);
    ASSERT_NE(loaded.Find(a), nullptr);
    EXPECT_EQ(loaded.Find(a)->GetPixelValue(4, 3), 249);
    EXPECT_EQ(sounds.GetCount(), 2) << "the sounds are played from the archive (SoundTableTest)";
}

TEST_F(ArchiveTest, UnusedHiliteIsNotPacked)
{
    const std::string kept = WriteBitmap(m_dir, "kept.bmp", 2, 2);
    ASSERT_NE(m_catalog.FindOrLoad(kept), nullptr);
    // Resolve takes the name by reference and may replace it, so a copy is passed. It takes the
    // first reference; Release gives it back, the count falls to zero and the entry leaves the
    // catalog before the write.
    std::string name = kept;
    m_resolver.Resolve(name);
    m_resolver.Release(name);  // its last user let it go
    const std::string path = m_dir.File("a.omr");
    ASSERT_TRUE(Write(path).empty());
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames(path, entries));
    EXPECT_TRUE(entries.empty());
}

// A failed write says why, and leaves the archive that was there whole.
TEST_F(ArchiveTest, FailedWritesAreReportedAndKeepThePreviousArchive)
{
    const std::string path = m_dir.File("Ombrix.omr");
    ASSERT_TRUE(Write(path).empty());
    const auto before = CTempDir::Read(path);
    const std::string lost = m_dir.File("lost.wav"), gone = WriteBitmap(m_dir, "gone.bmp", 2, 2);
    const std::string nowhere = m_dir.File("no-such-folder/Ombrix.omr");
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string target;
        Failure failure;
    };
    const Case cases[] = {
        {"MissingWave", [&] { AddLink(NewFrame(), lost, "", true, false); }, path,
         failure::WaveUnreadable{lost, "No such file or directory"}},
        {"BitmapGoneSinceItWasLoaded",
         [&] {
             ASSERT_NE(m_catalog.FindOrLoad(gone), nullptr);
             std::filesystem::remove(gone);
         },
         path, failure::BitmapNotLoaded{gone, "No such file or directory"}},
        {"TargetFolderMissing", [] {}, nowhere, failure::CannotWrite{nowhere, "No such file or directory"}},
    };
    // The cases share one catalog, so gone.bmp is still in it when the missing folder is tried;
    // the target that cannot be written must then be the only failure reported.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, the link to lost.wav would make the later cases fail as well.
        m_console.m_frames.clear();
        c.arrange();
        EXPECT_EQ(Write(c.target), std::vector<Failure>{c.failure}) << "one failure, with the system's reason";
        EXPECT_EQ(CTempDir::Read(path), before);
    }
    // Only Ombrix.omr may remain: gone.bmp was removed by its case, and lost.wav and the missing
    // folder were never created.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1)
        << "no temporary file is left behind";
}

// A project may name any file as a sound or have its bitmap replaced after
// it was loaded: only what the player can read goes into an archive, and a
// refused file leaves nothing of itself (nor of the archive) on disk.
TEST_F(ArchiveTest, FilesThePlayerCannotReadAreRefusedAndNothingOfThemIsWritten)
{
    const std::string path = m_dir.File("Ombrix.omr");
    ASSERT_TRUE(Write(path).empty());
    const auto before = CTempDir::Read(path);
    const std::string secret = "root:x:0:0:root:/root:/bin/bash\nsecret line of a private file\n";
    const std::vector<std::uint8_t> secretBytes(secret.begin(), secret.end());
    std::vector<std::uint8_t> noFormat = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'};
    noFormat.insert(noFormat.end(), secretBytes.begin(), secretBytes.end());
    std::vector<std::uint8_t> unknownCodec = WaveFile(secretBytes, 0x1234);
    // Which waves play is the sound output's to say (the player's tests hold
    // what SDL takes); the archive keeps out whatever it refuses.
    for (const std::vector<std::uint8_t>& refused : {secretBytes, noFormat, unknownCodec})
        m_output.Refuse(refused);
    // Opening a pipe for reading normally blocks until someone opens it for writing, and no one
    // does here. A write that simply opened it would hang the test instead of reporting that it is
    // not a plain file.
    const std::string fifo = m_dir.File("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(m_dir.File("folder.wav"));
    struct Case {
        const char* name;
        std::string file;  // what the project names
        bool bitmap;       // as a bitmap loaded before, then replaced; else as a sound
        std::string reason;
    };
    const Case cases[] = {
        {"PrivateTextAsSound", m_dir.Write("passwd", secretBytes), false, ""},
        {"RiffWithoutFormat", m_dir.Write("noformat.wav", noFormat), false, ""},
        {"FormatNoPlayerTakes", m_dir.Write("codec.wav", unknownCodec), false, ""},
        {"FolderAsSound", m_dir.File("folder.wav"), false, "not a plain file"},
        {"PipeAsSound", fifo, false, "not a plain file"},
        {"BitmapReplacedByText", WriteBitmap(m_dir, "swapped.bmp", 2, 2), true, ""},
    };
    // Counted once the files of all cases exist, since building the table writes them. The swapped
    // bitmap is overwritten under its own name, so it does not change the count.
    const auto files = std::distance(std::filesystem::directory_iterator(m_dir.Path()), {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_console.m_frames.clear();
        CResourceCatalog catalog;
        if (c.bitmap) {
            // The order matters: the bitmap has to load as a real one first, and only then is its
            // file replaced. The write has to notice the new content although the catalog still
            // holds the entry.
            ASSERT_NE(catalog.FindOrLoad(c.file), nullptr);
            m_dir.Write(std::filesystem::path(c.file).filename().string(), secretBytes);
        } else {
            AddLink(NewFrame(), c.file, "", true, false);
        }
        const std::vector<Failure> failures =
            CResourceArchive::WriteArchive(path, c.bitmap ? catalog : m_catalog, m_console.m_settings, Frames(),
                                           m_output);
        const Failure refused = c.bitmap ? Failure{failure::BitmapNotLoaded{c.file, c.reason}}
                                         : Failure{failure::WaveUnreadable{c.file, c.reason}};
        EXPECT_EQ(failures, std::vector<Failure>{refused});
        EXPECT_EQ(CTempDir::Read(path), before) << "the archive that was there stays";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), files)
            << "no temporary file is left behind";
    }
    // A real wave still goes in, with its bytes as they are.
    m_console.m_frames.clear();
    const std::string good = m_dir.Write("good.wav", WaveFile(secretBytes));
    AddLink(NewFrame(), good, "", true, false);
    ASSERT_TRUE(Write(path).empty());
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames(path, entries));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(std::uint64_t(entries[0].dataLength), std::filesystem::file_size(good));
}

// Damaged archives: the load says why and keeps nothing.
TEST_F(ArchiveTest, DamagedArchivesAreRefusedWithTheirFailure)
{
    const std::string bmp = WriteBitmap(m_dir, "a.bmp", 5, 4);
    ASSERT_NE(m_catalog.FindOrLoad(bmp), nullptr);
    AddLink(NewFrame(), Wave("w.wav"), "", true, false);
    const std::string path = m_dir.File("good.omr");
    ASSERT_TRUE(Write(path).empty());
    const auto good = CTempDir::Read(path);
    // The archive holds one bitmap and one wave, so this is 260 for the file header, 268 for the
    // bitmap's entry header and then the bitmap's data. Within an entry header the data offset is
    // at +4 and the length at +8, which the cases below overwrite.
    const std::size_t second = 260 + 268 + std::filesystem::file_size(bmp);  // header of the wave entry

    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> bend;
        FailureKind kind;
    };
    // Cutting at 200 falls inside the 260-byte header, at second + 100 inside the wave's 268-byte
    // one. A data offset of 260 points before the wave's own header. Byte 528 is the first of the
    // bitmap's data, so that case breaks the content and leaves the entry headers valid.
    const Case cases[] = {
        {"IdentificationInOtherCase", [](auto& b) { b[0] = 'o'; }, FailureKind::NotAnArchive},
        {"ShortHeader", [](auto& b) { b.resize(200); }, FailureKind::NotAnArchive},
        {"ShortEntryHeader", [&](auto& b) { b.resize(second + 100); }, FailureKind::Damaged},
        {"DataBeyondTheFile", [&](auto& b) { Put32(b, second + 8, 1 << 30); }, FailureKind::Damaged},
        {"NegativeLength", [&](auto& b) { Put32(b, second + 8, -1); }, FailureKind::Damaged},
        {"DataBeforeItsHeader", [&](auto& b) { Put32(b, second + 4, 260); }, FailureKind::Damaged},
        // Walks the bitmap and the wave first: neither may stay.
        {"MoreEntriesThanThere", [](auto& b) { Put32(b, 256, INT_MAX); }, FailureKind::Damaged},
        {"BrokenBitmap", [](auto& b) { b[260 + 268] = 'X'; }, FailureKind::ArchiveBitmapBad},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = good;
        c.bend(bytes);
        const std::string damaged = m_dir.Write(std::string(c.name) + ".omr", bytes);
        CResourceCatalog catalog;
        CSoundTable sounds(m_output);
        const std::optional<Failure> failure = CResourceArchive::LoadArchive(damaged, catalog, sounds);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(KindOf(*failure), c.kind);
        // The bitmap's failure names the entry; the others the archive.
        if (const auto* bad = std::get_if<failure::ArchiveBitmapBad>(&*failure)) {
            EXPECT_EQ(bad->entry, bmp);
        } else {
            ASSERT_NE(FileOf(*failure), nullptr);
            EXPECT_EQ(*FileOf(*failure), damaged);
        }
        if (const auto* damage = std::get_if<failure::Damaged>(&*failure)) {
            EXPECT_FALSE(damage->what.empty()) << "what was wrong";
            // The offset is a field of its own: the messages add it once.
            EXPECT_EQ(damage->what.find(" at byte "), std::string::npos) << damage->what;
        }
        EXPECT_EQ(catalog.GetCount(), 0);
        EXPECT_EQ(sounds.GetCount(), 0);
        std::vector<ArchiveEntry> entries;
        // Listing reads only the entry headers: a broken bitmap lists fine.
        EXPECT_EQ(CResourceArchive::ListNames(damaged, entries), c.kind == FailureKind::ArchiveBitmapBad);
    }
    CResourceCatalog catalog;
    CSoundTable sounds(m_output);
    const std::string missing = m_dir.File("missing.omr");
    EXPECT_EQ(CResourceArchive::LoadArchive(missing, catalog, sounds), (Failure{failure::CannotOpen{missing}}));
}

}  // namespace
