// Start-up of the player to its first painted frame, against a minimal Qt
// program opening an empty window of the same size: whole processes on an
// X server of their own (Xvfb). Also the player's start-up per object of
// consoles of 10,000 and of 1,000,000 objects.

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "bench/FirstPaintRun.h"
#include "bench/ScaleCost.h"

#include <filesystem>
#include <map>

namespace {

// The mark file the programs write at their first paint, in a private
// folder of the run's own under $TMPDIR.
const std::string& Mark()
{
    static const CBenchFolder folder("ombrix-bench");
    static const std::string mark = folder.File("first-paint");
    return mark;
}

void RunToFirstPaint(benchmark::State& state, const std::vector<std::string>& argv)
{
    TimeToFirstPaint(state, argv, Mark());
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

// A console folder of objects in frames of 100, built once for each size.
const std::filesystem::path& ConsoleFolder(std::int64_t objects)
{
    static const CBenchFolder folder("ombrix-bench-scale");
    static std::map<std::int64_t, std::filesystem::path> built;
    auto [at, added] = built.try_emplace(objects, folder.Path() / std::to_string(objects));
    if (added) {
        std::filesystem::create_directories(at->second);
        CBenchConsole console(folder.Path() / "bitmaps", int(objects / 100), 100);
        console.BuildFolder(at->second);
    }
    return at->second;
}

// The player's start-up to its first paint per object of its console.
const bool g_scaleRegistered = [] {
    RegisterScale("BM_StartPlayerPerObject", 10000, 1000000, [](benchmark::State& state, std::int64_t objects) {
        const auto previous = std::filesystem::current_path();
        std::filesystem::current_path(ConsoleFolder(objects));
        CTimePerUnit perObject(objects);
        TimeToFirstPaint(state, {PLAYER_FIRST_PAINT_PATH}, Mark(), &perObject);
        std::filesystem::current_path(previous);
        perObject.Count(state);
    });
    return true;
}();

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnOwnXServer(argc, argv);
}
