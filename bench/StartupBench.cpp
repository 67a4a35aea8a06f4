// Start-up of the player to its first painted frame, against a minimal Qt
// program opening an empty window of the same size: whole processes on an
// X server of their own (Xvfb).

#include "Process.h"
#include "ProcessLauncher.h"
#include "XvfbServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <stdlib.h>

namespace {

// Times each start until the program marks its first paint; its ending
// (the player stops its sounds and removes its files) is not timed.
void RunToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv)
{
    // A private folder of the run's own, under $TMPDIR.
    std::string folder = (std::filesystem::temp_directory_path() / "ombrix-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const std::string mark = folder + "/first-paint";
    ::setenv("OMBRIX_FIRST_PAINT_MARK", mark.c_str(), 1);
    for (auto _ : state) {
        std::filesystem::remove(mark);
        auto process = CProcessLauncher::Start(argv);
        if (!process) {
            state.SkipWithError("cannot start the program");
            return;
        }
        while (!std::filesystem::exists(mark) && process->IsRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.PauseTiming();
        process->Wait();
        state.ResumeTiming();
    }
    ::unsetenv("OMBRIX_FIRST_PAINT_MARK");
    std::filesystem::remove_all(folder);
}

void BM_StartEmptyWindow(benchmark::State& state)
{
    RunToFirstPaint(state, {EMPTY_WINDOW_PATH, "480", "320"});
}
BENCHMARK(BM_StartEmptyWindow)->Unit(benchmark::kMillisecond);

void BM_StartPlayer(benchmark::State& state)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(SAMPLE_FOLDER);  // the player's files lie in its folder
    RunToFirstPaint(state, {PLAYER_FIRST_PAINT_PATH});
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_StartPlayer)->Unit(benchmark::kMillisecond);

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
