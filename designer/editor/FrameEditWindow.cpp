#include "designer/editor/FrameEditWindow.h"

#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerEvents.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMoveEvent>

namespace designer {

CFrameEditWindow::CFrameEditWindow(CDesignerFrame& frame)
    : QMdiSubWindow(nullptr, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_pFrame(&frame),
      m_pView(new CFrameEditView(frame))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(m_pView);
}

void CFrameEditWindow::Attach(CDesignerFrame& frame)
{
    m_pFrame = &frame;
    m_pView->Bind(frame);
}

void CFrameEditWindow::Detach()
{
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
    r = {event->pos().x(), event->pos().y(), event->pos().x() + width, event->pos().y() + height};
}

void CFrameEditWindow::closeEvent(QCloseEvent* event)
{
    if (m_pFrame)
        QCoreApplication::postEvent(&m_pFrame->Workspace(),
                                    new CDesignerEvent(kFrameClosingEvent, 0, std::int64_t(m_pFrame->Serial())));
    QMdiSubWindow::closeEvent(event);
}

}  // namespace designer
