// The sound table plays each sound from its bytes in the archive. What was
// played is read back from SDL's disk driver (the tests' audio device),
// which writes every buffer it plays to the file SDL_DISKAUDIOFILE names,
// in the wave's own format.

#include "ArchiveEntry.h"
#include "ConsoleSettings.h"
#include "MemFile.h"
#include "ResourceArchive.h"
#include "ResourceCatalog.h"
#include "SoundTable.h"
#include "TempDir.h"
#include "WaitFor.h"
#include "WavePlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

void Append32(Bytes& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(v >> (8 * i)));
}

void AppendId(Bytes& out, const char* id)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(std::uint8_t(id[i]));
}

// An 8-bit mono wave of 11025 Hz whose samples are those given.
Bytes Wave(const Bytes& samples)
{
    Bytes w;
    AppendId(w, "RIFF");
    Append32(w, std::uint32_t(4 + 8 + 16 + 8 + samples.size()));
    AppendId(w, "WAVE");
    AppendId(w, "fmt ");
    Append32(w, 16);
    const std::uint8_t fmt[16] = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    w.insert(w.end(), fmt, fmt + 16);
    AppendId(w, "data");
    Append32(w, std::uint32_t(samples.size()));
    w.insert(w.end(), samples.begin(), samples.end());
    return w;
}

// A tenth of a second of samples that no other tone here holds.
Bytes Tone(std::uint8_t step)
{
    Bytes samples(1100);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint8_t(16 + (i * step) % 200);
    return samples;
}

bool Contains(const Bytes& haystack, const Bytes& needle)
{
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

struct Entry {
    std::int32_t type;
    std::string name;
    Bytes data;
};

// An archive of the entries as the format lays them out.
Bytes ArchiveOf(const std::vector<Entry>& entries)
{
    Bytes out(CResourceArchive::kIdentificationSize, 0);
    const std::string& id = CResourceArchive::IdentificationText();
    std::memcpy(out.data(), id.data(), id.size());
    Append32(out, std::uint32_t(entries.size()));
    for (const Entry& e : entries) {
        Append32(out, std::uint32_t(e.type));
        Append32(out, std::uint32_t(out.size() + 4 + 4 + ArchiveEntry::kNameSize));
        Append32(out, std::uint32_t(e.data.size()));
        Bytes name(ArchiveEntry::kNameSize, 0);
        std::memcpy(name.data(), e.name.data(), e.name.size());
        out.insert(out.end(), name.begin(), name.end());
        out.insert(out.end(), e.data.begin(), e.data.end());
    }
    out.insert(out.end(), {'E', 'O', 'F'});
    return out;
}

Entry WaveEntry(const std::string& name, const Bytes& data)
{
    return {ArchiveEntry::kWave, name, data};
}

// The descriptors of this process open on path, each with whether it is
// closed on exec.
std::vector<bool> DescriptorsOn(const fs::path& path)
{
    std::vector<bool> closeOnExec;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(fd.path(), error) != path)
            continue;
        const int flags = ::fcntl(std::stoi(fd.path().filename().string()), F_GETFD);
        closeOnExec.push_back(flags >= 0 && (flags & FD_CLOEXEC));
    }
    return closeOnExec;
}

class SoundTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Whatever the table might write would go into a folder of the
        // test's own.
        const char* tmp = std::getenv("TMPDIR");
        m_savedTmp = tmp ? std::optional<std::string>(tmp) : std::nullopt;
        fs::create_directory(m_dir.Path() / "tmp");
        ::setenv("TMPDIR", m_dir.File("tmp").c_str(), 1);
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", m_output.c_str(), 1);
        CWavePlayer::Instance().Stop();  // the next play opens the device on our file
    }
    void TearDown() override
    {
        CWavePlayer::Instance().Stop();
        ::unsetenv("SDL_DISKAUDIOFILE");
        if (m_savedTmp)
            ::setenv("TMPDIR", m_savedTmp->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    std::string Put(const std::string& name, const std::vector<Entry>& entries)
    {
        return m_dir.Write(name, ArchiveOf(entries));
    }
    void Load(const std::string& path)
    {
        ASSERT_EQ(CResourceArchive::LoadArchive(path, m_catalog, m_sounds), std::nullopt);
    }
    // What the device played, once the sound has played out (with a
    // deadline) and the device is closed, so that the file is whole.
    Bytes Played()
    {
        WaitFor([] { return !CWavePlayer::Instance().IsPlaying(); }, std::chrono::seconds(5));
        CWavePlayer::Instance().Stop();
        return CTempDir::Read(m_output);
    }
    bool AnythingPlayed() const { return fs::exists(m_output); }

    CTempDir m_dir;
    const std::string m_output = m_dir.File("played.raw");
    std::optional<std::string> m_savedTmp;
    CResourceCatalog m_catalog;
    CSoundTable m_sounds;
};

TEST_F(SoundTableTest, PlaysEachSoundFromItsOwnBytesAndWritesNothing)
{
    const Bytes a = Tone(3), b = Tone(7);
    const std::string path = Put("Ombrix.omr", {WaveEntry("a.wav", Wave(a)), WaveEntry("b.wav", Wave(b))});
    Load(path);
    EXPECT_EQ(m_sounds.GetCount(), 2);
    const struct {
        const char* name;
        const Bytes& wanted;
        const Bytes& other;
    } plays[] = {{"b.wav", b, a}, {"a.wav", a, b}};
    for (const auto& play : plays) {
        SCOPED_TRACE(play.name);
        ASSERT_TRUE(m_sounds.Play(play.name));
        const Bytes played = Played();
        EXPECT_TRUE(Contains(played, play.wanted));
        EXPECT_FALSE(Contains(played, Bytes(play.other.begin(), play.other.begin() + 100)));
    }
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "tmp")) << "nothing in the temporary folder";
    std::vector<std::string> beside;
    for (const fs::directory_entry& e : fs::directory_iterator(m_dir.Path()))
        beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"Ombrix.omr", "played.raw", "tmp"}));
}

TEST_F(SoundTableTest, NamesAreExactAndAnEntryMetAgainReplacesTheOneBefore)
{
    const Bytes tone = Tone(5);
    Load(Put("a.omr", {WaveEntry("x.wav", {'j', 'u', 'n', 'k'}), WaveEntry("x.wav", Wave(tone)),
                       WaveEntry("y.wav", Wave(tone)), WaveEntry("y.wav", {'j', 'u', 'n', 'k'})}));
    EXPECT_EQ(m_sounds.GetCount(), 2);
    EXPECT_FALSE(m_sounds.Play("y.wav")) << "the later, damaged entry";
    EXPECT_FALSE(m_sounds.Play("X.wav"));
    EXPECT_FALSE(m_sounds.Play(""));
    EXPECT_FALSE(AnythingPlayed());
    ASSERT_TRUE(m_sounds.Play("x.wav")) << "the later, good entry";
    EXPECT_TRUE(Contains(Played(), tone));
}

// A damaged wave entry neither fails the load nor plays.
TEST_F(SoundTableTest, DamagedWavesLoadButDoNotPlay)
{
    const Bytes good = Wave(Tone(3));
    Bytes noData(good.begin(), good.begin() + 36);
    Bytes unknownEncoding = good;
    unknownEncoding[20] = 0x55;
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"Empty", {}},
        {"NotAWave", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}},
        {"CutInsideTheFormat", Bytes(good.begin(), good.begin() + 30)},
        {"NoDataChunk", noData},
        {"UnknownEncoding", unknownEncoding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSoundTable sounds;
        CResourceCatalog catalog;
        const std::string path = Put(std::string(c.name) + ".omr", {WaveEntry("w.wav", c.data)});
        ASSERT_EQ(CResourceArchive::LoadArchive(path, catalog, sounds), std::nullopt);
        EXPECT_EQ(sounds.GetCount(), 1);
        EXPECT_FALSE(sounds.Play("w.wav"));
        EXPECT_FALSE(CWavePlayer::Instance().IsPlaying());
        EXPECT_FALSE(AnythingPlayed());
    }
}

// The table reads through a descriptor of its own: the archive may be
// closed, renamed or removed once loaded, and programs the player starts
// do not inherit it.
TEST_F(SoundTableTest, KeepsItsOwnDescriptorOfTheArchiveUntilItGoes)
{
    const Bytes tone = Tone(9);
    const std::string path =
        fs::canonical(Put("Ombrix.omr", {WaveEntry("a.wav", Wave(tone)), WaveEntry("b.wav", Wave(tone))})).string();
    {
        CSoundTable sounds;
        ASSERT_EQ(CResourceArchive::LoadArchive(path, m_catalog, sounds), std::nullopt);
        EXPECT_EQ(DescriptorsOn(path), std::vector<bool>{true}) << "one, closed on exec";
        fs::remove(path);
        ASSERT_TRUE(sounds.Play("b.wav"));
        EXPECT_TRUE(Contains(Played(), tone));
    }
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd"))
        EXPECT_EQ(fs::read_symlink(fd.path(), error).string().find(path), std::string::npos) << "closed with the table";
}

TEST_F(SoundTableTest, AnArchiveCutShortAfterLoadingPlaysOnlyTheSoundsItStillHolds)
{
    const Bytes first = Tone(3), second = Tone(11);
    const std::string path = Put("Ombrix.omr", {WaveEntry("a.wav", Wave(first)), WaveEntry("b.wav", Wave(second))});
    Load(path);
    fs::resize_file(path, fs::file_size(path) - 600);  // inside the second sound
    EXPECT_FALSE(m_sounds.Play("b.wav"));
    EXPECT_FALSE(AnythingPlayed());
    ASSERT_TRUE(m_sounds.Play("a.wav"));
    EXPECT_TRUE(Contains(Played(), first));
}

TEST_F(SoundTableTest, SoundsOfAnArchiveInMemoryPlayAfterItIsGone)
{
    const Bytes tone = Tone(13);
    {
        const Bytes bytes = ArchiveOf({WaveEntry("m.wav", Wave(tone))});
        CMemFile file(bytes.data(), bytes.size());
        ASSERT_EQ(CResourceArchive::LoadArchive(file, m_catalog, m_sounds), std::nullopt);
    }
    ASSERT_TRUE(m_sounds.Play("m.wav"));
    EXPECT_TRUE(Contains(Played(), tone));
}

// A table holds the sounds of the archive last loaded into it, and of none
// when that load failed.
TEST_F(SoundTableTest, ALoadReplacesTheSoundsBeforeItAndAFailedOneLeavesNone)
{
    const Bytes tone = Tone(7);
    Load(Put("first.omr", {WaveEntry("a.wav", Wave(tone))}));
    Load(Put("second.omr", {WaveEntry("b.wav", Wave(tone))}));
    EXPECT_EQ(m_sounds.GetCount(), 1);
    EXPECT_FALSE(m_sounds.Play("a.wav"));
    ASSERT_TRUE(m_sounds.Play("b.wav"));
    EXPECT_TRUE(Contains(Played(), tone));

    Bytes cut = ArchiveOf({WaveEntry("c.wav", Wave(tone)), WaveEntry("d.wav", Wave(tone))});
    cut.resize(cut.size() - 200);  // the second entry runs past the end
    const std::string damaged = m_dir.Write("damaged.omr", cut);
    const std::optional<Failure> failure = CResourceArchive::LoadArchive(damaged, m_catalog, m_sounds);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(std::holds_alternative<failure::Damaged>(*failure));
    EXPECT_EQ(m_sounds.GetCount(), 0);
    EXPECT_FALSE(m_sounds.Play("c.wav"));
}

// A kick drum as a build stores it: written by the archive writer, and the
// samples reach the device.
TEST_F(SoundTableTest, PlaysAWaveFileAsTheBuildStoresIt)
{
    const std::string wave = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    CResourceCatalog catalog;
    ConsoleSettings settings;
    settings.m_bStartupSound = true;
    settings.m_strStartupSound = wave;
    const std::string archive = m_dir.File("a.omr");
    ASSERT_TRUE(CResourceArchive::WriteArchive(archive, catalog, settings, {}).empty());
    Load(archive);
    EXPECT_FALSE(m_sounds.Play("not in the archive"));
    ASSERT_TRUE(m_sounds.Play(wave));
    const Bytes samples = Played();
    EXPECT_GT(samples.size(), 4000u) << "the kick's samples reached the device";
    EXPECT_TRUE(std::any_of(samples.begin(), samples.end(), [](std::uint8_t b) { return b != 0; }));
}

}  // namespace
