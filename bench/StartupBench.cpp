// Start-up of the player to its first painted frame, against a minimal Qt
// program opening an empty window of the same size: whole processes on an
// X server of their own (Xvfb).

#include "BenchFolder.h"
#include "FirstPaintRun.h"

#include <filesystem>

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

}  // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksOnOwnXServer(argc, argv);
}
