// The scripted sound output the tests hand to what plays: it must behave as
// the SDL player does where the code under test can tell.

#include "tests/support/ScriptedSoundOutput.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Outcome = CSoundOutput::Outcome;

TEST(ScriptedSoundOutput, PlaysWhatItIsHandedUntilStoppedOrPlayedOut)
{
    CScriptedSoundOutput output;
    const Bytes a = {'a'}, b = {'b'};
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.PlayWaveAsync(a), Outcome::kPlaying);
    EXPECT_TRUE(output.IsPlaying());
    EXPECT_EQ(output.PlayWaveAsync(b), Outcome::kPlaying) << "cuts off a";
    output.Stop();
    EXPECT_FALSE(output.IsPlaying());
    // Starting b while a played cut it off without counting as a stop; only the explicit Stop
    // does.
    EXPECT_EQ(output.StopCount(), 1);
    EXPECT_EQ(output.PlayWaveAsync(a), Outcome::kPlaying);
    output.PlayOut();
    EXPECT_FALSE(output.IsPlaying());
    // Waves are listed in the order they started, whether they were cut off, stopped or played
    // out.
    EXPECT_EQ(output.PlayedWaves(), (std::vector<Bytes>{a, b, a}));
}

// As the player: a refused wave leaves the sound playing alone, a missing
// device leaves nothing playing, and nothing at all is never a wave.
TEST(ScriptedSoundOutput, RefusesAsThePlayerDoes)
{
    CTempDir dir;
    const Bytes good = {'g'}, bad = {'x'};
    const std::string goodFile = dir.Write("good.wav", good);
    const std::string badFile = dir.Write("bad.wav", bad);
    CScriptedSoundOutput output;
    // Refusal goes by content, so this one call covers both the bytes handed over directly and
    // badFile, which holds the same byte.
    output.Refuse(bad);
    EXPECT_TRUE(output.CanPlayWave(good));
    EXPECT_FALSE(output.CanPlayWave(bad));
    EXPECT_FALSE(output.CanPlayWave({}));

    // A sound must be playing before the refusals, or the loop could not tell that they leave it
    // alone.
    ASSERT_EQ(output.PlayFileAsync(goodFile), Outcome::kPlaying);
    const struct {
        const char* what;
        Outcome outcome;
        // The lambdas capture nothing, so they convert to plain function pointers; that is why the
        // file's path comes in as a parameter.
        Outcome (*play)(CScriptedSoundOutput&, const std::string& badFile);
    } refused[] = {
        {"refused bytes", Outcome::kRefusedFile, [](auto& o, const auto&) { return o.PlayWaveAsync({'x'}); }},
        {"no bytes", Outcome::kRefusedFile, [](auto& o, const auto&) { return o.PlayWaveAsync({}); }},
        {"a refused file", Outcome::kRefusedFile, [](auto& o, const auto& file) { return o.PlayFileAsync(file); }},
        {"no such file", Outcome::kRefusedFile,
         [](auto& o, const auto& file) { return o.PlayFileAsync(file + ".missing"); }},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.play(output, badFile), c.outcome);
        EXPECT_TRUE(output.IsPlaying()) << "the sound before plays on";
    }
    // From here on a good file fails for want of a device and ends the sound that survived the
    // refusals, while a bad file is still reported as refused.
    output.SetNoDevice(true);
    EXPECT_EQ(output.PlayFileAsync(goodFile), Outcome::kNoDevice);
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_EQ(output.PlayFileAsync(badFile), Outcome::kRefusedFile) << "the file is told before the device";
    // Plays records every attempt: the first good file, the four refused ones and the two without
    // a device make 7. PlayedWaves holds only what really started, so just the first.
    ASSERT_EQ(output.Plays().size(), 7u);
    EXPECT_EQ(output.Plays()[0].path, goodFile);
    EXPECT_EQ(output.Plays()[0].wave, good) << "a file's bytes as it holds them";
    EXPECT_EQ(output.PlayedWaves(), std::vector<Bytes>{good});
}

}  // namespace
