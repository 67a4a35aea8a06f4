// Start-up to the first painted frame of a self-contained console (built
// by omtool: the player with its libraries in lib/, its run path, qt.conf
// and the fonts its texts use) against the same console played by the
// same player on the machine's own libraries: whole processes on an X
// server of their own (Xvfb).

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "bench/FirstPaintRun.h"

#include "platform/desktop/Process.h"
#include "platform/desktop/ProcessLauncher.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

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
        if (!built)
            return;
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
    const auto previous = fs::current_path();
    fs::current_path(folder);  // the player's files lie in its folder
    TimeToFirstPaint(state, {(folder / "Ombrix").string()}, (Folders().folder.Path() / "first-paint").string());
    fs::current_path(previous);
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
    return RunBenchmarksOnOwnXServer(argc, argv);
}
