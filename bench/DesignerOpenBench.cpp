// Opening a project of 20 frames of 500 objects in the designer (the
// previous one's frames deleted), until its first frame's editor has
// painted and the events the open posted have run, against the player's
// loading of the same console built into a console folder and its ending:
// in one process on Qt's offscreen platform. Also the open per object of
// projects of 10,000 and of 1,000,000 objects.

#include "bench/BenchConsole.h"
#include "bench/BenchFolder.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtPlatform.h"
#include "platform/audio/WavePlayer.h"
#include "bench/ScaleCost.h"
#include "designer/editor/FrameEditView.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProjectFiles.h"
#include "runtime/ConsoleApp.h"

#include <QApplication>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 20;
constexpr int kObjectsPerFrame = 500;

// Answers No to the question whether to save a changed project (none
// should come, since nothing changes) and counts every other box, which
// means the run went wrong.
class CAnswerNoBoxes : public CMessageBox {
public:
    MessageAnswer Show(const std::string& text, const std::string&, MessageButtons buttons) override
    {
        if (buttons == MessageButtons::YesNoCancel)
            return MessageAnswer::No;
        m_strUnexpected = text;
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
    }
    // The text of the last box that should not have come, empty for none.
    std::string m_strUnexpected;
};

CAnswerNoBoxes* g_pBoxes = nullptr;

// The console both sides open: the project file and the console folder.
struct OpenSetup {
    CBenchFolder folder{"omdev-open-bench"};
    std::string project;
    std::filesystem::path consoleFolder;
    int objects = 0;

    OpenSetup()
    {
        std::filesystem::create_directory(folder.Path() / "bitmaps");
        consoleFolder = folder.Path() / "console";
        std::filesystem::create_directory(consoleFolder);
        project = folder.File("project.omd");
        CBenchConsole console(folder.Path() / "bitmaps", kFrames, kObjectsPerFrame);
        objects = console.ObjectCount();
        console.WriteProject(project);
        console.BuildFolder(consoleFolder);
    }
};

// The designer as it starts, made once: its application and its main
// window, shown maximised, with the first project already open.
struct Designer {
    CQtFileDialogs dialogs;  // none is shown
    designer::CDesignerApp app{*g_pBoxes, dialogs, CWavePlayer::Instance()};
    designer::CMainFrame window{app};
    const CConsoleFrame* lastPainted = nullptr;

    Designer()
    {
        designer::CFrameEditView::SetPaintObserver([this](designer::CFrameEditView& view) { lastPainted = &view.Frame(); });
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        Settle();
    }
    ~Designer() { designer::CFrameEditView::SetPaintObserver({}); }

    // Runs what has been posted and what that posts in turn.
    static void Settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
};

OpenSetup* g_pSetup = nullptr;
std::unique_ptr<Designer> g_pDesigner;

Designer& TheDesigner()
{
    if (!g_pDesigner)
        g_pDesigner = std::make_unique<Designer>();
    return *g_pDesigner;
}

// Opens project and waits as the user does: until the first frame's editor
// has painted, and what the open left posted has run. The old project's
// frames go within the open that replaces them: nothing of one open is left
// to a later one or to the untimed checks. Gives the frames opened, none
// when the open failed or the first frame did not paint.
std::size_t OpenUntilPainted(Designer& d, const std::string& project)
{
    d.lastPainted = nullptr;
    if (!d.window.Files().OpenDocumentFile(project))
        return 0;
    const std::vector<CConsoleFrame*> frames = d.window.Tree().Frames();
    const CConsoleFrame* first = frames.empty() ? nullptr : frames.front();
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (first && d.lastPainted != first && Clock::now() < deadline)
        QCoreApplication::processEvents();
    Designer::Settle();
    return first && d.lastPainted == first ? frames.size() : 0;
}

void BM_OpenProjectInDesigner(benchmark::State& state)
{
    Designer& d = TheDesigner();
    for (auto _ : state) {
        const std::size_t frames = OpenUntilPainted(d, g_pSetup->project);
        state.PauseTiming();
        if (frames != std::size_t(kFrames)) {
            state.SkipWithError("the designer could not open the project, or its first frame did not paint");
            return;
        }
        if (!g_pBoxes->m_strUnexpected.empty()) {
            state.SkipWithError(("unexpected message: " + g_pBoxes->m_strUnexpected).c_str());
            return;
        }
        state.ResumeTiming();
    }
    state.counters["objects"] = g_pSetup->objects;
}
BENCHMARK(BM_OpenProjectInDesigner)->Unit(benchmark::kMillisecond);

// The player's whole start-up load (archive, then data file) in the
// console's folder, and its ending: an open in the designer gives back the
// project it replaces, so the reference gives back its console too.
void BM_LoadConsoleInPlayer(benchmark::State& state)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(g_pSetup->consoleFolder);
    for (auto _ : state) {
        auto player = std::make_unique<runtime::CConsoleApp>(*g_pBoxes, CWavePlayer::Instance());
        const bool loaded = player->Load("", "/");
        player.reset();
        state.PauseTiming();
        if (!loaded || !g_pBoxes->m_strUnexpected.empty()) {
            state.SkipWithError(("the player could not load the console: " + g_pBoxes->m_strUnexpected).c_str());
            break;
        }
        state.ResumeTiming();
    }
    std::filesystem::current_path(previous);
    state.counters["objects"] = g_pSetup->objects;
}
BENCHMARK(BM_LoadConsoleInPlayer)->Unit(benchmark::kMillisecond);

// A project of objects in frames of 100, written once for each size.
const std::string& ScaleProject(std::int64_t objects)
{
    static std::map<std::int64_t, std::string> written;
    auto [at, added] = written.try_emplace(objects, g_pSetup->folder.File("scale-" + std::to_string(objects) + ".omd"));
    if (added)
        CBenchConsole(g_pSetup->folder.Path() / "bitmaps", int(objects / 100), 100).WriteProject(at->second);
    return at->second;
}

// The open to the first paint per object, at 10,000 and 1,000,000 objects,
// each open replacing a project of the same size (the first one, untimed,
// replaces whatever was open).
const bool g_scaleRegistered = [] {
    RegisterScale("BM_OpenProjectInDesignerPerObject", 10000, 1000000, [](benchmark::State& state, std::int64_t objects) {
        CTimePerUnit perUnit(objects);
        Designer& d = TheDesigner();
        const std::string& project = ScaleProject(objects);
        const auto opened = [&] {
            if (OpenUntilPainted(d, project) == std::size_t(objects / 100) && g_pBoxes->m_strUnexpected.empty())
                return true;
            state.SkipWithError("the designer could not open the project, or its first frame did not paint");
            return false;
        };
        if (!opened())
            return;
        for (auto _ : state) {
            const auto started = Clock::now();
            if (!opened())
                return;
            perUnit.Add(Clock::now() - started);
        }
        perUnit.Count(state);
    });
    return true;
}();

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    OpenSetup setup;
    g_pSetup = &setup;
    // The designer's recent files and bar layout stay out of the user's settings.
    std::filesystem::create_directory(setup.folder.Path() / "config");
    qputenv("XDG_CONFIG_HOME", setup.folder.File("config").c_str());
    qputenv("XDG_DATA_HOME", setup.folder.File("data").c_str());  // recovery copies
    {
        QApplication app(argc, argv);
        CQtPlatform::Install();
        CAnswerNoBoxes boxes;
        g_pBoxes = &boxes;
        ::benchmark::Initialize(&argc, argv);
        ::benchmark::RunSpecifiedBenchmarks();
        ::benchmark::Shutdown();
        g_pDesigner.reset();
    }
    return 0;
}
