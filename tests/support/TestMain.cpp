// The main of the test programs: tests never need a display or a sound
// card, also when run by hand. Widgets draw on Qt's offscreen platform;
// sound goes to SDL's disk driver, which writes the samples to a file.
// No test may leave the environment changed (CEnvironmentCheck).

#include "tests/support/EnvironmentCheck.h"

#include <gtest/gtest.h>

#include <stdlib.h>

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "disk", 0);
    ::testing::InitGoogleTest(&argc, argv);
    const CEnvironmentCheck& environment = CEnvironmentCheck::Install();
    return environment.Status(RUN_ALL_TESTS());
}
