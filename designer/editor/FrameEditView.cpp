/*
 * Turns Qt events on a frame's editor widget into work for its parts: the selection, the commands
 * and the tool box, each built on the view itself. Mouse positions arrive in screen pixels and
 * pass through the zoom, so tools get frame pixels beside them. The frame pointer is null between
 * Detach and Bind, and handlers that reach for the frame, its workspace or the application test it
 * first. News for the workspace and the main window is posted, so it is handled from the event
 * loop and not in the middle of the handler that sends it.
 */
#include "designer/editor/FrameEditView.h"

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/EditorPainter.h"
#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/undo/UndoStack.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace designer {

// The last three calls also end Bind, so a view given another frame starts as a new one does.
// Setup that depends on the frame belongs in both places.
CFrameEditView::CFrameEditView(CDesignerFrame& frame)
    : m_pFrame(&frame), m_selection(*this), m_commands(*this), m_tools(*this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setFocusPolicy(Qt::StrongFocus);
    // Moves must arrive with no button down too: mouseMoveEvent passes them to the tool's Hover.
    setMouseTracking(true);
    setAcceptDrops(true);  // picture files, from a file manager
    setMinimumSize(1, 1);
    HoldFrameSize();
    Recount();
    UpdateCursor();
}

// The body runs before the members are destroyed, so the tool box can still hand out its edit and
// the frame can still take the words.
CFrameEditView::~CFrameEditView()
{
    // Words typed into a box whose editor goes are kept, never lost; a
    // frame that is going takes nothing more.
    if (CInPlaceEdit* edit = Edit(); edit && m_pFrame && !m_pFrame->m_bClosing)
        edit->Commit();
    // Null after Detach: a view already let go of tells nobody that it closes.
    if (m_pFrame)
        m_pFrame->ViewClosed();
}

void CFrameEditView::Detach()
{
    // Runs while the pointer still leads to the old frame. The cursor comes after the pointer is
    // cleared, so ShowCursor settles on the plain arrow.
    Forget();
    m_pFrame = nullptr;
    UpdateCursor();
    update();
}

void CFrameEditView::Bind(CDesignerFrame& frame)
{
    // Done here too, so a view can pass straight from one frame to another without a Detach
    // between.
    Forget();
    m_pFrame = &frame;
    // A window given to another frame shows it at actual size.
    m_zoom = CZoom();
    // Needs the new frame and the reset zoom already in place, as the widget's size is worked out
    // from both.
    HoldFrameSize();
    Recount();
    UpdateCursor();
    update();
}

void CFrameEditView::Forget()
{
    m_tools.Reset();
    // A drag cut short may have left the mouse grabbed; without the release, mouse events would go
    // on coming here wherever the pointer is.
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_selection.Clear();
    m_hCursor.reset();
}

// Needs a frame: the pointer is not tested here, nor in App or ToolMode, so a caller makes sure
// there is one.
CConsoleFrame& CFrameEditView::Frame() const
{
    return m_pFrame->Frame();
}

CDesignerApp& CFrameEditView::App() const
{
    return m_pFrame->Workspace().App();
}

int CFrameEditView::ToolMode() const
{
    return m_pFrame->Workspace().ToolMode();
}

CEditorTool& CFrameEditView::ActiveTool()
{
    // The mode is read from the workspace at each call, so a tool chosen since the last event
    // takes effect without the view being told.
    return m_tools.Choose(ToolMode());
}

bool CFrameEditView::IsTracking() const
{
    return m_tools.IsTracking();
}

CInPlaceEdit* CFrameEditView::Edit() const
{
    return m_tools.Edit();
}

QSize CFrameEditView::sizeHint() const
{
    return m_pFrame ? m_zoom.ToScreen(QSize(Frame().m_nWidth, Frame().m_nHeight)) : QSize();
}

void CFrameEditView::SelectOnly(CScreenObject& object)
{
    // A text being typed keeps its selection: the request is dropped, not put off.
    if (!m_pFrame || Edit())
        return;
    m_selection.SelectOnly(object);
    // Picked elsewhere (a list of the objects, a check's problem), it is
    // scrolled into sight.
    if (CFrameEditWindow* window = m_pFrame->Window()) {
        const QRect shown = m_zoom.ToScreen(*object.GetRect());
        // ensureVisible takes a centre and margins. Half the size plus 8 brings in the whole
        // object with a border: one 100 pixels wide on the screen asks for 58 on each side of its
        // centre.
        window->ScrollArea().ensureVisible(shown.center().x(), shown.center().y(), shown.width() / 2 + 8,
                                           shown.height() / 2 + 8);
    }
    update();
    ReportPosition();
}

// Needs a frame. A command that fails is destroyed on return and leaves no step in the history;
// one that succeeds passes to the history, and the selection is counted again because the objects
// may have changed.
bool CFrameEditView::ExecuteAndPush(std::unique_ptr<CUndoCommand> command)
{
    if (!command->Execute())
        return false;
    m_pFrame->History().Push(std::move(command));
    Recount();
    return true;
}

void CFrameEditView::EndTextEdit()
{
    if (CInPlaceEdit* edit = Edit())
        edit->Commit();
}

// ---- Painting

void CFrameEditView::paintEvent(QPaintEvent* event)
{
    {
        // The inner block destroys the painter before Painted is called, so the paint is finished
        // by the time it is reported.
        QPainter painter(this);
        if (m_pFrame)
            CEditorPainter(*this).PaintSeen(painter, event->rect(), ActiveTool());
        else  // between two frames (one left, the next not yet shown)
            painter.fillRect(event->rect(), palette().window());
    }
    CEditorPainter::Painted(*this);
}

QImage CFrameEditView::Render()
{
    if (m_pFrame)
        return CEditorPainter(*this).Render(ActiveTool());
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// ---- Window and zoom

void CFrameEditView::HoldFrameSize()
{
    // A frame with no pixels would be saved as one that no program reads
    // back: it has at least one each way.
    CConsoleFrame& frame = Frame();
    // A frame of 0 by 25 becomes 1 by 25, while one with pixels both ways is not touched.
    if (frame.m_nWidth < 1 || frame.m_nHeight < 1)
        frame.SetSize(std::max(frame.m_nWidth, 1), std::max(frame.m_nHeight, 1));
    resize(sizeHint());
}

void CFrameEditView::ResizeFrame(int width, int height, bool fitWindow)
{
    if (!m_pFrame)
        return;
    width = std::max(width, 1);
    height = std::max(height, 1);
    CConsoleFrame& frame = Frame();
    // Worked out before SetSize overwrites the old size, and after the limits above: asking for
    // width 0 on a frame 1 wide is no change.
    const bool changed = frame.m_nWidth != width || frame.m_nHeight != height;
    frame.SetSize(width, height);
    resize(sizeHint());
    if (CFrameEditWindow* window = m_pFrame->Window(); window && fitWindow)
        window->FitToFrame();
    // Only a resize the user sees is a change of the project (not the
    // window being laid out before it shows).
    if (changed && isVisible())
        App().UpdateChangeCount(true);
}

void CFrameEditView::SetZoom(CZoom zoom, std::optional<QPoint> anchor)
{
    // A drag keeps the zoom it began at; otherwise the same screen position would mean another
    // frame point halfway through.
    if (!m_pFrame || zoom == m_zoom || IsTracking())
        return;
    // The words are committed while the zoom they were typed at still holds.
    EndTextEdit();
    CFrameEditWindow* window = m_pFrame->Window();
    // Zoom, view size and window size change as one step, handed to KeepInPlace whole so that the
    // anchor is held across all of it.
    const auto apply = [&] {
        m_zoom = zoom;
        resize(sizeHint());
        if (window)
            window->FitToFrame();
    };
    if (window)
        window->ScrollArea().KeepInPlace(anchor, apply);
    else
        apply();
    m_pFrame->UpdateTitle();
    ReportZoom();
    update();
}

void CFrameEditView::ReportZoom()
{
    // The event queue owns a posted event and deletes it after delivery, so nothing here frees it.
    if (QWidget* main = window())
        QCoreApplication::postEvent(main, new CDesignerEvent(kShowZoomEvent, m_zoom.Percent()));
}

void CFrameEditView::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms around the pointer; the plain wheel scrolls.
    if (!m_pFrame || !(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        // An ignored event goes on to the parent, which is how the plain wheel reaches the scroll
        // area.
        event->ignore();
        return;
    }
    event->accept();
    // Just the sign of the turn counts: one event is one zoom step, however far the wheel went.
    SetZoom(event->angleDelta().y() > 0 ? m_zoom.In() : m_zoom.Out(), event->position().toPoint());
}

void CFrameEditView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_pFrame)
        return;
    // The frame is named by its serial, not by a pointer, because it may be removed before the
    // event is handled.
    QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                new CDesignerEvent(kActivateFrameEvent, std::int64_t(m_pFrame->Serial())));
    ReportZoom();
    update();
}

void CFrameEditView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A dialog or another window took the mouse along with the focus.
    if (event->reason() != Qt::PopupFocusReason && IsTracking())
        EndTracking();
}

void CFrameEditView::EndTracking()
{
    m_tools.EndTracking();
    releaseMouse();
    update();
}

void CFrameEditView::UpdateCursor()
{
    ShowCursor(m_hCursor);
}

void CFrameEditView::ShowCursor(std::optional<QCursor> cursor)
{
    // UpdateCursor passes in a copy of the kept cursor, so this puts the same value back and a
    // tool's cursor outlasts that call.
    m_hCursor = std::move(cursor);
    setCursor(m_hCursor ? *m_hCursor : (m_pFrame ? App().GetToolCursor() : QCursor(Qt::ArrowCursor)));
}

void CFrameEditView::SetSizingCursor(Qt::CursorShape shape)
{
    setCursor(QCursor(shape));
    // The shape is shown but not kept, so the next UpdateCursor goes back to the tool's own
    // cursor.
    m_hCursor.reset();
}

// ---- Mouse

ToolEvent CFrameEditView::MakeToolEvent(const QMouseEvent& event) const
{
    // The fraction is cut, not rounded: a pointer at 10.7 lies in pixel 10, and rounding would
    // name its neighbour.
    const QPoint screen(int(event.position().x()), int(event.position().y()));
    return {m_zoom.ToFrame(screen), screen, event.modifiers(), event.buttons()};
}

void CFrameEditView::mousePressEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    if (!hasFocus()) {
        QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                    new CDesignerEvent(kActivateFrameEvent, std::int64_t(m_pFrame->Serial())));
        if (CFrameEditWindow* w = m_pFrame->Window())
            w->raise();
        // Taking the focus ends a text being typed here.
        setFocus(Qt::MouseFocusReason);
        update();
    }
    m_tools.Press(ToolMode()).Press(MakeToolEvent(*event));
}

void CFrameEditView::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_pFrame)
        return;
    if (IsTracking() && !(event->buttons() & Qt::LeftButton)) {
        EndTracking();  // the release went elsewhere
        return;
    }
    const ToolEvent moved = MakeToolEvent(*event);
    // A drag stays with the tool that began it, even if another has been chosen since; a plain
    // hover goes to the one chosen now.
    if (CEditorTool* tracking = m_tools.Tracking())
        tracking->Move(moved);
    else
        ActiveTool().Hover(moved);
}

void CFrameEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Nothing tracks if EndTracking came first, and the release then reaches no tool.
    if (CEditorTool* tracking = m_tools.Tracking())
        tracking->Release(MakeToolEvent(*event));
    QWidget::mouseReleaseEvent(event);
}

void CFrameEditView::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt sends the moves and the drop just to a widget that accepted the enter, so refusing here
    // keeps the whole drag out.
    if (m_pFrame && !IsTracking() && !IsEditingText() && !CFrameEditCommands::DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_pFrame && !CFrameEditCommands::DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = CFrameEditCommands::DroppedFiles(event->mimeData());
    if (!m_pFrame || files.empty())
        return;
    event->acceptProposedAction();
    DropPictures(files, m_zoom.ToFrame(event->position().toPoint()));
}

void CFrameEditView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // The press before it was the tool's; a double click ends any drag.
    if (IsTracking())
        EndTracking();
    m_commands.RunPropertiesAt(MakeToolEvent(*event).point);
}

// ---- Keys

void CFrameEditView::keyPressEvent(QKeyEvent* event)
{
    if (!m_pFrame)
        return;
    // While the mouse tracks, keys wait: they would change what is moving.
    if (IsTracking())
        return;
    // Commands get the key first, then the active tool; a key neither wants goes to QWidget, which
    // leaves it for the parent.
    if (!m_commands.HandleKey(*event) && !ActiveTool().Key(*event))
        QWidget::keyPressEvent(event);
}

// ---- Commands

void CFrameEditView::contextMenuEvent(QContextMenuEvent* event)
{
    if (m_pFrame)
        m_commands.ShowContextMenu(event->globalPos());
}

bool CFrameEditView::event(QEvent* event)
{
    // Only the designer's own events are CDesignerEvents.
    if (m_commands.HandleEvent(*event))
        return true;
    // Whatever the commands did not take is sorted by QWidget into the handlers above.
    return QWidget::event(event);
}

}  // namespace designer
