#include "designer/editor/EditorScrollArea.h"

#include "designer/editor/FrameEditView.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace designer {

CEditorScrollArea::CEditorScrollArea(CFrameEditView* view) : m_view(*view)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidgetResizable(false);
    setWidget(view);
}

QSize CEditorScrollArea::sizeHint() const
{
    // All of the frame at its zoom; the workspace bounds the window.
    return m_view.sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
}

void CEditorScrollArea::KeepInPlace(std::optional<QPoint> anchor, const std::function<void()>& change)
{
    const QPoint seen = anchor ? m_view.mapTo(viewport(), *anchor) : viewport()->rect().center();
    const POINT held = m_view.Zoom().ToFrame(m_view.mapFrom(viewport(), seen));
    change();
    const QPoint at = m_view.Zoom().ToScreen(held) - seen;
    horizontalScrollBar()->setValue(at.x());
    verticalScrollBar()->setValue(at.y());
}

void CEditorScrollArea::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    // A tab is as large as the workspace: it shows the frame, and its size
    // is none of the frame's (nor the room to compare with once the editors
    // are windows again).
    const auto* sub = qobject_cast<const QMdiSubWindow*>(parentWidget());
    if (sub && sub->mdiArea() && sub->mdiArea()->viewMode() == QMdiArea::TabbedView)
        return;
    const QSize room = contentsRect().size();
    const QSize before = std::exchange(m_roomBefore, room);
    // Only the user's resize of a window that showed the whole frame
    // resizes the frame (not the window being laid out, minimised or
    // fitted to a zoom).
    if (m_bFitting || !isVisible() || !window()->isVisible() || before.isEmpty())
        return;
    // A room that shows the frame exactly keeps it as it is (at a reduced
    // zoom several frame sizes show as one).
    const QSize shown = m_view.size();
    if (room == before || room == shown || before.width() < shown.width() || before.height() < shown.height())
        return;
    m_view.ResizeFrame(m_view.Zoom().LengthToFrame(std::max(1, room.width())),
                       m_view.Zoom().LengthToFrame(std::max(1, room.height())), false);
}

void CEditorScrollArea::wheelEvent(QWheelEvent* event)
{
    // Shift turns the wheel's scrolling across.
    if (event->modifiers() & Qt::ShiftModifier) {
        QPoint delta = event->angleDelta();
        const int steps = delta.y() != 0 ? delta.y() : delta.x();
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() -
                                        steps * horizontalScrollBar()->singleStep() * QApplication::wheelScrollLines() / 120);
        event->accept();
        return;
    }
    QScrollArea::wheelEvent(event);
}

}  // namespace designer
