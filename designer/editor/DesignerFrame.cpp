#include "designer/editor/DesignerFrame.h"

#include "model/ConsoleFrame.h"
#include "platform/gui/QtStoredText.h"
#include "resources/StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerApp.h"
#include "designer/undo/UndoStack.h"

#include <QApplication>

#include <algorithm>
#include <atomic>

namespace designer {

namespace {

std::uint64_t NextSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

CDesignerFrame::CDesignerFrame(CConsoleFrame& frame, CFrameWorkspace& workspace)
    : m_frame(frame),
      m_workspace(workspace),
      m_nSerial(NextSerial()),
      m_pUndo(std::make_unique<CUndoStack>([&app = workspace.App()](int delta) { app.AddChanges(delta); }))
{
}

CDesignerFrame::~CDesignerFrame()
{
    CloseEditor();
}

void CDesignerFrame::CloseEditor()
{
    m_bClosing = true;
    m_pView = nullptr;
    if (CFrameEditWindow* window = m_pWindow.data()) {
        m_pWindow = nullptr;
        m_workspace.ReleaseEditWindow(window);
    }
}

CDesignerFrame& CDesignerFrame::Of(CConsoleFrame& frame)
{
    return *static_cast<CDesignerFrame*>(frame.GetExtension());
}

void CDesignerFrame::Show(bool takeFocus)
{
    if (m_bClosing)
        return;
    if (!m_pWindow) {
        m_pWindow = m_workspace.TakeEditWindow(*this);
        m_pView = m_pWindow->View();
        // A window shown again for another frame has the icon already;
        // setting it again would tell the window and its children anew.
        if (m_pWindow->windowIcon().cacheKey() != m_workspace.FrameIcon().cacheKey())
            m_pWindow->setWindowIcon(m_workspace.FrameIcon());
        UpdateTitle();
        // The client area is exactly the frame (or as much as the
        // workspace shows); the window opens where the workspace's cascade
        // puts it, never left of or above the workspace.
        m_pWindow->FitToFrame();
        const QSize outer = m_pWindow->size();
        const QPoint at = m_workspace.PlaceWindow(*m_pWindow);
        m_rectWnd = {at.x(), at.y(), at.x() + outer.width(), at.y() + outer.height()};
        m_pWindow->move(at);
    }
    // Activating a window in the workspace moves the focus into it.
    const QPointer<QWidget> focus = takeFocus ? nullptr : QApplication::focusWidget();
    m_pWindow->showNormal();
    m_workspace.setActiveSubWindow(m_pWindow);
    m_pWindow->raise();
    if (focus && focus != QApplication::focusWidget())
        focus->setFocus(Qt::OtherFocusReason);
    else if (takeFocus)
        m_pView->setFocus(Qt::OtherFocusReason);
}

void CDesignerFrame::UpdateTitle()
{
    if (m_pWindow) {
        // A zoom other than actual size is the caption's end.
        QString caption = FromStored(m_frame.m_strName + ":" + m_frame.m_strTitle);
        if (m_pView && !m_pView->Zoom().IsActualSize())
            caption += QLatin1Char(' ') +
                       QString::fromStdString(DesignerStrings().Format(strings::designer::kZoomCaptionEnd,
                                                                       {std::int64_t(m_pView->Zoom().Percent())}));
        m_pWindow->setWindowTitle(caption);
    }
    m_workspace.FrameTitleChanged(m_frame);
}

CFrameEditWindow* CDesignerFrame::Window() const
{
    return m_pWindow.data();
}

void CDesignerFrame::ViewClosed()
{
    m_pView = nullptr;
}

bool CDesignerFrame::FitObject(CScreenObject& object)
{
    return m_pView ? m_pView->FitObject(object) : true;
}

}  // namespace designer
