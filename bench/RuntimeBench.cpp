// The player's painting and hover handling on Qt's offscreen platform.

#include "tests/runtime/ConsoleFolder.h"
#include "runtime/ConsoleApp.h"
#include "runtime/ConsoleView.h"
#include "runtime/MainFrame.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtPlatform.h"
#include "platform/audio/WavePlayer.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace runtime;

// The console loads without a message: one would mean a broken run.
class CRefusedBoxes : public CMessageBox {
public:
    MessageAnswer Show(const std::string& text, const std::string&, MessageButtons) override
    {
        throw std::runtime_error("unexpected message: " + text);
    }
};

// A 1024x768 frame with a background bitmap and, when busy, 50 images (half
// of them transparent) and 50 texts; links added as asked.
struct PlayerSetup {
    CConsoleFolder folder;
    CRefusedBoxes boxes;
    CConsoleApp app{boxes, CWavePlayer::Instance()};
    std::unique_ptr<CMainFrame> window;

    PlayerSetup(bool busy, int links)
    {
        CConsoleFrame& frame = folder.AddFrame(2, 1024, 768);
        frame.Background().SetImage(folder.Bitmap("background.bmp", 1024, 768, 180, 180));
        const std::string picture = folder.Bitmap("picture.bmp", 96, 64, 249, 255);
        for (int i = 0; busy && i < 50; ++i) {
            folder.AddText(frame, {(i % 10) * 100, (i / 10) * 150 + 100}, "Install now", RGB(255, 255, 255), 0);
            folder.AddImage(frame, {(i % 10) * 100, (i / 10) * 150}, picture);
        }
        for (int i = 0; i < links; ++i)
            folder.AddLink(frame, {(i % 40) * 25, (i / 40) * 30, (i % 40) * 25 + 20, (i / 40) * 30 + 20});
        folder.Build();
        app.Load("", "/");
        window = std::make_unique<CMainFrame>(app);
        window->SetFrame(app.GetFirstFrame());
    }
};

void Paint(benchmark::State& state, bool busy, int links)
{
    PlayerSetup setup(busy, links);
    for (auto _ : state)
        benchmark::DoNotOptimize(setup.window->View()->Render());
}

void BM_PaintBackgroundOnly(benchmark::State& state) { Paint(state, false, 0); }
void BM_PaintBusyFrame(benchmark::State& state) { Paint(state, true, 0); }
void BM_PaintThousandObjects(benchmark::State& state) { Paint(state, true, 900); }
BENCHMARK(BM_PaintBackgroundOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintBusyFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintThousandObjects)->Unit(benchmark::kMicrosecond);

// A pointer move that changes no highlight, over a frame of 1,000 objects.
void BM_HoverWithoutChange(benchmark::State& state)
{
    PlayerSetup setup(true, 900);
    CConsoleView& view = *setup.window->View();
    int x = 0;
    for (auto _ : state) {
        view.HoverAt({1010 + (x++ & 7), 760});  // beside every link
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_HoverWithoutChange)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    CQtPlatform::Install();
    ::benchmark::Initialize(&argc, argv);
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
