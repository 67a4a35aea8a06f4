#include "designer/editor/FrameEditWindow.h"

#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerEvents.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMoveEvent>

namespace designer {

CFrameEditWindow::CFrameEditWindow(CDesignerFrame& frame, CFrameEditView* view)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_frame(frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
}

void CFrameEditWindow::moveEvent(QMoveEvent* event)
{
    QMdiSubWindow::moveEvent(event);
    RECT& r = m_frame.m_rectWnd;
    const int width = r.Width(), height = r.Height();
    r = {event->pos().x(), event->pos().y(), event->pos().x() + width, event->pos().y() + height};
}

void CFrameEditWindow::closeEvent(QCloseEvent* event)
{
    QCoreApplication::postEvent(&m_frame.Workspace(), new CDesignerEvent(kFrameClosingEvent, 0, std::int64_t(m_frame.Serial())));
    QMdiSubWindow::closeEvent(event);
}

}  // namespace designer
