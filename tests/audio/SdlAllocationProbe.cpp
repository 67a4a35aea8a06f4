#include "tests/audio/SdlAllocationProbe.h"

#include <SDL.h>

#include <atomic>
#include <cstdlib>

namespace {

std::atomic<std::size_t> g_largest{0};

bool Allowed(std::size_t size)
{
    std::size_t largest = g_largest.load();
    while (size > largest && !g_largest.compare_exchange_weak(largest, size)) {
    }
    return size <= CSdlAllocationProbe::kRefusedAbove;
}

void* SDLCALL Malloc(std::size_t size)
{
    return Allowed(size) ? std::malloc(size) : nullptr;
}

void* SDLCALL Calloc(std::size_t count, std::size_t size)
{
    const std::size_t total = size != 0 && count > SIZE_MAX / size ? SIZE_MAX : count * size;
    return Allowed(total) ? std::calloc(count, size) : nullptr;
}

void* SDLCALL Realloc(void* block, std::size_t size)
{
    return Allowed(size) ? std::realloc(block, size) : nullptr;
}

void SDLCALL Free(void* block)
{
    std::free(block);
}

}  // namespace

void CSdlAllocationProbe::Install()
{
    SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free);
}

void CSdlAllocationProbe::Reset()
{
    g_largest = 0;
}

std::size_t CSdlAllocationProbe::Largest()
{
    return g_largest.load();
}
