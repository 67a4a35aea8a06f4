// The frame editor's hot paths against a full paint of the same frame, in
// one process on Qt's offscreen platform: a mouse move while 100 selected
// objects are dragged on a 1,000-object frame (the move handled and the
// drag frame painted), one object dragged among them meeting smart guides,
// the paint at 200 % and at 25 %, and the undo and the redo of a move of
// all 1,000. Also a repaint per text of frames of 1,000 and of 50,000 texts.
// On a 10,000-object frame: filling the Objects window against opening the
// project, and one object selected in that window (and the editor's
// repaint that follows) against a full paint of the frame.

#include "bench/BenchConsole.h"
#include "bench/BenchDesigner.h"
#include "bench/BenchFolder.h"
#include "model/ArchiveResolver.h"
#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "model/FramePainter.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtPlatform.h"
#include "model/ResourceCatalog.h"
#include "bench/ScaleCost.h"
#include "model/ScreenObject.h"
#include "model/TextObject.h"
#include "platform/audio/WavePlayer.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/panels/ObjectsPanel.h"
#include "designer/editor/Zoom.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/undo/UndoStack.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int kObjects = 1000;
constexpr int kSelected = 100;
constexpr int kManyObjects = 10000;


// The designer with a project of one 1,000-object frame open in its editor.
struct Editor : CBenchDesigner {
    designer::CFrameEditView* view = nullptr;

    Editor()
        : CBenchDesigner("omdev-editor-bench", 1, kObjects, QSize(1400, 1000)),
          view(designer::CDesignerFrame::Of(*window.Tree().Frames().at(0)).View())
    {
    }
    CConsoleFrame& Frame() { return view->Frame(); }
};

std::unique_ptr<Editor> g_pEditor;

Editor& TheEditor()
{
    if (!g_pEditor)
        g_pEditor = std::make_unique<Editor>();
    return *g_pEditor;
}

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

void BM_PaintThousandObjectFrame(benchmark::State& state)
{
    Editor& e = TheEditor();
    for (auto _ : state) {
        e.view->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PaintThousandObjectFrame)->Unit(benchmark::kMicrosecond);

// The same paint at another zoom: the part of the frame the window shows,
// magnified (the editor's size the frame's twice) or reduced (a quarter).
void PaintAtZoom(benchmark::State& state, int percent)
{
    Editor& e = TheEditor();
    e.view->SetZoom(designer::CZoom::Percent(percent));
    CBenchDesigner::Settle();
    for (auto _ : state) {
        e.view->update();
        QCoreApplication::processEvents();
    }
    e.view->SetZoom(designer::CZoom());
    CBenchDesigner::Settle();
}

void BM_PaintThousandObjectFrameAt200(benchmark::State& state)
{
    PaintAtZoom(state, 200);
}
BENCHMARK(BM_PaintThousandObjectFrameAt200)->Unit(benchmark::kMicrosecond);

void BM_PaintThousandObjectFrameAt25(benchmark::State& state)
{
    PaintAtZoom(state, 25);
}
BENCHMARK(BM_PaintThousandObjectFrameAt25)->Unit(benchmark::kMicrosecond);

void BM_DragHundredSelected(benchmark::State& state)
{
    Editor& e = TheEditor();
    // 100 objects selected, the topmost one under the press.
    e.view->SelectAll(false);
    int selected = 0;
    CScreenObject* grabbed = nullptr;
    for (CScreenObject* o : e.Frame().Objects()) {
        if (selected == kSelected)
            break;
        o->SetHighlighted(true);
        grabbed = grabbed ? grabbed : o;
        ++selected;
    }
    e.view->GetSelection();
    const RECT r = *grabbed->GetRect();
    const QPoint press(r.left + 1, r.top + 1);
    Mouse(e.view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth by 10 pixels, always past the drag threshold.
        const QPoint at = press + QPoint(step % 2 ? 20 : 10, 10);
        ++step;
        Mouse(e.view, QEvent::MouseMove, at, Qt::LeftButton);
        // The repaint the move asked for, as the loop would do it.
        QCoreApplication::processEvents();
    }
    Mouse(e.view, QEvent::MouseButtonRelease, press, Qt::NoButton);
    CBenchDesigner::Settle();
}
BENCHMARK(BM_DragHundredSelected)->Unit(benchmark::kMicrosecond);

// One object dragged among all the others, its edges and centre meeting
// theirs (smart guides) on the way: the move handled and its repaint.
void BM_DragOneWithGuides(benchmark::State& state)
{
    Editor& e = TheEditor();
    CScreenObject* grabbed = *e.Frame().Objects().begin();
    e.view->SelectOnly(*grabbed);
    const RECT r = *grabbed->GetRect();
    const QPoint press(r.left + 1, r.top + 1);
    Mouse(e.view, QEvent::MouseButtonPress, press, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        const QPoint at = press + QPoint(10 + step % 40, 10 + step % 30);
        ++step;
        Mouse(e.view, QEvent::MouseMove, at, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    Mouse(e.view, QEvent::MouseButtonRelease, press, Qt::NoButton);
    CBenchDesigner::Settle();
}
BENCHMARK(BM_DragOneWithGuides)->Unit(benchmark::kMicrosecond);

// A recorded move of every object of the frame.
designer::CUndoStack& MovedAll(Editor& e)
{
    e.view->SelectAll(true);
    e.view->SaveOrigins();
    POINT delta{1, 1};
    e.view->MoveSelection(delta);
    e.view->RecordMove();
    return designer::CDesignerFrame::Of(e.Frame()).History();
}

void BM_UndoMoveOfThousand(benchmark::State& state)
{
    Editor& e = TheEditor();
    designer::CUndoStack& history = MovedAll(e);
    for (auto _ : state) {
        history.Undo();
        state.PauseTiming();
        history.Redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoMoveOfThousand)->Unit(benchmark::kMicrosecond);

void BM_RedoMoveOfThousand(benchmark::State& state)
{
    Editor& e = TheEditor();
    designer::CUndoStack& history = MovedAll(e);
    for (auto _ : state) {
        state.PauseTiming();
        history.Undo();
        state.ResumeTiming();
        history.Redo();
    }
}
BENCHMARK(BM_RedoMoveOfThousand)->Unit(benchmark::kMicrosecond);

// A frame of texts only, each its own, as the editor paints it. The frame
// is small, so that what a paint costs besides its texts (the background
// and the canvas) is a tiny part of either figure.
struct TextFrame {
    static constexpr int kWidth = 160;
    static constexpr int kHeight = 120;

    explicit TextFrame(int texts)
    {
        frame.SetSize(kWidth, kHeight);
        LOGFONT font{};
        font.lfHeight = -16;
        font.lfWeight = 700;
        std::strcpy(font.lfFaceName, "Arial");
        for (int i = 0; i < texts; ++i)
            frame.AppendObject(std::make_unique<CTextObject>("Install " + std::to_string(i),
                                                             POINT{(i * 7) % 120, (i * 11) % 100}, font,
                                                             RGB(255, 255, 255), RGB(255, 255, 0)));
    }
    void Paint()
    {
        QPainter painter(&image);
        CQtDrawingContext dc(painter);
        CFramePainter::Paint(dc, frame, settings, kWidth, kHeight, {false, false, nullptr});
    }

    CResourceCatalog catalog;
    CArchiveResolver resolver{catalog};
    ConsoleSettings settings = ConsoleSettings::NewProject();
    CConsoleFrame frame{resolver};
    QImage image{kWidth, kHeight, QImage::Format_RGB32};
};

void BM_RepaintFrameOf33000Texts(benchmark::State& state)
{
    TextFrame frame(33000);
    frame.Paint();
    for (auto _ : state)
        frame.Paint();
}
BENCHMARK(BM_RepaintFrameOf33000Texts)->Unit(benchmark::kMillisecond);

void BM_Repaint33TimesFrameOf1000Texts(benchmark::State& state)
{
    TextFrame frame(1000);
    frame.Paint();
    for (auto _ : state)
        for (int i = 0; i < 33; ++i)
            frame.Paint();
}
BENCHMARK(BM_Repaint33TimesFrameOf1000Texts)->Unit(benchmark::kMillisecond);

// A repaint per text of one frame of 1,000 and of 50,000 texts.
const bool g_scaleRegistered = [] {
    RegisterScale("BM_RepaintTextsPerText", 1000, 50000, [](benchmark::State& state, std::int64_t texts) {
        CTimePerUnit perUnit(texts);
        TextFrame frame{int(texts)};
        frame.Paint();
        for (auto _ : state) {
            const auto started = std::chrono::steady_clock::now();
            frame.Paint();
            perUnit.Add(std::chrono::steady_clock::now() - started);
        }
        perUnit.Count(state);
    });
    return true;
}();

// The same designer with a project of one 10,000-object frame open: made
// and opened once, after the 1,000-object figures.
struct ManyObjects {
    std::string path;
    designer::CFrameEditView* view = nullptr;
};

ManyObjects& TheManyObjects()
{
    static std::unique_ptr<ManyObjects> made;
    if (!made) {
        Editor& e = TheEditor();
        made = std::make_unique<ManyObjects>();
        std::filesystem::create_directory(e.folder.Path() / "many");
        CBenchConsole console(e.folder.Path() / "many", 1, kManyObjects);
        made->path = e.folder.File("many.omd");
        console.WriteProject(made->path);
        e.window.Files().OpenDocumentFile(made->path);
        CBenchDesigner::Settle();
        made->view = designer::CDesignerFrame::Of(*e.window.Tree().Frames().at(0)).View();
    }
    return *made;
}

void BM_OpenTenThousandObjectProject(benchmark::State& state)
{
    Editor& e = TheEditor();
    const ManyObjects& many = TheManyObjects();
    for (auto _ : state) {
        e.window.Files().OpenDocumentFile(many.path);
        CBenchDesigner::Settle();
    }
    TheManyObjects().view = designer::CDesignerFrame::Of(*e.window.Tree().Frames().at(0)).View();
}
BENCHMARK(BM_OpenTenThousandObjectProject)->Unit(benchmark::kMillisecond);

void BM_FillObjectsPanelOfTenThousand(benchmark::State& state)
{
    Editor& e = TheEditor();
    TheManyObjects();
    designer::CObjectsPanel& panel = e.window.ObjectsPanel();
    for (auto _ : state) {
        // As after any step of the frame's history: every row made again.
        panel.FrameChanged(designer::FrameChange::Done);
        QCoreApplication::processEvents();
    }
    if (panel.List()->count() != kManyObjects)
        state.SkipWithError("the Objects window does not show the frame");
}
BENCHMARK(BM_FillObjectsPanelOfTenThousand)->Unit(benchmark::kMillisecond);

void BM_PaintTenThousandObjectFrame(benchmark::State& state)
{
    designer::CFrameEditView* view = TheManyObjects().view;
    for (auto _ : state) {
        view->update();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PaintTenThousandObjectFrame)->Unit(benchmark::kMillisecond);

void BM_SelectOneInObjectsPanelOfTenThousand(benchmark::State& state)
{
    Editor& e = TheEditor();
    TheManyObjects();
    QListWidget* list = e.window.ObjectsPanel().List();
    CBenchDesigner::Settle();
    int step = 0;
    for (auto _ : state) {
        // Two rows in turn, each selected alone, as clicks in the list do.
        list->setCurrentRow(5000 + step++ % 2, QItemSelectionModel::ClearAndSelect);
        CBenchDesigner::Settle();
    }
}
BENCHMARK(BM_SelectOneInObjectsPanelOfTenThousand)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    CBenchFolder config("omdev-editor-config");
    qputenv("XDG_CONFIG_HOME", config.Path().c_str());
    qputenv("XDG_DATA_HOME", (config.Path() / "data").c_str());  // recovery copies
    {
        QApplication app(argc, argv);
        CQtPlatform::Install();
        ::benchmark::Initialize(&argc, argv);
        ::benchmark::RunSpecifiedBenchmarks();
        ::benchmark::Shutdown();
        g_pEditor.reset();
    }
    return 0;
}
