// An autosave against a save of the same project (20 frames of 500
// objects), in one process on Qt's offscreen platform: a save holds the
// event loop for all of its time, an autosave only while it takes the
// project's bytes; the disk is written on a thread of its own. Also a save
// per object of projects of 10,000 and of 1,000,000 objects.

#include "bench/BenchConsole.h"
#include "bench/BenchDesigner.h"
#include "bench/BenchFolder.h"
#include "platform/gui/QtPlatform.h"
#include "platform/audio/WavePlayer.h"
#include "bench/ScaleCost.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProjectFiles.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int kFrames = 20;
constexpr int kObjectsPerFrame = 500;


// The designer with the project open.
struct Designer : CBenchDesigner {
    Designer() : CBenchDesigner("omdev-autosave-bench", kFrames, kObjectsPerFrame, QSize(1000, 800)) {}
};

std::unique_ptr<Designer> g_pDesigner;

Designer& TheDesigner()
{
    if (!g_pDesigner)
        g_pDesigner = std::make_unique<Designer>();
    return *g_pDesigner;
}

// Ctrl+S on a changed project: the whole save, on the interface thread.
void BM_SaveProject(benchmark::State& state)
{
    Designer& d = TheDesigner();
    for (auto _ : state) {
        state.PauseTiming();
        d.app.UpdateChangeCount(true);
        state.ResumeTiming();
        d.window.Files().DoSave();
    }
    d.window.Autosave().Wait();
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kMicrosecond);

// Ctrl+S per object of a project of 10,000 and of 1,000,000 objects in
// frames of 100; the designer's own project is open again afterwards.
const bool g_scaleRegistered = [] {
    RegisterScale("BM_SaveProjectPerObject", 10000, 1000000, [](benchmark::State& state, std::int64_t objects) {
        CTimePerUnit perUnit(objects);
        Designer& d = TheDesigner();
        const std::string project = d.folder.File("scale-" + std::to_string(objects) + ".omd");
        if (!std::filesystem::exists(project))
            CBenchConsole(d.folder.Path() / "bitmaps", int(objects / 100), 100).WriteProject(project);
        if (!d.window.Files().OpenDocumentFile(project)) {
            state.SkipWithError("the designer could not open the project");
            return;
        }
        CBenchDesigner::Settle();
        for (auto _ : state) {
            d.app.UpdateChangeCount(true);
            const auto started = std::chrono::steady_clock::now();
            d.window.Files().DoSave();
            perUnit.Add(std::chrono::steady_clock::now() - started);
        }
        d.window.Autosave().Wait();
        perUnit.Count(state);
        d.window.Files().OpenDocumentFile(d.folder.File("project.omd"));
        CBenchDesigner::Settle();
    });
    return true;
}();

// The longest the event loop waits between two turns from the moment the
// interval runs out until the copy is on disk.
void BM_AutosaveLongestStall(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Designer& d = TheDesigner();
    designer::CAutosave& autosave = d.window.Autosave();
    for (auto _ : state) {
        d.app.UpdateChangeCount(true);  // a change since the last copy
        Clock::time_point last = Clock::now();
        autosave.RunOut();
        Clock::duration longest = Clock::now() - last;
        last = Clock::now();
        while (autosave.Writing()) {
            QCoreApplication::processEvents();
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, now - last);
            last = now;
        }
        state.SetIterationTime(std::chrono::duration<double>(longest).count());
    }
}
BENCHMARK(BM_AutosaveLongestStall)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    CBenchFolder home("omdev-autosave-home");
    qputenv("XDG_CONFIG_HOME", (home.Path() / "config").c_str());
    qputenv("XDG_DATA_HOME", (home.Path() / "data").c_str());
    {
        QApplication app(argc, argv);
        CQtPlatform::Install();
        ::benchmark::Initialize(&argc, argv);
        ::benchmark::RunSpecifiedBenchmarks();
        ::benchmark::Shutdown();
        g_pDesigner.reset();
    }
    return 0;
}
