/*
 * Registers one measurement at two sizes and turns the durations it collects into counters: Add
 * once for each iteration, then Count after the loop.
 */
#include "bench/ScaleCost.h"

#include <sys/resource.h>

void RegisterScale(const std::string& name, std::int64_t small, std::int64_t large, const ScaleRun& run)
{
    // The lambda copies run and the size, as it is called long after this function has returned.
    benchmark::RegisterBenchmark((name + "/" + std::to_string(small)).c_str(),
                                 [run, small](benchmark::State& state) { run(state, small); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "/" + std::to_string(large)).c_str(),
                                 [run, large](benchmark::State& state) { run(state, large); })
        ->Iterations(1)
        ->Repetitions(2)
        ->Unit(benchmark::kMillisecond);
}

void CTimePerUnit::Add(std::chrono::steady_clock::duration elapsed)
{
    m_total += elapsed;
    ++m_iterations;
}

void CTimePerUnit::Count(benchmark::State& state) const
{
    // Without iterations the counter is left out. Two iterations totalling 4 ms over 1000 units
    // give 2000 ns.
    if (m_iterations > 0)
        state.counters["ns_per_unit"] = std::chrono::duration<double, std::nano>(m_total).count() /
                                        double(m_iterations) / double(m_units);
    // ru_maxrss is in KiB on Linux.
    rusage self{}, children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    // A high-water mark never falls, so a later benchmark reports at least the earlier peak.
    state.counters["peak_rss_mib"] = double(self.ru_maxrss) / 1024.0;
    state.counters["child_peak_rss_mib"] = double(children.ru_maxrss) / 1024.0;
}
