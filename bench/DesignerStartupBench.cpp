// Start-up of the designer with a project of 100 objects on its command
// line to its first painted frame editor, against a minimal Qt program
// opening an empty main window with the designer's menu bar: whole
// processes on an X server of their own (Xvfb), with a configuration
// folder of their own.

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "bench/FirstPaintRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdlib.h>

namespace {

// What every start shares: the mark file the programs write on their
// first paint, and the project the designer opens.
struct StartSetup {
    std::string mark;
    std::string project;
};
StartSetup g_setup;

void RunToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv)
{
    TimeToFirstPaint(state, argv, g_setup.mark);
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

    // The designer's recent files and bar layout stay out of the user's settings.
    ::setenv("XDG_CONFIG_HOME", folder.File("config").c_str(), 1);
    ::setenv("XDG_DATA_HOME", folder.File("data").c_str(), 1);  // recovery copies
    ::setenv("XDG_RUNTIME_DIR", folder.File("runtime").c_str(), 1);
    return RunBenchmarksOnOwnXServer(argc, argv);
}
