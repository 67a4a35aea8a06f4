/*
 * Puts a frame's scrolling editor into a subwindow of the workspace and ties the window's
 * placement to the frame. The user's moves and resizes are written to the rectangle in the frame's
 * designer part; FitToFrame works the other way and sizes the window from its contents. With no
 * frame attached the handlers record nothing, so the window can wait for the next Attach.
 */
#include "designer/editor/FrameEditWindow.h"

#include "designer/editor/DesignerFrame.h"
#include "designer/editor/EditorScrollArea.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerEvents.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>

namespace designer {

// The scroll area is built around the view, so m_pView has to stay declared before m_pScroll.
CFrameEditWindow::CFrameEditWindow(CDesignerFrame& frame)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_pFrame(&frame),
      m_pView(new CFrameEditView(frame)),
      m_pScroll(new CEditorScrollArea(m_pView))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pScroll);
}

void CFrameEditWindow::Attach(CDesignerFrame& frame)
{
    m_pFrame = &frame;
    m_pView->Bind(frame);
}

void CFrameEditWindow::Detach()
{
    // Cleared first, so an event that arrives while the view lets go finds no frame to write to.
    m_pFrame = nullptr;
    m_pView->Detach();
}

void CFrameEditWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    if (!m_pFrame)
        return;
    RECT& r = m_pFrame->m_rectWnd;
    const int width = r.Width(), height = r.Height();
    // The stored size is kept, not the window's present one: a rectangle 200 wide moved to x 50
    // ends at 250.
    r = {event->pos().x(), event->pos().y(), event->pos().x() + width, event->pos().y() + height};
}

void CFrameEditWindow::resizeEvent(QResizeEvent* event)
{
    QMdiSubWindow::resizeEvent(event);
    // A minimised or shaded window is little more than its caption, a size not worth keeping for
    // the frame.
    if (!m_pFrame || isMinimized() || isShaded())
        return;
    RECT& r = m_pFrame->m_rectWnd;
    r.right = r.left + width();
    r.bottom = r.top + height();
}

void CFrameEditWindow::FitToFrame()
{
    // A tab takes the workspace's size whatever the frame's.
    if (mdiArea() && mdiArea()->viewMode() == QMdiArea::TabbedView)
        return;
    // Lives until the return, so it covers each resize and move below.
    const CEditorScrollArea::CFitting fitting(*m_pScroll);
    QSize outer = sizeHint();
    if (QMdiArea* area = mdiArea()) {
        // Never larger than the workspace, its caption and close button
        // always in reach; a scroll bar takes room from the other side.
        const QSize room = area->viewport()->size();
        const int barWidth = m_pScroll->verticalScrollBar()->sizeHint().width();
        const int barHeight = m_pScroll->horizontalScrollBar()->sizeHint().height();
        // Both tests use the size before any bar is added. With room for 800, a window 900 wide
        // needs a bar across, which makes it taller by the bar's height.
        const bool across = outer.width() > room.width();
        const bool down = outer.height() > room.height();
        if (across)
            outer.rheight() += barHeight;
        if (down)
            outer.rwidth() += barWidth;
        outer = outer.boundedTo(room);
        resize(outer);
        // Grown, it moves back into the workspace as far as it must.
        const QPoint at(std::max(0, std::min(x(), room.width() - outer.width())),
                        std::max(0, std::min(y(), room.height() - outer.height())));
        if (at != pos() && isVisible())
            move(at);
        return;
    }
    resize(outer);
}

void CFrameEditWindow::closeEvent(QCloseEvent* event)
{
    // Posted with the serial, since the window deletes itself on close and the frame may be gone
    // when the workspace gets to it.
    if (m_pFrame)
        QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                    new CDesignerEvent(kFrameClosingEvent, 0, std::int64_t(m_pFrame->Serial())));
    QMdiSubWindow::closeEvent(event);
}

}  // namespace designer
