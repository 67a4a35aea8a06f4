#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

// The scale figures: one cost measured at a small and at a large size, each
// as its time per unit (per object, per sound, per text) in the counter
// "ns_per_unit", so that a cost growing faster than its size shows as a
// ratio of the two above 1.
using ScaleRun = std::function<void(benchmark::State&, std::int64_t units)>;

// Registers run as NAME/SMALL and NAME/LARGE. The large size is run once
// per repetition and repeated twice: a million objects take seconds.
void RegisterScale(const std::string& name, std::int64_t small, std::int64_t large, const ScaleRun& run);

// The time per unit of a benchmark's iterations, told to it as counters.
class CTimePerUnit {
public:
    explicit CTimePerUnit(std::int64_t units) : m_units(units) {}

    void Add(std::chrono::steady_clock::duration elapsed);
    // Sets ns_per_unit (the mean over the iterations added), and the peak
    // resident memory so far of this process and of the largest program it
    // has started and waited for, in MiB.
    void Count(benchmark::State& state) const;

private:
    std::int64_t m_units;
    std::chrono::steady_clock::duration m_total{};
    std::int64_t m_iterations = 0;
};
