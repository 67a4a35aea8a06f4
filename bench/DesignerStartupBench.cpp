// Start-up of the designer with a project of 100 objects on its command
// line to its first painted frame editor, against a minimal Qt program
// opening an empty main window with the designer's menu bar: whole
// processes on an X server of their own (Xvfb), with a configuration
// folder of their own.

#include "BenchConsole.h"
#include "BenchFolder.h"
#include "Process.h"
#include "ProcessLauncher.h"
#include "XvfbServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <stdlib.h>

namespace {

using Clock = std::chrono::steady_clock;

// What every start shares: the mark file the programs write on their
// first paint, and the project the designer opens.
struct StartSetup {
    std::string mark;
    std::string project;
};
StartSetup g_setup;

// Times each start until the program marks its first paint; its ending is
// not timed. A start that marks nothing within a minute fails the run.
void RunToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv)
{
    for (auto _ : state) {
        std::filesystem::remove(g_setup.mark);
        auto process = CProcessLauncher::Start(argv);
        if (!process) {
            state.SkipWithError("cannot start the program");
            return;
        }
        const auto deadline = Clock::now() + std::chrono::minutes(1);
        while (!std::filesystem::exists(g_setup.mark) && process->IsRunning() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.PauseTiming();
        const bool marked = std::filesystem::exists(g_setup.mark);
        const bool ended = process->WaitFor(std::chrono::seconds(30));
        if (!marked || !ended || process->ExitCode() != 0) {
            state.SkipWithError(!marked ? "the program ended or hung before its first paint"
                                        : !ended ? "the program did not end after its first paint"
                                                 : "the program failed");
            return;
        }
        state.ResumeTiming();
    }
}

void BM_StartMenuWindow(benchmark::State& state)
{
    RunToFirstPaint(state, {MENU_WINDOW_PATH});
}
BENCHMARK(BM_StartMenuWindow)->Unit(benchmark::kMillisecond);

void BM_StartDesigner(benchmark::State& state)
{
    RunToFirstPaint(state, {DESIGNER_FIRST_PAINT_PATH, g_setup.project});
}
BENCHMARK(BM_StartDesigner)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    const CBenchFolder folder("omdev-startup-bench");
    std::filesystem::create_directory(folder.Path() / "config");
    std::filesystem::create_directory(folder.Path() / "bitmaps");
    std::filesystem::create_directory(folder.Path() / "runtime");
    std::filesystem::permissions(folder.Path() / "runtime", std::filesystem::perms::owner_all);
    g_setup.mark = folder.File("first-paint");
    g_setup.project = folder.File("project.omd");
    {
        CBenchConsole console(folder.Path() / "bitmaps", 1, 100);
        console.WriteProject(g_setup.project);
    }

    CXvfbServer xvfb;
    ::setenv("DISPLAY", xvfb.DisplayName().c_str(), 1);
    ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The designer's recent files and bar layout stay out of the user's settings.
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", folder.File("runtime").c_str(), 1);
    ::setenv("OMBRIX_FIRST_PAINT_MARK", g_setup.mark.c_str(), 1);
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
