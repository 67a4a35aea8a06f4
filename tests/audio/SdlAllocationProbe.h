#pragma once

#include <cstddef>

// Watches SDL's own allocations, so that a test can tell that a file claiming
// gigabytes made nobody ask for them. Requests above kRefusedAbove are noted
// and refused (SDL then reports that it is out of memory), so a regression
// fails the test instead of taking the machine's memory.
class CSdlAllocationProbe {
public:
    static constexpr std::size_t kRefusedAbove = std::size_t(64) << 20;

    // Must come before SDL allocates anything: first thing in main.
    static void Install();
    static void Reset();
    // The largest single request since Install or Reset.
    static std::size_t Largest();
};
