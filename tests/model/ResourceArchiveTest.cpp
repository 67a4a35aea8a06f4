#include "Console.h"
#include "ConsoleFrame.h"
#include "File.h"
#include "LinkObject.h"
#include "ModelFixtures.h"
#include "ObjectProps.h"
#include "ResourceArchive.h"
#include "ResourceCatalog.h"
#include "LoadingResolver.h"
#include "ResourceResolver.h"
#include "SoundTable.h"
#include "WavePlayer.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <cstring>
#include <sys/stat.h>

namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::int32_t v)
{
    std::memcpy(bytes.data() + at, &v, 4);
}

class ArchiveTest : public ::testing::Test {
protected:
    std::string Wave(const std::string& name, std::size_t size = 300)
    {
        std::vector<std::uint8_t> bytes(size);
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = std::uint8_t(i * 7 + name.size());
        return m_dir.Write(name, bytes);
    }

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

    CConsoleFrame& NewFrame()
    {
        m_console.m_frames.push_back(std::make_unique<CConsoleFrame>(m_resolver));
        return *m_console.m_frames.back();
    }

    std::vector<std::string> Write(const std::string& path)
    {
        return CResourceArchive::WriteArchive(path, m_catalog, m_console.m_settings, Frames());
    }

    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    CConsole m_console{m_resolver};
};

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
    EXPECT_TRUE(std::all_of(bytes.begin() + id.size(), bytes.begin() + 260, [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(std::string(bytes.end() - 3, bytes.end()), "EOF");
}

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
    std::string otherCase = click;
    otherCase.replace(otherCase.size() - 9, 5, "CLICK");
    AddLink(two, otherCase, "off.wav", true, false);
    two.m_strSound = "also-off.wav";  // its flag is off
    EXPECT_EQ(CResourceArchive::CollectSoundNames(m_console.m_settings, Frames()),
              (std::vector<std::string>{start, frameSound, click, over, otherCase}));
}

TEST_F(ArchiveTest, WritesBitmapsThenSoundsAndLoadsThemBack)
{
    const std::string a = WriteBitmap(m_dir, "a.bmp", 5, 4, 249), b = WriteBitmap(m_dir, "b.bmp", 3, 3, 252);
    ASSERT_NE(m_catalog.FindOrLoad(a), nullptr);
    ASSERT_NE(m_catalog.FindOrLoad(b), nullptr);
    const std::string click = Wave("click.wav", 20000), over = Wave("over.wav", 40);
    AddLink(NewFrame(), click, over);
    const std::string path = m_dir.File("Ombrix.omr");
    ASSERT_TRUE(Write(path).empty());

    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames(path, entries));
    ASSERT_EQ(entries.size(), 4u);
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

    CResourceCatalog loaded;
    CTempDir soundDir;
    {
        CSoundTable sounds(soundDir.Path().string());
        EXPECT_EQ(CResourceArchive::LoadArchive(path, loaded, sounds), "");
        EXPECT_EQ(loaded.GetCount(), 2);
        ASSERT_NE(loaded.Find(a), nullptr);
        EXPECT_EQ(loaded.Find(a)->GetPixelValue(4, 3), 249);
        ASSERT_NE(sounds.PathFor(click), nullptr);
        EXPECT_EQ(*sounds.PathFor(click), soundDir.File("omtempver1__0.wav"));
        EXPECT_EQ(*sounds.PathFor(over), soundDir.File("omtempver1__1.wav"));
        EXPECT_EQ(CTempDir::Read(*sounds.PathFor(click)), CTempDir::Read(click));
    }
    EXPECT_TRUE(std::filesystem::is_empty(soundDir.Path())) << "the table takes its files with it";
}

TEST_F(ArchiveTest, UnusedHiliteIsNotPacked)
{
    const std::string kept = WriteBitmap(m_dir, "kept.bmp", 2, 2);
    ASSERT_NE(m_catalog.FindOrLoad(kept), nullptr);
    std::string name = kept;
    m_resolver.Resolve(name);
    m_resolver.Release(name);  // its last user let it go
    const std::string path = m_dir.File("a.omr");
    ASSERT_TRUE(Write(path).empty());
    std::vector<ArchiveEntry> entries;
    ASSERT_TRUE(CResourceArchive::ListNames(path, entries));
    EXPECT_TRUE(entries.empty());
}

TEST_F(ArchiveTest, MissingWaveFailsTheBuildAndKeepsThePreviousArchive)
{
    const std::string path = m_dir.File("Ombrix.omr");
    ASSERT_TRUE(Write(path).empty());
    const auto before = CTempDir::Read(path);
    const std::string lost = m_dir.File("lost.wav");
    AddLink(NewFrame(), lost, "", true, false);
    const auto messages = Write(path);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "An error occurred reading wav file: " + lost +
                               "\nThe file is probably an invalid .wav file. Ombrix cannot be built until this\nproblem is fixed.");
    EXPECT_EQ(messages[1], "An error occurred while writing the Ombrix\n Resource File. Some data in the resource file may be corrupt.");
    EXPECT_EQ(CTempDir::Read(path), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path()), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(ArchiveTest, TemporaryNamesSkipFilesThatExist)
{
    const std::string click = Wave("click.wav");
    AddLink(NewFrame(), click, "", true, false);
    const std::string path = m_dir.File("a.omr");
    ASSERT_TRUE(Write(path).empty());
    CTempDir soundDir;
    soundDir.Write("omtempver1__0.wav", {1});
    const std::string planted = soundDir.File("omtempver1__1.wav");
    std::filesystem::create_symlink(m_dir.File("victim"), planted);
    CResourceCatalog catalog;
    CSoundTable sounds(soundDir.Path().string());
    EXPECT_EQ(CResourceArchive::LoadArchive(path, catalog, sounds), "");
    EXPECT_EQ(*sounds.PathFor(click), soundDir.File("omtempver1__2.wav"));
    EXPECT_FALSE(std::filesystem::exists(m_dir.File("victim"))) << "never written through a planted link";
}

TEST(SoundTable, MakesAPrivateFolderAndRemovesIt)
{
    CTempDir dir;
    std::vector<std::uint8_t> archive(600, 9);
    const std::string path = dir.Write("a.bin", archive);
    std::string folder;
    {
        CSoundTable sounds;
        CFile file(path, CFile::Mode::Read);
        ArchiveEntry entry;
        entry.name = "x.wav";
        entry.dataOffset = 100;
        entry.dataLength = 50;
        ASSERT_TRUE(sounds.Extract(file, entry));
        folder = sounds.Folder();
        struct stat st {};
        ASSERT_EQ(::stat(folder.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0700u);
        EXPECT_EQ(std::filesystem::file_size(*sounds.PathFor("x.wav")), 50u);
        EXPECT_EQ(sounds.PathFor("X.wav"), nullptr);
    }
    EXPECT_FALSE(std::filesystem::exists(folder));
}

// Damaged archives: the runtime shows one message and keeps nothing.
TEST_F(ArchiveTest, DamagedArchivesAreRefusedWithTheirMessage)
{
    const std::string bmp = WriteBitmap(m_dir, "a.bmp", 5, 4);
    ASSERT_NE(m_catalog.FindOrLoad(bmp), nullptr);
    AddLink(NewFrame(), Wave("w.wav"), "", true, false);
    const std::string path = m_dir.File("good.omr");
    ASSERT_TRUE(Write(path).empty());
    const auto good = CTempDir::Read(path);
    const std::size_t second = 260 + 268 + std::filesystem::file_size(bmp);  // header of the wave entry

    const std::string failed = "Ombrix failed to load properly.";
    const std::string header = "Error: Could not read archive header.  Make sure that\nthis is a valid Ombrix Resource Archive.";
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> bend;
        std::string message;
    };
    const Case cases[] = {
        {"IdentificationInOtherCase", [](auto& b) { b[0] = 'o'; }, header},
        {"ShortHeader", [](auto& b) { b.resize(200); }, header},
        {"ShortEntryHeader", [&](auto& b) { b.resize(second + 100); }, failed},
        {"DataBeyondTheFile", [&](auto& b) { Put32(b, second + 8, 1 << 30); }, failed},
        {"NegativeLength", [&](auto& b) { Put32(b, second + 8, -1); }, failed},
        {"DataBeforeItsHeader", [&](auto& b) { Put32(b, second + 4, 260); }, failed},
        {"MoreEntriesThanThere", [](auto& b) { Put32(b, 256, INT_MAX); }, failed},
        {"BrokenBitmap", [](auto& b) { b[260 + 268] = 'X'; }, "Ombrix located this resource in the archive but was\nunable to recover it." + bmp},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        c.bend(bytes);
        const std::string damaged = m_dir.Write(std::string(c.name) + ".omr", bytes);
        CResourceCatalog catalog;
        CTempDir soundDir;
        CSoundTable sounds(soundDir.Path().string());
        EXPECT_EQ(CResourceArchive::LoadArchive(damaged, catalog, sounds), c.message) << c.name;
        EXPECT_EQ(catalog.GetCount(), 0) << c.name;
        std::vector<ArchiveEntry> entries;
        // Listing reads only the entry headers: a broken bitmap lists fine.
        const bool listable = std::string(c.name) == "BrokenBitmap";
        EXPECT_EQ(CResourceArchive::ListNames(damaged, entries), listable) << c.name;
    }
    CResourceCatalog catalog;
    CSoundTable sounds;
    EXPECT_EQ(CResourceArchive::LoadArchive(m_dir.File("missing.omr"), catalog, sounds), failed);
}

}  // namespace

namespace {

// A sound extracted from an archive really plays: SDL's disk driver (the
// tests' audio device) writes its samples to a file.
TEST(SoundTable, PlaysAnExtractedSound)
{
    CTempDir dir;
    const std::string wave = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    ConsoleSettings settings;
    settings.m_bStartupSound = true;
    settings.m_strStartupSound = wave;
    const std::string archive = dir.File("a.omr");
    ASSERT_TRUE(CResourceArchive::WriteArchive(archive, catalog, settings, {}).empty());

    CWavePlayer::Instance().Stop();  // the next play opens the device anew
    const std::string output = dir.File("out.raw");
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    {
        CSoundTable sounds;
        ASSERT_EQ(CResourceArchive::LoadArchive(archive, catalog, sounds), "");
        EXPECT_FALSE(sounds.Play("not in the archive"));
        ASSERT_TRUE(sounds.Play(wave));
        for (int i = 0; i < 100 && CWavePlayer::Instance().IsPlaying(); ++i)
            ::usleep(20000);
    }
    ::unsetenv("SDL_DISKAUDIOFILE");
    const auto samples = CTempDir::Read(output);
    EXPECT_GT(samples.size(), 4000u) << "the kick's samples reached the device";
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](std::uint8_t b) { return b != 0; }));
}

}  // namespace
