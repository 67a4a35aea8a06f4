#include "designer/builder/RuntimeLoadedLibraries.h"

#include <array>

namespace designer {

namespace {

constexpr std::array kRuntimeLoaded{
    // CSdlLibrary::kFileName. SDL and the thirty libraries it links (sound
    // servers, codecs, Wayland) would otherwise be mapped before the first
    // paint; the player loads it at its first sound.
    RuntimeLoadedLibrary{"libSDL2-2.0.so.0", "SDL, for the sounds; loaded at the first play"},
};

}  // namespace

std::span<const RuntimeLoadedLibrary> RuntimeLoadedLibraries()
{
    return kRuntimeLoaded;
}

}  // namespace designer
