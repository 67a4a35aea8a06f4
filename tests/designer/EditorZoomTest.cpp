// The editor's zoom and scrolling through the View commands and their
// keys, the wheel and the window: what shows, where the mouse lands, the
// caption and the status bar, and the frame's size kept or changed.

#include "tests/designer/EditorFixture.h"

#include "model/ImageObject.h"
#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/CommandIds.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

class ZoomedEditorTest : public EditorTest {
protected:
    // Looked up on every call from the frame that is open, so no window pointer is held between
    // calls.
    CFrameEditWindow& EditWindow() { return *CDesignerFrame::Of(Frame()).Window(); }
    QString Caption() { return EditWindow().windowTitle(); }
    // The label is found by its object name, which has to stay "zoom" for these tests.
    QString ZoomPane() { return Window().statusBar()->findChild<QLabel*>(QStringLiteral("zoom"))->text(); }
    void Command(int id) { Window().Dispatcher().Dispatch(id); Settle(); }
    void Wheel(QPoint at, int delta, Qt::KeyboardModifiers m)
    {
        // Qt wants the position both in the view and on the screen. The turn is given as an angle,
        // where 120 is one notch of a usual wheel, and positive is away from the user; the pixel
        // distance stays empty.
        QWheelEvent wheel(QPointF(at), QPointF(m_view->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          m, Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_view, &wheel);
        Settle();
    }
};

TEST_F(ZoomedEditorTest, TheKeysStepTheZoomWhichTheCaptionAndStatusBarShow)
{
    StartWith(TwoLinks);
    EXPECT_EQ(Caption(), "Frame 1:Edit");
    // The steps build on each other, each starting from the zoom the last one left: 100, 200, 300,
    // 400, 300, 100, 67. Plus is also tried with Shift, which many keyboards need to type it.
    struct Step { Qt::Key key; Qt::KeyboardModifiers modifiers; int percent; };
    for (const Step s : {Step{Qt::Key_2, Qt::ControlModifier, 200}, Step{Qt::Key_Equal, Qt::ControlModifier, 300},
                         Step{Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 400},
                         Step{Qt::Key_Minus, Qt::ControlModifier, 300}, Step{Qt::Key_1, Qt::ControlModifier, 100},
                         Step{Qt::Key_Minus, Qt::ControlModifier, 67}}) {
        Key(s.key, s.modifiers);
        EXPECT_EQ(m_view->Zoom().Percent(), s.percent);
        EXPECT_EQ(ZoomPane(), QStringLiteral("%1 %").arg(s.percent));
        // The percentage is in the caption only away from 100 %, while the status bar's pane shows
        // it at any zoom.
        EXPECT_EQ(Caption(), s.percent == 100 ? QStringLiteral("Frame 1:Edit")
                                              : QStringLiteral("Frame 1:Edit (%1 %)").arg(s.percent));
        EXPECT_EQ(m_view->size(), CZoom::Percent(s.percent).ToScreen(QSize(300, 200)));
    }
    EXPECT_EQ(Frame().m_nWidth, 300) << "zooming never resizes the frame";
    EXPECT_EQ(Frame().m_nHeight, 200);
    EXPECT_EQ(App().ChangeCount(), 0) << "nor changes the project";
}

TEST_F(ZoomedEditorTest, AtTwiceTheSizeAPictureShowsEachPixelAsASquareAndClicksLandInFramePixels)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddImage(f, {30, 40}, p.Bitmap("red.bmp", 20, 20, 249));
        p.AddLink(f, {100, 100, 160, 150}, kQuit);
    });
    Command(cmd::kZoom200);
    const QImage shown = m_view->Render();
    // Taken from the middle of the picture, which covers (60, 80) up to, but not including, (100,
    // 120) on the screen. Each other pixel is compared with this one.
    const QRgb red = shown.pixel(80, 100);
    // 20 x 20 frame pixels are 40 x 40 screen pixels, with no blending
    // at the picture's edges.
    for (int y = 82; y < 120; ++y) {
        for (int x = 62; x < 100; ++x) {
            ASSERT_EQ(shown.pixel(x, y), red) << x << "," << y;
        }
    }
    // The first column to the right of the picture and the first row below it: a picture drawn one
    // pixel too large would show here.
    EXPECT_NE(shown.pixel(100, 100), red);
    EXPECT_NE(shown.pixel(80, 120), red);
    // A click at screen (260, 260) is frame (130, 130): in the link.
    Press({260, 260});
    Release({260, 260});
    Settle();
    EXPECT_EQ(m_view->Current(), Objects()[1]);
    // The panes give the link's edges in frame pixels, not the magnified ones.
    EXPECT_EQ(Window().PositionTexts(), (QStringList{"Left: 100", "Top: 100", "Right: 160", "Bot.: 150"}));
}

TEST_F(ZoomedEditorTest, CtrlWheelZoomsAroundThePointer)
{
    StartWith(TwoLinks);
    // Large enough to scroll once magnified.
    m_view->ResizeFrame(900, 700);
    Settle();
    CEditorScrollArea& area = EditWindow().ScrollArea();
    // Where the pointer rests, in the coordinates of the scroll area. It stays fixed while the
    // view below it grows and scrolls. At 100 % the view's (400, 300) is also the frame's.
    const QPoint onArea = m_view->mapTo(area.viewport(), QPoint(400, 300));
    for (int percent : {150, 200}) {
        // Mapped back into the view each time, because the last step has moved the view under the
        // resting pointer.
        Wheel(m_view->mapFrom(area.viewport(), onArea), 120, Qt::ControlModifier);
        EXPECT_EQ(m_view->Zoom().Percent(), percent);
        // The frame point under the pointer is still under it.
        EXPECT_EQ(m_view->Zoom().ToFrame(m_view->mapFrom(area.viewport(), onArea)), (POINT{400, 300})) << percent;
    }
    Wheel(m_view->mapFrom(area.viewport(), onArea), -120, Qt::ControlModifier);
    // One notch the other way goes back a single step, from 200 to 150.
    EXPECT_EQ(m_view->Zoom().Percent(), 150);
    Wheel(m_view->mapFrom(area.viewport(), onArea), -120, Qt::NoModifier);
    EXPECT_EQ(m_view->Zoom().Percent(), 150) << "the plain wheel scrolls";
    EXPECT_EQ(Frame().m_nWidth, 900);
    EXPECT_EQ(Frame().m_nHeight, 700);
}

TEST_F(ZoomedEditorTest, ALargeFrameScrollsInAWindowTheWorkspaceHoldsAndFitShowsItWhole)
{
    // Added before StartWith, so that the large frame is part of the project when the designer
    // opens it.
    m_project.AddFrame("Frame 2", 3, "Big", 2000, 1600);
    StartWith();
    const auto& frames = Window().Tree().Frames();
    CConsoleFrame& big = **std::find_if(frames.begin(), frames.end(), [](auto* f) { return f->m_strTitle == "Big"; });
    CDesignerFrame::Of(big).Show();
    Settle();
    CFrameEditWindow& window = *CDesignerFrame::Of(big).Window();
    CFrameEditView& view = *CDesignerFrame::Of(big).View();
    // The part of the workspace where windows can be seen. The editor's window must fit in it even
    // though its frame does not.
    const QRect room = Window().Workspace().viewport()->rect();
    EXPECT_TRUE(room.contains(window.geometry())) << "its caption and close button in reach";
    // The view keeps the frame's full size and the window shows a part of it, hence both scroll
    // bars.
    EXPECT_EQ(view.size(), QSize(2000, 1600));
    EXPECT_TRUE(window.ScrollArea().horizontalScrollBar()->isVisible());
    EXPECT_TRUE(window.ScrollArea().verticalScrollBar()->isVisible());
    // Shift+wheel scrolls across, the wheel down.
    QWheelEvent across(QPointF(10, 10), QPointF(view.mapToGlobal(QPoint(10, 10))), QPoint(), QPoint(0, -120),
                       Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    // Sent to the scroll area's viewport with a turn that is purely vertical, so only Shift can
    // make it go across.
    QApplication::sendEvent(window.ScrollArea().viewport(), &across);
    EXPECT_GT(window.ScrollArea().horizontalScrollBar()->value(), 0);
    EXPECT_EQ(window.ScrollArea().verticalScrollBar()->value(), 0);
    view.setFocus();
    Settle();
    Key(Qt::Key_0, Qt::ControlModifier);
    // At 50 % the frame would still be 1000 x 800.
    EXPECT_LE(view.Zoom().Percent(), 50);
    EXPECT_TRUE(room.contains(window.geometry()));
    // The view's rectangle is brought into the viewport's coordinates first, as contains()
    // compares plain numbers.
    EXPECT_TRUE(window.ScrollArea().viewport()->rect().contains(
        QRect(view.mapTo(window.ScrollArea().viewport(), QPoint(0, 0)), view.size())))
        << "the whole frame shows";
    // Fitting changes the zoom only. A window made smaller to fit must not make the frame smaller.
    EXPECT_EQ(big.m_nWidth, 2000);
    EXPECT_EQ(big.m_nHeight, 1600);
    EXPECT_EQ(App().ChangeCount(), 0);
}

TEST_F(ZoomedEditorTest, AnObjectSelectedFromElsewhereIsScrolledIntoSight)
{
    // Close to the bottom right corner of the 300 x 200 frame: at 400 % it shows at (1000,
    // 640)-(1160, 760), far from the top left.
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {250, 160, 290, 190}, kQuit); });
    Command(cmd::kZoom200);
    for (int i = 0; i < 2; ++i)
        Key(Qt::Key_Equal, Qt::ControlModifier);  // 400 %: 1200 x 800, more than the workspace
    ASSERT_EQ(m_view->Zoom().Percent(), 400);
    CEditorScrollArea& area = EditWindow().ScrollArea();
    // Back to the top left, so that the link starts out of sight.
    area.horizontalScrollBar()->setValue(0);
    area.verticalScrollBar()->setValue(0);
    // The part of the view now showing, in the view's own pixels: the viewport's corner mapped
    // into the view, with the viewport's size.
    const QRect seen(m_view->mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
    const QRect link = m_view->Zoom().ToScreen(*Objects()[0]->GetRect());
    ASSERT_FALSE(seen.contains(link)) << "out of sight to begin with";
    // Selects through the view itself, with no mouse press that would need the link to be in
    // sight.
    m_view->SelectOnly(*Objects()[0]);
    Settle();
    const QRect now(m_view->mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
    EXPECT_TRUE(now.contains(link));
    EXPECT_EQ(m_view->Current(), Objects()[0]);
}

TEST_F(ZoomedEditorTest, ResizingTheWindowAtAZoomResizesTheFrameByTheSizeOverTheZoom)
{
    StartWith();
    Command(cmd::kZoom200);
    ASSERT_EQ(m_view->size(), QSize(600, 400));
    // The window grows by 40 x 20 screen pixels, which at 200 % is 20 x 10 of the frame: 300 x 200
    // becomes 320 x 210.
    EditWindow().resize(EditWindow().size() + QSize(40, 20));
    Settle();
    EXPECT_EQ(Frame().m_nWidth, 320);
    EXPECT_EQ(Frame().m_nHeight, 210);
    EXPECT_EQ(m_view->size(), QSize(640, 420));
    EXPECT_EQ(App().ChangeCount(), 1);
    // Going back to 100 % resizes the window as well, but that must not be taken for the user
    // resizing the frame.
    Command(cmd::kActualSize);
    EXPECT_EQ(m_view->size(), QSize(320, 210));
    EXPECT_EQ(Frame().m_nWidth, 320);
}

}  // namespace
