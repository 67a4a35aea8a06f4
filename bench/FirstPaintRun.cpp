#include "bench/FirstPaintRun.h"

#include "platform/desktop/Process.h"
#include "platform/desktop/ProcessLauncher.h"
#include "tests/support/XvfbServer.h"

#include <chrono>
#include <filesystem>
#include <thread>
#include <stdlib.h>

void TimeToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv, const std::string& mark,
                      CTimePerUnit* perUnit)
{
    using Clock = std::chrono::steady_clock;
    ::setenv("OMBRIX_FIRST_PAINT_MARK", mark.c_str(), 1);
    for (auto _ : state) {
        std::filesystem::remove(mark);
        const auto started = Clock::now();
        auto process = CProcessLauncher::Start(argv);
        if (!process) {
            state.SkipWithError("cannot start the program");
            break;
        }
        const auto deadline = Clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(mark) && process->IsRunning() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        const auto elapsed = Clock::now() - started;
        state.PauseTiming();
        if (perUnit)
            perUnit->Add(elapsed);
        const bool marked = std::filesystem::exists(mark);
        const bool ended = process->WaitFor(std::chrono::seconds(30));
        if (!marked || !ended || process->ExitCode() != 0) {
            state.SkipWithError(!marked ? "the program ended or hung before its first paint"
                                        : !ended ? "the program did not end after its first paint"
                                                 : "the program failed");
            break;
        }
        state.ResumeTiming();
    }
    ::unsetenv("OMBRIX_FIRST_PAINT_MARK");
}

int RunBenchmarksOnOwnXServer(int argc, char** argv)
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
