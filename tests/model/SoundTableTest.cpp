// The sound table plays each sound from its bytes in the archive: it hands
// them to its sound output, here a scripted one that records them (what SDL
// makes of the bytes is the player's tests').

#include "model/ArchiveEntry.h"
#include "model/ConsoleSettings.h"
#include "platform/core/MemFile.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "model/SoundTable.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <optional>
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
    SoundTableTest() { fs::create_directory(m_dir.Path() / "tmp"); }

    std::string Put(const std::string& name, const std::vector<Entry>& entries)
    {
        return m_dir.Write(name, ArchiveOf(entries));
    }
    void Load(const std::string& path)
    {
        ASSERT_EQ(CResourceArchive::LoadArchive(path, m_catalog, m_sounds), std::nullopt);
    }
    // The wave the output was last handed, whether it played or not.
    Bytes Handed() const { return m_output.Plays().empty() ? Bytes() : m_output.Plays().back().wave; }
    bool AnythingHanded() const { return !m_output.Plays().empty(); }

    CTempDir m_dir;
    // Whatever the table might write would go into a folder of the test's own.
    CScopedEnv m_tmp{"TMPDIR", m_dir.File("tmp")};
    CScriptedSoundOutput m_output;
    CResourceCatalog m_catalog;
    CSoundTable m_sounds{m_output};
};

TEST_F(SoundTableTest, PlaysEachSoundFromItsOwnBytesAndWritesNothing)
{
    const Bytes a = Wave(Tone(3)), b = Wave(Tone(7));
    const std::string path = Put("Ombrix.omr", {WaveEntry("a.wav", a), WaveEntry("b.wav", b)});
    Load(path);
    EXPECT_EQ(m_sounds.GetCount(), 2);
    EXPECT_FALSE(AnythingHanded()) << "loading plays nothing";
    ASSERT_TRUE(m_sounds.Play("b.wav"));
    ASSERT_TRUE(m_sounds.Play("a.wav"));
    EXPECT_EQ(m_output.PlayedWaves(), (std::vector<Bytes>{b, a}));
    EXPECT_TRUE(fs::is_empty(m_dir.Path() / "tmp")) << "nothing in the temporary folder";
    std::vector<std::string> beside;
    for (const fs::directory_entry& e : fs::directory_iterator(m_dir.Path()))
        beside.push_back(e.path().filename().string());
    std::sort(beside.begin(), beside.end());
    EXPECT_EQ(beside, (std::vector<std::string>{"Ombrix.omr", "tmp"}));
}

TEST_F(SoundTableTest, NamesAreExactAndAnEntryMetAgainReplacesTheOneBefore)
{
    const Bytes good = Wave(Tone(5)), junk = {'j', 'u', 'n', 'k'};
    m_output.Refuse(junk);
    Load(Put("a.omr", {WaveEntry("x.wav", junk), WaveEntry("x.wav", good), WaveEntry("y.wav", good),
                       WaveEntry("y.wav", junk)}));
    EXPECT_EQ(m_sounds.GetCount(), 2);
    EXPECT_FALSE(m_sounds.Play("y.wav")) << "the later, damaged entry";
    EXPECT_EQ(Handed(), junk);
    EXPECT_FALSE(m_sounds.Play("X.wav"));
    EXPECT_FALSE(m_sounds.Play(""));
    EXPECT_EQ(m_output.Plays().size(), 1u) << "names without a sound reach no output";
    ASSERT_TRUE(m_sounds.Play("x.wav")) << "the later, good entry";
    EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{good});
}

// A wave entry the output will not play neither fails the load nor plays:
// the table hands its bytes as they are and says what the output said.
TEST_F(SoundTableTest, WavesTheOutputRefusesLoadButDoNotPlay)
{
    const Bytes good = Wave(Tone(3));
    Bytes unknownEncoding = good;
    unknownEncoding[20] = 0x55;
    const struct {
        const char* name;
        Bytes data;
    } cases[] = {
        {"Empty", {}},
        {"NotAWave", {'n', 'o', 't', ' ', 'a', ' ', 'w', 'a', 'v', 'e'}},
        {"CutInsideTheFormat", Bytes(good.begin(), good.begin() + 30)},
        {"UnknownEncoding", unknownEncoding},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedSoundOutput output;
        output.Refuse(c.data);
        CSoundTable sounds(output);
        CResourceCatalog catalog;
        const std::string path = Put(std::string(c.name) + ".omr", {WaveEntry("w.wav", c.data)});
        ASSERT_EQ(CResourceArchive::LoadArchive(path, catalog, sounds), std::nullopt);
        EXPECT_EQ(sounds.GetCount(), 1);
        EXPECT_FALSE(sounds.Play("w.wav"));
        ASSERT_EQ(output.Plays().size(), 1u);
        EXPECT_EQ(output.Plays()[0].wave, c.data);
        EXPECT_FALSE(output.IsPlaying());
    }
}

// The table reads through a descriptor of its own: the archive may be
// closed, renamed or removed once loaded, and programs the player starts
// do not inherit it.
TEST_F(SoundTableTest, KeepsItsOwnDescriptorOfTheArchiveUntilItGoes)
{
    const Bytes wave = Wave(Tone(9));
    const std::string path =
        fs::canonical(Put("Ombrix.omr", {WaveEntry("a.wav", Wave(Tone(3))), WaveEntry("b.wav", wave)})).string();
    {
        CSoundTable sounds(m_output);
        ASSERT_EQ(CResourceArchive::LoadArchive(path, m_catalog, sounds), std::nullopt);
        EXPECT_EQ(DescriptorsOn(path), std::vector<bool>{true}) << "one, closed on exec";
        fs::remove(path);
        ASSERT_TRUE(sounds.Play("b.wav"));
        EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{wave});
    }
    std::error_code error;
    for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd"))
        EXPECT_EQ(fs::read_symlink(fd.path(), error).string().find(path), std::string::npos) << "closed with the table";
}

// The table stops the output when it goes, so that no sound of a console
// that has ended plays on.
TEST_F(SoundTableTest, StopsTheSoundWhenItGoes)
{
    {
        CSoundTable sounds(m_output);
        ASSERT_EQ(CResourceArchive::LoadArchive(Put("a.omr", {WaveEntry("a.wav", Wave(Tone(3)))}), m_catalog, sounds),
                  std::nullopt);
        ASSERT_TRUE(sounds.Play("a.wav"));
        EXPECT_TRUE(m_output.IsPlaying());
        EXPECT_EQ(m_output.StopCount(), 0);
    }
    EXPECT_FALSE(m_output.IsPlaying());
    EXPECT_EQ(m_output.StopCount(), 1);
}

TEST_F(SoundTableTest, AnArchiveCutShortAfterLoadingPlaysOnlyTheSoundsItStillHolds)
{
    const Bytes first = Wave(Tone(3)), second = Wave(Tone(11));
    const std::string path = Put("Ombrix.omr", {WaveEntry("a.wav", first), WaveEntry("b.wav", second)});
    Load(path);
    fs::resize_file(path, fs::file_size(path) - 600);  // inside the second sound
    EXPECT_FALSE(m_sounds.Play("b.wav"));
    EXPECT_FALSE(AnythingHanded()) << "a sound not read whole goes to no output";
    ASSERT_TRUE(m_sounds.Play("a.wav"));
    EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{first});
}

TEST_F(SoundTableTest, SoundsOfAnArchiveInMemoryPlayAfterItIsGone)
{
    const Bytes wave = Wave(Tone(13));
    {
        const Bytes bytes = ArchiveOf({WaveEntry("m.wav", wave)});
        CMemFile file(bytes.data(), bytes.size());
        ASSERT_EQ(CResourceArchive::LoadArchive(file, m_catalog, m_sounds), std::nullopt);
    }
    ASSERT_TRUE(m_sounds.Play("m.wav"));
    EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{wave});
}

// A table holds the sounds of the archive last loaded into it, and of none
// when that load failed.
TEST_F(SoundTableTest, ALoadReplacesTheSoundsBeforeItAndAFailedOneLeavesNone)
{
    const Bytes wave = Wave(Tone(7));
    Load(Put("first.omr", {WaveEntry("a.wav", wave)}));
    Load(Put("second.omr", {WaveEntry("b.wav", wave)}));
    EXPECT_EQ(m_sounds.GetCount(), 1);
    EXPECT_FALSE(m_sounds.Play("a.wav"));
    ASSERT_TRUE(m_sounds.Play("b.wav"));
    EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{wave});

    Bytes cut = ArchiveOf({WaveEntry("c.wav", wave), WaveEntry("d.wav", wave)});
    cut.resize(cut.size() - 200);  // the second entry runs past the end
    const std::string damaged = m_dir.Write("damaged.omr", cut);
    const std::optional<Failure> failure = CResourceArchive::LoadArchive(damaged, m_catalog, m_sounds);
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(std::holds_alternative<failure::Damaged>(*failure));
    EXPECT_EQ(m_sounds.GetCount(), 0);
    EXPECT_FALSE(m_sounds.Play("c.wav"));
}

// A kick drum as a build stores it: written by the archive writer, and its
// bytes reach the output as the file holds them.
TEST_F(SoundTableTest, PlaysAWaveFileAsTheBuildStoresIt)
{
    const std::string wave = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";
    CResourceCatalog catalog;
    ConsoleSettings settings;
    settings.m_bStartupSound = true;
    settings.m_strStartupSound = wave;
    const std::string archive = m_dir.File("a.omr");
    ASSERT_TRUE(CResourceArchive::WriteArchive(archive, catalog, settings, {}, m_output).empty());
    Load(archive);
    EXPECT_FALSE(m_sounds.Play("not in the archive"));
    ASSERT_TRUE(m_sounds.Play(wave));
    EXPECT_EQ(m_output.PlayedWaves(), std::vector<Bytes>{CTempDir::Read(wave)});
}

}  // namespace
