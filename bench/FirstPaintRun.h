#pragma once

#include "bench/ScaleCost.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

// Times each start of the program argv until it creates the file mark
// (the benchmark builds write it at their first paint, then quit); its
// ending is not timed. A start that marks nothing within a minute, does
// not end, or fails ends the run with an error. Each start's time is also
// added to perUnit when given.
void TimeToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv, const std::string& mark,
                      CTimePerUnit* perUnit = nullptr);

// Runs the benchmarks on an X server of their own (Xvfb), the programs on
// Qt's xcb platform with SDL's dummy audio driver.
int RunBenchmarksOnOwnXServer(int argc, char** argv);
