// Start-up of the player to its first painted frame, against a minimal Qt
// program opening an empty window of the same size: whole processes on an
// X server of their own (Xvfb).

#include "Process.h"
#include "ProcessLauncher.h"
#include "XvfbServer.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

namespace {

void RunToEnd(benchmark::State& state, const std::vector<std::string>& argv)
{
    for (auto _ : state) {
        auto process = CProcessLauncher::Start(argv);
        if (!process) {
            state.SkipWithError("cannot start the program");
            return;
        }
        process->Wait();
    }
}

void BM_StartEmptyWindow(benchmark::State& state)
{
    RunToEnd(state, {EMPTY_WINDOW_PATH, "480", "320"});
}
BENCHMARK(BM_StartEmptyWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartPlayer(benchmark::State& state)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(SAMPLE_FOLDER);  // the player's files lie in its folder
    ::setenv("OMBRIX_QUIT_AFTER_FIRST_PAINT", "1", 1);
    RunToEnd(state, {OMBRIX_PATH});
    ::unsetenv("OMBRIX_QUIT_AFTER_FIRST_PAINT");
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_StartPlayer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    CXvfbServer xvfb;
    ::setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
