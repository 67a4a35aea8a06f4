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
      m_pFrame(&frame)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWidget(view);
}

void CFrameEditWindow::Attach(CDesignerFrame& frame, CFrameEditView* view)
{
    m_pFrame = &frame;
    setWidget(view);
}

void CFrameEditWindow::Detach()
{
    m_pFrame = nullptr;
    hide();
    QWidget* view = widget();
    setWidget(nullptr);
    delete view;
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
