// SDL as the wave player loads it: at the first use, by name, all of its
// functions or none. Without a loadable SDL the player is quiet, as on a
// machine without an audio device.

#include "tests/support/ScopedEnv.h"
#include "platform/audio/SdlLibrary.h"
#include "tests/support/TempDir.h"
#include "platform/audio/WaveImage.h"
#include "platform/audio/WavePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string kWave = std::string(OMBRIX_TEST_DATA) + "/wav/kick.wav";

// Every function pointer, to see that they come all or none.
std::vector<const void*> Functions(const CSdlLibrary& sdl)
{
    return {reinterpret_cast<const void*>(sdl.InitSubSystem),    reinterpret_cast<const void*>(sdl.QuitSubSystem),
            reinterpret_cast<const void*>(sdl.WasInit),          reinterpret_cast<const void*>(sdl.SetHintWithPriority),
            reinterpret_cast<const void*>(sdl.GetNumAudioDrivers), reinterpret_cast<const void*>(sdl.GetAudioDriver),
            reinterpret_cast<const void*>(sdl.OpenAudioDevice),  reinterpret_cast<const void*>(sdl.CloseAudioDevice),
            reinterpret_cast<const void*>(sdl.PauseAudioDevice), reinterpret_cast<const void*>(sdl.RWFromConstMem),
            reinterpret_cast<const void*>(sdl.LoadWAV_RW),       reinterpret_cast<const void*>(sdl.FreeWAV)};
}

struct LoadCase {
    const char* name;
    const char* fileName;
    bool loads;
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class SdlLibraryLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(SdlLibraryLoadTest, ResolvesEveryFunctionOrNone)
{
    CSdlLibrary sdl(GetParam().fileName);
    EXPECT_EQ(sdl.Load(), GetParam().loads);
    for (const void* function : Functions(sdl))
        EXPECT_EQ(function != nullptr, GetParam().loads);
    // Asked again, the answer stands: the library is loaded once.
    EXPECT_EQ(sdl.Load(), GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(Names, SdlLibraryLoadTest,
                         ::testing::Values(LoadCase{"SDL", CSdlLibrary::kFileName, true},
                                           LoadCase{"Missing", "libnowhere-ombrix.so.1", false},
                                           // A library, but not SDL: none of it is taken.
                                           LoadCase{"NotSdl", "libm.so.6", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SdlLibraryTest, ThreadsLoadingAtOnceAllGetTheOneLoad)
{
    CSdlLibrary sdl;
    std::vector<std::thread> threads;
    std::vector<char> loaded(8, false);
    for (std::size_t i = 0; i < loaded.size(); ++i)
        threads.emplace_back([&sdl, &loaded, i] { loaded[i] = sdl.Load(); });
    for (std::thread& thread : threads)
        thread.join();
    for (char each : loaded)
        EXPECT_TRUE(each);
}

// A player whose SDL cannot be loaded, with the disk driver ready to write
// anything that does play.
class PlayerWithoutSdlTest : public ::testing::Test {
protected:
    CTempDir m_dir;
    const std::string m_output = m_dir.File("audio.raw");
    CScopedEnv m_driver{"SDL_AUDIODRIVER", "disk"};
    CScopedEnv m_file{"SDL_DISKAUDIOFILE", m_output};
    CSdlLibrary m_sdl{"libnowhere-ombrix.so.1"};
};

TEST_F(PlayerWithoutSdlTest, RefusesEveryPlayQuietlyAndPlaysNothing)
{
    CWaveImage image;
    ASSERT_TRUE(image.Load(kWave));
    ::testing::internal::CaptureStderr();
    {
        CWavePlayer player(m_sdl);
        EXPECT_FALSE(player.PlayAsync(kWave));
        EXPECT_FALSE(player.PlayAsync(image));
        EXPECT_FALSE(player.PlaySync(kWave));
        EXPECT_EQ(player.PlayFileAsync(kWave), CWavePlayer::Outcome::kNoDevice) << "the wave is good";
        EXPECT_FALSE(player.IsPlaying());
        player.Stop();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(std::filesystem::exists(m_output));
}

}  // namespace
