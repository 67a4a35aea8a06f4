// The audio tests' main. Run as `audio_tests --play-and-exit FILE` it is the
// child that the no-device and exit tests start: it plays FILE without
// waiting and leaves main at once, so the player is torn down by static
// destruction while the sound plays; the exit code says what PlayAsync gave.

#include "tests/support/EnvironmentCheck.h"
#include "tests/audio/SdlAllocationProbe.h"
#include "platform/audio/WavePlayer.h"

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char** argv)
{
    CSdlAllocationProbe::Install();
    if (argc == 3 && std::strcmp(argv[1], "--play-and-exit") == 0)
        return CWavePlayer::Instance().PlayAsync(argv[2]) ? 0 : 3;
    ::testing::InitGoogleTest(&argc, argv);
    const CEnvironmentCheck& environment = CEnvironmentCheck::Install();
    return environment.Status(RUN_ALL_TESTS());
}
