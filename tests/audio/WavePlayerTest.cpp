// The player is checked through SDL's disk driver (CTest sets
// SDL_AUDIODRIVER=disk; the fixture does too, for runs by hand): the device
// writes every buffer it plays to the file SDL_DISKAUDIOFILE names, in the
// wave's own format, in real time. Each test points that variable at a fresh
// file and stops the player first, so the next play reopens the device and
// writes there; after Stop the file is closed and complete.

#include "tests/audio/SdlAllocationProbe.h"
#include "tests/support/ScopedEnv.h"
#include "platform/audio/SdlLibrary.h"
#include "tests/support/TempDir.h"
#include "platform/audio/WaveImage.h"
#include "platform/audio/WavePlayer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kCorpus = std::string(OMBRIX_TEST_DATA) + "/wav/";

// Bytes are kept in strings: easy to join, cut and search.
std::string Le16(unsigned v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF)};
}

std::string Le32(std::uint32_t v)
{
    return Le16(v & 0xFFFF) + Le16(v >> 16);
}

struct PcmFormat {
    unsigned freq;
    unsigned channels;
    unsigned bits;  // 8 (unsigned samples) or 16

    unsigned FrameBytes() const { return channels * bits / 8; }
    std::size_t BytesFor(std::chrono::duration<double> time) const
    {
        return std::size_t(time.count() * freq) * FrameBytes();
    }
};

constexpr PcmFormat kMono16{22050, 1, 16};
constexpr PcmFormat kStereo8{11025, 2, 8};

std::string FmtBody(const PcmFormat& f, unsigned tag = 1)
{
    return Le16(tag) + Le16(f.channels) + Le32(f.freq) + Le32(f.freq * f.FrameBytes()) + Le16(f.FrameBytes()) +
           Le16(f.bits);
}

std::string ChunkClaiming(const std::string& id, std::uint32_t claimed, const std::string& body)
{
    return id + Le32(claimed) + body + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string Chunk(const std::string& id, const std::string& body)
{
    return ChunkClaiming(id, std::uint32_t(body.size()), body);
}

std::string Riff(const std::string& chunks)
{
    return "RIFF" + Le32(std::uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

std::string Wave(const PcmFormat& f, const std::string& samples)
{
    return Riff(Chunk("fmt ", FmtBody(f)) + Chunk("data", samples));
}

// A sine tone, the same in every channel; never silent for long.
std::string Tone(const PcmFormat& f, std::chrono::duration<double> length, double hz)
{
    std::string samples;
    const std::size_t frames = f.BytesFor(length) / f.FrameBytes();
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = 0.5 * std::sin(2 * std::numbers::pi * hz * double(i) / f.freq);
        for (unsigned c = 0; c < f.channels; ++c)
            samples += f.bits == 8 ? std::string(1, char(128 + int(127 * v))) : Le16(unsigned(int(32767 * v)) & 0xFFFF);
    }
    return samples;
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The body of a well-formed file's data chunk, found by walking its chunks.
std::string DataOf(const std::string& file)
{
    for (std::size_t pos = 12; pos + 8 <= file.size();) {
        const std::uint32_t size = std::uint8_t(file[pos + 4]) | std::uint8_t(file[pos + 5]) << 8 |
                                   std::uint8_t(file[pos + 6]) << 16 | std::uint32_t(std::uint8_t(file[pos + 7])) << 24;
        if (file.compare(pos, 4, "data") == 0)
            return file.substr(pos + 8, size);
        pos += 8 + size + size % 2;
    }
    return {};
}

bool Contains(const std::string& haystack, const std::string& needle)
{
    return haystack.find(needle) != std::string::npos;
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 5s)
{
    const auto end = Clock::now() + limit;
    while (!condition()) {
        if (Clock::now() > end)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

CWavePlayer& Player()
{
    return CWavePlayer::Instance();
}

class WavePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Player().Stop();  // the next play opens the device on our output file
    }
    void TearDown() override { Player().Stop(); }

    std::string Put(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (m_dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::uintmax_t OutputSize() const
    {
        std::error_code error;
        const std::uintmax_t size = fs::file_size(m_strOutput, error);
        return error ? 0 : size;
    }
    // What the device played; complete once the player has been stopped.
    std::string Output() const { return ReadAll(m_strOutput); }
    bool OutputExists() const { return fs::exists(m_strOutput); }
    // The device adds silence around a sound: a buffer or two before it, while
    // it starts, and the buffers it drains after it. A quarter second covers
    // both with room to spare, and is far less than a sound played twice.
    static std::size_t Slack(const PcmFormat& f) { return f.BytesFor(250ms); }

    CTempDir m_temp;
    const fs::path m_dir = m_temp.Path();
    std::string m_strOutput = (m_dir / "output.raw").string();
    CScopedEnv m_driver{"SDL_AUDIODRIVER", "disk"};
    CScopedEnv m_output{"SDL_DISKAUDIOFILE", m_strOutput};
};

TEST_F(WavePlayerTest, PlayAsyncReturnsAtOnceAndTheSoundPlaysOn)
{
    const std::string tone = Tone(kMono16, 600ms, 440);
    const std::string path = Put("tone.wav", Wave(kMono16, tone));

    const auto start = Clock::now();
    ASSERT_TRUE(Player().PlayAsync(path));
    EXPECT_LT(Clock::now() - start, 300ms);
    EXPECT_TRUE(Player().IsPlaying());

    // The output grows while the call has long returned.
    ASSERT_TRUE(WaitFor([&] { return OutputSize() > 0; }));
    EXPECT_TRUE(Player().IsPlaying());
    EXPECT_LT(OutputSize(), tone.size());

    ASSERT_TRUE(WaitFor([] { return !Player().IsPlaying(); }));
    Player().Stop();
    const std::string output = Output();
    EXPECT_TRUE(Contains(output, tone));
    EXPECT_LE(output.size(), tone.size() + Slack(kMono16));
}

TEST_F(WavePlayerTest, PlaySyncReturnsWhenTheWholeSoundHasPlayed)
{
    const std::string tone = Tone(kMono16, 400ms, 440);
    const std::string path = Put("tone.wav", Wave(kMono16, tone));

    const auto start = Clock::now();
    ASSERT_TRUE(Player().PlaySync(path));
    EXPECT_GE(Clock::now() - start, 360ms);  // the disk driver rounds its buffer time down
    EXPECT_FALSE(Player().IsPlaying());

    Player().Stop();
    const std::string output = Output();
    EXPECT_TRUE(Contains(output, tone));
    // Returned as soon as the sound was out, not after long silence.
    EXPECT_LE(output.size(), tone.size() + Slack(kMono16));
}

TEST_F(WavePlayerTest, PlaySyncReturnsWhenAnotherThreadStopsTheSound)
{
    const std::string path = Put("tone.wav", Wave(kMono16, Tone(kMono16, 1s, 440)));
    bool played = false;
    Clock::duration took{};
    std::thread playing([&] {
        const auto start = Clock::now();
        played = Player().PlaySync(path);
        took = Clock::now() - start;
        SDL_TLSCleanup();  // SDL frees its per-thread error text only for threads it started
    });
    ASSERT_TRUE(WaitFor([] { return Player().IsPlaying(); }));
    Player().Stop();
    playing.join();
    EXPECT_TRUE(played);
    EXPECT_LT(took, 700ms);
}

TEST_F(WavePlayerTest, StopSilencesAtOnceAndTheNextPlayStartsAfresh)
{
    const std::string first = Tone(kMono16, 600ms, 440);
    ASSERT_TRUE(Player().PlayAsync(Put("first.wav", Wave(kMono16, first))));
    ASSERT_TRUE(WaitFor([&] { return OutputSize() > 0; }));

    Player().Stop();
    EXPECT_FALSE(Player().IsPlaying());
    const std::uintmax_t stoppedAt = OutputSize();
    EXPECT_LT(stoppedAt, first.size());
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(OutputSize(), stoppedAt);  // the device is closed: nothing more comes
    Player().Stop();                     // stopping again is harmless

    const std::string second = Tone(kMono16, 100ms, 880);
    ASSERT_TRUE(Player().PlaySync(Put("second.wav", Wave(kMono16, second))));
    Player().Stop();
    EXPECT_TRUE(Contains(Output(), second));
}

// The same format keeps the device open and swaps the sound; another format
// reopens the device (which starts the disk driver's file anew).
// Cases print as their names (in CTest's list too), not as bytes.
struct CutOffCase {
    const char* name;
    PcmFormat second;
    bool firstStartKept;
    friend void PrintTo(const CutOffCase& c, std::ostream* out) { *out << c.name; }
};

class WavePlayerCutOffTest : public WavePlayerTest, public ::testing::WithParamInterface<CutOffCase> {};

TEST_P(WavePlayerCutOffTest, ASecondPlayCutsOffTheFirst)
{
    const std::string first = Tone(kMono16, 600ms, 440);
    const std::string second = Tone(GetParam().second, 150ms, 880);
    ASSERT_TRUE(Player().PlayAsync(Put("first.wav", Wave(kMono16, first))));
    ASSERT_TRUE(WaitFor([&] { return OutputSize() > 0; }));

    ASSERT_TRUE(Player().PlayAsync(Put("second.wav", Wave(GetParam().second, second))));
    ASSERT_TRUE(WaitFor([] { return !Player().IsPlaying(); }));
    Player().Stop();

    const std::string output = Output();
    EXPECT_TRUE(Contains(output, second));
    EXPECT_FALSE(Contains(output, first));
    EXPECT_LT(output.size(), first.size() + second.size());
    EXPECT_EQ(Contains(output, first.substr(0, 1000)), GetParam().firstStartKept);
}

INSTANTIATE_TEST_SUITE_P(Formats, WavePlayerCutOffTest,
                         ::testing::Values(CutOffCase{"SameFormat", kMono16, true},
                                           CutOffCase{"OtherFormat", kStereo8, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WavePlayerTest, ARefusedFileLeavesTheSoundPlaying)
{
    ASSERT_TRUE(Player().PlayAsync(Put("tone.wav", Wave(kMono16, Tone(kMono16, 600ms, 440)))));
    EXPECT_FALSE(Player().PlayAsync(Put("bad.wav", "not a wave")));
    EXPECT_TRUE(Player().IsPlaying());
}

// The player's sounds come out of the archive, read into memory: a wave
// held there plays as a file does, and an image that holds no wave (never
// read, or refused) plays nothing and leaves the sound playing alone.
TEST_F(WavePlayerTest, PlaysAWaveHeldInMemory)
{
    const std::string tone = Tone(kMono16, 200ms, 660);
    const std::string file = Wave(kMono16, tone);
    CWaveImage image;
    ASSERT_TRUE(image.Parse(std::vector<std::uint8_t>(file.begin(), file.end())));
    ASSERT_TRUE(Player().PlayAsync(image));
    EXPECT_FALSE(Player().PlayAsync(CWaveImage()));
    CWaveImage refused;
    EXPECT_FALSE(refused.Parse(std::vector<std::uint8_t>{'R', 'I', 'F', 'F'}));
    EXPECT_FALSE(Player().PlayAsync(refused));
    EXPECT_TRUE(Player().IsPlaying());
    ASSERT_TRUE(WaitFor([] { return !Player().IsPlaying(); }));
    Player().Stop();
    EXPECT_TRUE(Contains(Output(), tone));
}

// The sound output's calls on the bytes of a wave file, as the sound table
// and a build make them: a wave SDL plays is taken, anything else refused,
// and the sound already playing plays on.
TEST_F(WavePlayerTest, TakesTheBytesOfAPlayableWaveAndRefusesAnyOther)
{
    const auto bytes = [](const std::string& s) { return std::vector<std::uint8_t>(s.begin(), s.end()); };
    const std::string tone = Tone(kMono16, 200ms, 550);
    const std::string good = Wave(kMono16, tone);
    const struct {
        const char* what;
        std::string wave;
    } refused[] = {
        {"nothing", ""},
        {"a text", "root:x:0:0:root:/root:/bin/bash\n"},
        {"RIFF without a format", std::string("RIFF\4\0\0\0WAVE", 12) + "a private line"},
        {"cut inside the format", good.substr(0, 30)},
        {"no data chunk", Riff(Chunk("fmt ", FmtBody(kMono16)))},
        {"an encoding SDL does not know", Riff(Chunk("fmt ", FmtBody(kMono16, 0x1234)) + Chunk("data", tone))},
    };
    ASSERT_TRUE(Player().PlayAsync(Put("long.wav", Wave(kMono16, Tone(kMono16, 600ms, 440)))));
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Player().CanPlayWave(bytes(c.wave)));
        EXPECT_EQ(Player().PlayWaveAsync(bytes(c.wave)), CSoundOutput::Outcome::kRefusedFile);
        EXPECT_TRUE(Player().IsPlaying()) << "the sound before plays on";
    }
    EXPECT_TRUE(Player().CanPlayWave(bytes(good)));
    EXPECT_TRUE(Player().CanPlayWave(bytes(good))) << "a second check, in the room of the first";
    EXPECT_EQ(Player().PlayWaveAsync(bytes(good)), CSoundOutput::Outcome::kPlaying);
    ASSERT_TRUE(WaitFor([] { return !Player().IsPlaying(); }));
    Player().Stop();
    EXPECT_TRUE(Contains(Output(), tone));
}

// Every format the corpus has plays, and what reaches the device is the
// file's data chunk: the start of it (a quarter second) for the long files.
struct FormatCase {
    const char* name;
    const char* file;
    PcmFormat format;
    friend void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }
};

class WavePlayerFormatTest : public WavePlayerTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WavePlayerFormatTest, PlaysTheDataChunk)
{
    const std::string path = kCorpus + GetParam().file;
    const std::string data = DataOf(ReadAll(path));
    const std::string wanted = data.substr(0, GetParam().format.BytesFor(250ms));
    const char silence = GetParam().format.bits == 8 ? char(0x80) : 0;
    ASSERT_NE(wanted.find_first_not_of(silence), std::string::npos) << "the test needs a sound that is heard";

    ASSERT_TRUE(Player().PlayAsync(path));
    // The driver writes through a stdio buffer: 8 KB past what is wanted
    // means that the wanted part has been played.
    EXPECT_TRUE(WaitFor([&] { return OutputSize() >= wanted.size() + 8192 || !Player().IsPlaying(); }));
    Player().Stop();
    EXPECT_TRUE(Contains(Output(), wanted));
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, WavePlayerFormatTest,
    ::testing::Values(FormatCase{"Mono8", "8bit.wav", {44100, 1, 8}},
                      FormatCase{"Stereo8", "test-8000Hz-le-2ch-1byteu.wav", {8000, 2, 8}},
                      FormatCase{"Mono16", "kick.wav", {22050, 1, 16}},
                      FormatCase{"Stereo16ChunkAfterData", "kick-16b441k.wav", {44100, 2, 16}},
                      FormatCase{"JunkChunkBeforeData", "16-bit-8kHz-noBext-mono.wav", {8000, 1, 16}},
                      // The RIFF size and cbSize lie; neither is needed to play it.
                      FormatCase{"LyingHeader", "waveformatex-8bit-11025Hz-mono.wav", {11025, 1, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// A file cut short inside its data chunk plays the whole frames it holds,
// whatever size the chunk claims; SDL is never asked for the claimed size.
struct CutShortCase {
    const char* name;
    std::uint32_t claimed;  // 0: the size of the whole tone
    friend void PrintTo(const CutShortCase& c, std::ostream* out) { *out << c.name; }
};

class WavePlayerCutShortTest : public WavePlayerTest, public ::testing::WithParamInterface<CutShortCase> {};

TEST_P(WavePlayerCutShortTest, PlaysTheWholeFramesPresent)
{
    constexpr PcmFormat kStereo16{22050, 2, 16};
    const std::string tone = Tone(kStereo16, 200ms, 440);
    const std::uint32_t claimed = GetParam().claimed ? GetParam().claimed : std::uint32_t(tone.size());
    const std::size_t frames = 1234;
    const std::string present = tone.substr(0, frames * kStereo16.FrameBytes() + 3);  // and part of a frame
    const std::string file = Riff(Chunk("fmt ", FmtBody(kStereo16)) + ChunkClaiming("data", claimed, present));

    CSdlAllocationProbe::Reset();
    ASSERT_TRUE(Player().PlaySync(Put("short.wav", file)));
    EXPECT_LT(CSdlAllocationProbe::Largest(), std::size_t(1) << 20);
    Player().Stop();
    const std::string output = Output();
    EXPECT_TRUE(Contains(output, tone.substr(0, frames * kStereo16.FrameBytes())));
    EXPECT_FALSE(Contains(output, tone.substr(0, (frames + 1) * kStereo16.FrameBytes())));
}

INSTANTIATE_TEST_SUITE_P(Claims, WavePlayerCutShortTest,
                         ::testing::Values(CutShortCase{"TheWholeTone", 0}, CutShortCase{"ThreeGigabytes", 3000000000u}),
                         [](const auto& info) { return std::string(info.param.name); });

// What is refused: both calls say false, nothing plays, no device is even
// opened, and no allocation follows a size the file claims.
enum class From { Bytes, Corpus, MissingFile, Directory };

struct RefusedCase {
    const char* name;
    From from;
    std::string bytes;  // the file's bytes, or the corpus file's name
    friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }
};

const std::string kGood = Wave(kMono16, Tone(kMono16, 50ms, 440));
const std::string kFmt = Chunk("fmt ", FmtBody(kMono16));
const std::string kData = Chunk("data", Tone(kMono16, 50ms, 440));

const RefusedCase kRefused[] = {
    {"MissingFile", From::MissingFile, ""},
    {"Directory", From::Directory, ""},
    {"EmptyFile", From::Bytes, ""},
    {"TextFile", From::Bytes, "this is not a wave file\n"},
    {"RiffButNotWave", From::Bytes, "RIFF" + Le32(4) + "AVI "},
    {"CutInsideTheRiffHeader", From::Bytes, kGood.substr(0, 10)},
    {"CutInsideTheFmtChunk", From::Bytes, kGood.substr(0, 30)},
    {"CutBeforeTheDataChunk", From::Bytes, kGood.substr(0, 12 + kFmt.size())},
    {"NoDataChunk", From::Bytes, Riff(kFmt + Chunk("LIST", "INFOxxxx"))},
    {"NoFmtChunk", From::Bytes, Riff(kData)},
    {"FmtChunkTooShort", From::Bytes, Riff(Chunk("fmt ", FmtBody(kMono16).substr(0, 12)) + kData)},
    {"UnknownEncoding", From::Bytes, Riff(Chunk("fmt ", FmtBody(kMono16, 0x55)) + kData)},
    {"NoChannels", From::Bytes, Riff(Chunk("fmt ", FmtBody({22050, 0, 16})) + kData)},
    {"EmptyDataChunk", From::Bytes, Riff(kFmt + Chunk("data", ""))},
    {"DataWithoutAWholeFrame", From::Bytes, Riff(kFmt + Chunk("data", "x"))},
    {"ChunkClaimingGigabytesBeforeFmt", From::Bytes, Riff(ChunkClaiming("LIST", 3000000000u, "xx") + kFmt + kData)},
    {"CorpusCutInsideTheFirstChunk", From::Corpus, "test-44100Hz-le-1ch-4bytes-incomplete-chunk.wav"},
    {"CorpusChunkClaimingGigabytes", From::Corpus, "oom-48ae4cd061ff8578ad3f23dc87624bd365cf5216.wav"},
};

class WavePlayerRefusalTest : public WavePlayerTest, public ::testing::WithParamInterface<RefusedCase> {
protected:
    std::string PathOfCase() const
    {
        switch (GetParam().from) {
        case From::Bytes:
            return Put("case.wav", GetParam().bytes);
        case From::Corpus:
            return kCorpus + GetParam().bytes;
        case From::MissingFile:
            return (m_dir / "missing.wav").string();
        case From::Directory:
            break;
        }
        return m_dir.string();
    }
};

TEST_P(WavePlayerRefusalTest, ReturnsFalseAndPlaysNothing)
{
    const std::string path = PathOfCase();
    CSdlAllocationProbe::Reset();
    EXPECT_FALSE(Player().PlayAsync(path));
    EXPECT_FALSE(Player().PlaySync(path));
    EXPECT_FALSE(Player().IsPlaying());
    EXPECT_FALSE(OutputExists());
    EXPECT_LT(CSdlAllocationProbe::Largest(), std::size_t(1) << 20);
}

INSTANTIATE_TEST_SUITE_P(Files, WavePlayerRefusalTest, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

// What the user is told depends on it: a file to fix, or a machine that
// cannot play any sound.
TEST_F(WavePlayerTest, PlayFileAsyncTellsABadFileFromAMissingDevice)
{
    const std::string good = Put("good.wav", kGood);
    const std::string bad = Put("bad.wav", "not a wave");
    const struct {
        const char* what;
        const char* driver;  // SDL's audio started anew with it
        std::string path;
        CWavePlayer::Outcome outcome;
    } cases[] = {
        {"a good wave", "disk", good, CWavePlayer::Outcome::kPlaying},
        {"no such file", "disk", (m_dir / "missing.wav").string(), CWavePlayer::Outcome::kRefusedFile},
        {"not a wave", "disk", bad, CWavePlayer::Outcome::kRefusedFile},
        {"a good wave and no device", "nonexistent", good, CWavePlayer::Outcome::kNoDevice},
        {"not a wave and no device", "nonexistent", bad, CWavePlayer::Outcome::kRefusedFile},
    };
    CSdlLibrary& sdl = CSdlLibrary::Instance();
    ASSERT_TRUE(sdl.Load());
    const auto restartAudio = [&sdl] {
        Player().Stop();
        while (sdl.WasInit(SDL_INIT_AUDIO))
            sdl.QuitSubSystem(SDL_INIT_AUDIO);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        restartAudio();
        const CScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        EXPECT_EQ(Player().PlayFileAsync(c.path), c.outcome);
        EXPECT_EQ(Player().IsPlaying(), c.outcome == CWavePlayer::Outcome::kPlaying);
    }
    restartAudio();  // the next play starts on the fixture's driver
}

TEST_F(WavePlayerTest, RefusesAFileTooLargeToHoldUnread)
{
    const std::string path = Put("huge.wav", kGood);
    fs::resize_file(path, CWaveImage::kMaxFileBytes + 1);  // sparse: costs no disk
    EXPECT_FALSE(Player().PlayAsync(path));
}

// Starting the audio must not take the process's signals: SDL would turn
// SIGINT and SIGTERM into events that nobody reads, and the program could
// then not be stopped.
TEST_F(WavePlayerTest, PlayingLeavesTheProcessSignalsAlone)
{
    ASSERT_TRUE(Player().PlayAsync(Put("tone.wav", Wave(kMono16, Tone(kMono16, 100ms, 440)))));
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction current {};
        ::sigaction(signal, nullptr, &current);
        EXPECT_TRUE(current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) << sigabbrev_np(signal);
    }
}

// A fresh process, so that SDL starts its audio anew with the driver given:
// it plays a file without waiting and leaves main while the sound plays
// (AudioTestMain.cpp). With no audio driver the play must fail; with one,
// the process must still end cleanly, tearing the playing player down.
// Without a device nothing is printed either (ALSA would, unasked, where
// there is no sound card, as on this test machine).
struct ChildCase {
    const char* name;
    const char* driver;
    std::vector<int> exitCodes;  // AudioTestMain: 0 when PlayAsync succeeded, 3 when it failed
    bool quiet;                  // nothing on standard error
    friend void PrintTo(const ChildCase& c, std::ostream* out) { *out << c.name; }
};

class WavePlayerChildTest : public WavePlayerTest, public ::testing::WithParamInterface<ChildCase> {
protected:
    // Runs this test program as the child, its standard error going to
    // Errors(); returns its wait status.
    int RunChild(const std::string& wave) const
    {
        std::vector<std::string> variables{std::string("SDL_AUDIODRIVER=") + GetParam().driver,
                                           "SDL_DISKAUDIOFILE=" + m_strOutput};
        for (char** v = environ; *v; ++v)
            if (std::strncmp(*v, "SDL_", 4) != 0)
                variables.emplace_back(*v);
        // Everything exec needs is made before fork: the child may only
        // redirect and exec.
        std::vector<char*> envp, argv;
        for (std::string& v : variables)
            envp.push_back(v.data());
        envp.push_back(nullptr);
        std::string self = "/proc/self/exe", flag = "--play-and-exit", file = wave;
        argv = {self.data(), flag.data(), file.data(), nullptr};
        const int errors = ::open(Errors().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(errors, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(errors);
        int status = -1;
        ::waitpid(child, &status, 0);
        return status;
    }
    std::string Errors() const { return (m_dir / "stderr.txt").string(); }
};

TEST_P(WavePlayerChildTest, PlaysOnlyWithAnAudioDeviceAndExitsCleanly)
{
    const ChildCase& c = GetParam();
    // Silence: where a real device answers, nobody hears the test.
    const int status = RunChild(Put("silence.wav", Wave(kMono16, std::string(kMono16.BytesFor(300ms), '\0'))));
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    const int code = WEXITSTATUS(status);
    EXPECT_NE(std::find(c.exitCodes.begin(), c.exitCodes.end(), code), c.exitCodes.end()) << "exit code " << code;
    if (std::string(c.driver) == "disk") {
        EXPECT_TRUE(OutputExists()) << "the device was opened";
    }
    if (c.quiet) {
        EXPECT_EQ(ReadAll(Errors()), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, WavePlayerChildTest,
                         ::testing::Values(ChildCase{"NoSuchDriver", "nonexistent", {3}, true},
                                           ChildCase{"DiskDriver", "disk", {0}, false},
                                           ChildCase{"AlsaWithOrWithoutASoundCard", "alsa", {0, 3}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The player writes no files, and neither may the sound libraries it
// loads: with SDL choosing its driver, as for the player, and no sound
// server running, a sound is played (or fails to) with the home, temporary
// and runtime folders private and empty, and they stay empty.
struct PrivateFoldersCase {
    const char* name;
    bool runtimeFolder;  // XDG_RUNTIME_DIR names an empty folder, or is unset
    friend void PrintTo(const PrivateFoldersCase& c, std::ostream* out) { *out << c.name; }
};

class WavePlayerFilesTest : public WavePlayerTest, public ::testing::WithParamInterface<PrivateFoldersCase> {
protected:
    // Every file and folder under folder.
    static std::vector<std::string> Listing(const fs::path& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(entry.path().lexically_relative(folder).string());
        return names;
    }
};

TEST_P(WavePlayerFilesTest, PlayingWritesNothingInTheUsersFolders)
{
    const fs::path home = m_dir / "home", tmp = m_dir / "tmp", runtime = m_dir / "runtime";
    for (const fs::path& folder : {home, tmp, runtime}) {
        fs::create_directory(folder);
        fs::permissions(folder, fs::perms::owner_all);
    }
    const std::string wave = Put("silence.wav", Wave(kMono16, std::string(kMono16.BytesFor(100ms), '\0')));
    std::vector<std::string> variables{"HOME=" + home.string(), "TMPDIR=" + tmp.string()};
    if (GetParam().runtimeFolder)
        variables.push_back("XDG_RUNTIME_DIR=" + runtime.string());
    for (char** v = environ; *v; ++v) {
        const std::string variable(*v);
        const std::string name = variable.substr(0, variable.find('='));
        if (name.rfind("SDL_", 0) != 0 && name.rfind("PULSE_", 0) != 0 && name.rfind("XDG_", 0) != 0 &&
            name != "HOME" && name != "TMPDIR")
            variables.push_back(variable);
    }
    std::vector<char*> envp, argv;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", flag = "--play-and-exit", file = wave;
    argv = {self.data(), flag.data(), file.data(), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_TRUE(WEXITSTATUS(status) == 0 || WEXITSTATUS(status) == 3) << "exit code " << WEXITSTATUS(status);
    EXPECT_EQ(Listing(home), std::vector<std::string>{});
    EXPECT_EQ(Listing(tmp), std::vector<std::string>{});
    EXPECT_EQ(Listing(runtime), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Folders, WavePlayerFilesTest,
                         ::testing::Values(PrivateFoldersCase{"NoRuntimeFolder", false},
                                           PrivateFoldersCase{"EmptyRuntimeFolder", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
