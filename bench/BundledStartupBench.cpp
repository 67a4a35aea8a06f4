// Start-up to the first painted frame of a self-contained console (built
// by omtool: the player with its libraries in lib/, its run path, qt.conf
// and the fonts its texts use) against the same console played by the
// same player on the machine's own libraries: whole processes on an X
// server of their own (Xvfb).

#include "BenchConsole.h"
#include "BenchFolder.h"

#include "Process.h"
#include "ProcessLauncher.h"
#include "XvfbServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <stdlib.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// The two console folders, made once: "bundled" as a build writes it,
// "system" with the same data file and archive beside the player as it is
// built here.
struct Consoles {
    CBenchFolder folder{"ombrix-bench-bundled"};
    fs::path bundled = folder.Path() / "bundled";
    fs::path system = folder.Path() / "system";
    bool built = false;

    Consoles()
    {
        // Not the user's cache, nor a shared runtime folder in /tmp.
        ::setenv("XDG_CACHE_HOME", folder.File("cache").c_str(), 1);
        fs::create_directories(folder.Path() / "runtime");
        fs::permissions(folder.Path() / "runtime", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", folder.File("runtime").c_str(), 1);
        CBenchConsole console(folder.Path() / "bitmaps", 2, 40);
        const std::string project = folder.File("project.omd");
        console.WriteProject(project);
        auto build = CProcessLauncher::Start({OMTOOL_PATH, "build", project, "--into", bundled.string(), "--program",
                                              "Ombrix", "--runtime", PLAYER_FIRST_PAINT_PATH});
        built = build && build->Wait() == 0 && fs::exists(bundled / "lib");
        fs::create_directories(system);
        for (const char* name : {"Ombrix.dat", "Ombrix.omr"})
            fs::copy_file(bundled / name, system / name);
        fs::copy_file(PLAYER_FIRST_PAINT_PATH, system / "Ombrix");
    }
};

const Consoles& Folders()
{
    static const Consoles consoles;
    return consoles;
}

// Times each start of the console in folder until the player marks its
// first paint; its ending is not timed.
void RunToFirstPaint(benchmark::State& state, const fs::path& folder)
{
    if (!Folders().built) {
        state.SkipWithError("omtool build failed");
        return;
    }
    const std::string mark = (Folders().folder.Path() / "first-paint").string();
    ::setenv("OMBRIX_FIRST_PAINT_MARK", mark.c_str(), 1);
    const auto previous = fs::current_path();
    fs::current_path(folder);  // the player's files lie in its folder
    for (auto _ : state) {
        fs::remove(mark);
        auto process = CProcessLauncher::Start({(folder / "Ombrix").string()});
        if (!process) {
            state.SkipWithError("cannot start the player");
            break;
        }
        while (!fs::exists(mark) && process->IsRunning())
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.PauseTiming();
        process->Wait();
        state.ResumeTiming();
    }
    fs::current_path(previous);
    ::unsetenv("OMBRIX_FIRST_PAINT_MARK");
}

void BM_StartConsoleOnSystemLibraries(benchmark::State& state)
{
    RunToFirstPaint(state, Folders().system);
}
BENCHMARK(BM_StartConsoleOnSystemLibraries)->Unit(benchmark::kMillisecond);

void BM_StartBundledConsole(benchmark::State& state)
{
    RunToFirstPaint(state, Folders().bundled);
}
BENCHMARK(BM_StartBundledConsole)->Unit(benchmark::kMillisecond);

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
