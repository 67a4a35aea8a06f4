#include "designer/editor/FrameEditView.h"

#include "ConsoleFrame.h"
#include "ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/EditorPainter.h"
#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/editor/tools/ImageTool.h"
#include "designer/editor/tools/LinkTool.h"
#include "designer/editor/tools/PointerTool.h"
#include "designer/editor/tools/TextTool.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/undo/UndoStack.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace designer {

namespace {

std::function<void(CFrameEditView&)>& PaintObserver()
{
    static std::function<void(CFrameEditView&)> observer;
    return observer;
}

// The local files a drag carries.
std::vector<std::string> DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

}  // namespace

CFrameEditView::CFrameEditView(CDesignerFrame& frame) : m_pFrame(&frame), m_selection(*this), m_commands(*this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);  // the paint covers everything
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAcceptDrops(true);  // picture files, from a file manager
    setMinimumSize(1, 1);
    auto text = std::make_unique<CTextTool>(*this);
    m_pTextTool = text.get();
    m_tools[kToolLink] = std::make_unique<CLinkTool>(*this);
    m_tools[kToolPointer] = std::make_unique<CPointerTool>(*this);
    m_tools[kToolText] = std::move(text);
    m_tools[kToolImage] = std::make_unique<CImageTool>(*this);
    HoldFrameSize();
    Recount();
    UpdateCursor();
}

CFrameEditView::~CFrameEditView()
{
    // Words typed into a box whose editor goes are kept, never lost; a
    // frame that is going takes nothing more.
    if (CInPlaceEdit* edit = Edit(); edit && m_pFrame && !m_pFrame->m_bClosing)
        edit->Commit();
    if (m_pFrame)
        m_pFrame->ViewClosed();
}

void CFrameEditView::Detach()
{
    Forget();
    m_pFrame = nullptr;
    UpdateCursor();
    update();
}

void CFrameEditView::Bind(CDesignerFrame& frame)
{
    Forget();
    m_pFrame = &frame;
    // A window given to another frame shows it at actual size.
    m_zoom = CZoom();
    HoldFrameSize();
    Recount();
    UpdateCursor();
    update();
}

void CFrameEditView::Forget()
{
    for (const std::unique_ptr<CEditorTool>& tool : m_tools)
        if (tool)
            tool->Reset();
    if (QWidget::mouseGrabber() == this)
        releaseMouse();
    m_pPressedTool = nullptr;
    m_selection.Clear();
    m_hCursor.reset();
}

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
    const int mode = ToolMode();
    CEditorTool* chosen = mode >= 0 && mode < int(m_tools.size()) && m_tools[mode] ? m_tools[mode].get()
                                                                                    : m_tools[kToolPointer].get();
    if (chosen != m_pActiveTool) {
        if (m_pActiveTool)
            m_pActiveTool->Deactivate();
        m_pActiveTool = chosen;
        chosen->Activate();
    }
    return *chosen;
}

bool CFrameEditView::IsTracking() const
{
    return std::any_of(m_tools.begin(), m_tools.end(), [](const auto& tool) { return tool && tool->IsTracking(); });
}

CInPlaceEdit* CFrameEditView::Edit() const
{
    return m_pTextTool->Edit();
}

QSize CFrameEditView::sizeHint() const
{
    return m_pFrame ? m_zoom.ToScreen(QSize(Frame().m_nWidth, Frame().m_nHeight)) : QSize();
}

void CFrameEditView::Recount()
{
    if (m_pFrame)
        m_selection.Recount();
}

void CFrameEditView::SelectAll(bool select)
{
    if (!m_pFrame || Edit())
        return;
    m_selection.SelectAll(select);
    update();
}

void CFrameEditView::SelectOnly(CScreenObject& object)
{
    if (!m_pFrame || Edit())
        return;
    m_selection.SelectOnly(object);
    update();
    ReportPosition();
}

bool CFrameEditView::ExecuteAndPush(std::unique_ptr<CUndoCommand> command)
{
    if (!command->Execute())
        return false;
    m_pFrame->History().Push(std::move(command));
    Recount();
    return true;
}

void CFrameEditView::ReportPosition()
{
    QWidget* main = window();
    if (!main)
        return;
    std::int64_t wparam = -1, lparam = 0;
    if (const CScreenObject* current = Current()) {
        const RECT& r = *current->GetRect();
        const auto pack = [](int low, int high) {
            return std::int64_t((std::uint32_t(std::uint16_t(high)) << 16) | std::uint16_t(low));
        };
        wparam = pack(r.left, r.top);
        lparam = pack(r.right, r.bottom);
    }
    QCoreApplication::postEvent(main, new CDesignerEvent(kShowPositionEvent, wparam, lparam));
}

void CFrameEditView::EndTextEdit()
{
    if (CInPlaceEdit* edit = Edit())
        edit->Commit();
}

POINT CFrameEditView::ClampToClient(POINT point) const
{
    const RECT client = ClientRect();
    return {std::clamp(point.x, client.left, client.right), std::clamp(point.y, client.top, client.bottom)};
}

RECT CFrameEditView::MarkRect(const RECT& frame) const
{
    const QRect r = m_zoom.ToScreen(frame);
    return {r.left() - 1, r.top() - 1, r.left() + r.width() + 1, r.top() + r.height() + 1};
}

// ---- Painting

void CFrameEditView::SetPaintObserver(std::function<void(CFrameEditView&)> observer)
{
    PaintObserver() = std::move(observer);
}

void CFrameEditView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        if (!m_pFrame) {
            // Between two frames (one left, the next not yet shown).
            painter.fillRect(event->rect(), palette().window());
        } else if (const QImage* backdrop = ActiveTool().Backdrop()) {
            // While objects are dragged: the picture of the drag's start
            // with the moving outlines over it.
            painter.drawImage(0, 0, *backdrop);
            ActiveTool().PaintOverlay(painter);
        } else {
            // What the paint is for: the part of the frame that shows, or
            // what changed.
            const QRect seen = event->rect();
            CEditorPainter(*this).Paint(painter, &seen);
            ActiveTool().PaintOverlay(painter);
        }
    }
    if (PaintObserver())
        PaintObserver()(*this);
}

QImage CFrameEditView::Render()
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter painter(&image);
    if (m_pFrame) {
        CEditorPainter(*this).Paint(painter);
        ActiveTool().PaintOverlay(painter);
    }
    return image;
}

// ---- Window and zoom

RECT CFrameEditView::ClientRect() const
{
    return m_pFrame ? RECT{0, 0, Frame().m_nWidth, Frame().m_nHeight} : RECT{};
}

void CFrameEditView::HoldFrameSize()
{
    // A frame with no pixels would be saved as one that no program reads
    // back: it has at least one each way.
    CConsoleFrame& frame = Frame();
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
    if (!m_pFrame || zoom == m_zoom || IsTracking())
        return;
    EndTextEdit();
    CFrameEditWindow* window = m_pFrame->Window();
    CEditorScrollArea* area = window ? &window->ScrollArea() : nullptr;
    // The anchor's place in the window, and the frame point under it.
    const QPoint seen = !area ? QPoint() : anchor ? mapTo(area->viewport(), *anchor) : area->viewport()->rect().center();
    const POINT held = m_zoom.ToFrame(area ? mapFrom(area->viewport(), seen) : QPoint());
    m_zoom = zoom;
    resize(sizeHint());
    if (window)
        window->FitToFrame();
    if (area) {
        const QPoint at = m_zoom.ToScreen(held) - seen;
        area->horizontalScrollBar()->setValue(at.x());
        area->verticalScrollBar()->setValue(at.y());
    }
    m_pFrame->UpdateTitle();
    ReportZoom();
    update();
}

void CFrameEditView::ReportZoom()
{
    if (QWidget* main = window())
        QCoreApplication::postEvent(main, new CDesignerEvent(kShowZoomEvent, m_zoom.Percent()));
}

void CFrameEditView::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms around the pointer; the plain wheel scrolls.
    if (!m_pFrame || !(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        event->ignore();
        return;
    }
    event->accept();
    SetZoom(event->angleDelta().y() > 0 ? m_zoom.In() : m_zoom.Out(), event->position().toPoint());
}

void CFrameEditView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (!m_pFrame)
        return;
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
    for (const std::unique_ptr<CEditorTool>& tool : m_tools)
        if (tool && tool->IsTracking())
            tool->EndTracking();
    releaseMouse();
    update();
}

void CFrameEditView::UpdateCursor()
{
    ShowCursor(m_hCursor);
}

void CFrameEditView::ShowCursor(std::optional<QCursor> cursor)
{
    m_hCursor = std::move(cursor);
    setCursor(m_hCursor ? *m_hCursor : (m_pFrame ? App().GetToolCursor() : QCursor(Qt::ArrowCursor)));
}

void CFrameEditView::SetSizingCursor(Qt::CursorShape shape)
{
    setCursor(QCursor(shape));
    m_hCursor.reset();
}

// ---- Mouse

ToolEvent CFrameEditView::MakeToolEvent(const QMouseEvent& event) const
{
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
    m_pPressedTool = &ActiveTool();
    m_pPressedTool->Press(MakeToolEvent(*event));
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
    if (m_pPressedTool && m_pPressedTool->IsTracking())
        m_pPressedTool->Move(moved);
    else
        ActiveTool().Hover(moved);
}

void CFrameEditView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pFrame || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_pPressedTool && m_pPressedTool->IsTracking())
        m_pPressedTool->Release(MakeToolEvent(*event));
    QWidget::mouseReleaseEvent(event);
}

void CFrameEditView::dragEnterEvent(QDragEnterEvent* event)
{
    if (m_pFrame && !IsTracking() && !IsEditingText() && !DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_pFrame && !DroppedFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CFrameEditView::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> files = DroppedFiles(event->mimeData());
    if (!m_pFrame || files.empty())
        return;
    event->acceptProposedAction();
    DropPictures(files, m_zoom.ToFrame(event->position().toPoint()));
}

bool CFrameEditView::DropPictures(const std::vector<std::string>& files, POINT point)
{
    if (!m_pFrame || IsTracking() || IsEditingText())
        return false;
    return m_commands.DropPictures(files, point);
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
    SetCurrent(ObjectAt(MakeToolEvent(*event).point));
    ReportPosition();
    RunProperties();
}

// ---- Keys

void CFrameEditView::keyPressEvent(QKeyEvent* event)
{
    if (!m_pFrame)
        return;
    // While the mouse tracks, keys wait: they would change what is moving.
    if (IsTracking())
        return;
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        DeleteSelection();
        update();
        return;
    case Qt::Key_A:
        if (modifiers == Qt::ControlModifier) {
            SelectAll(true);
            update();
        }
        return;
    default:
        break;
    }
    if (!ActiveTool().Key(*event))
        QWidget::keyPressEvent(event);
}

// ---- Commands

bool CFrameEditView::FitObject(CScreenObject& object)
{
    return m_commands.FitObject(object);
}

void CFrameEditView::UndoStep(bool redo)
{
    if (m_pFrame)
        m_commands.UndoStep(redo);
}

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
    return QWidget::event(event);
}

void CFrameEditView::RunProperties()
{
    if (m_pFrame)
        m_commands.RunProperties();
}

void CFrameEditView::RunLayoutCommand(int id)
{
    if (m_pFrame && !IsTracking() && !Edit())
        m_commands.RunLayoutCommand(id);
}

}  // namespace designer
