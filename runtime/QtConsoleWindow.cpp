#include "runtime/QtConsoleWindow.h"

#include "runtime/ConsoleApp.h"
#include "runtime/MainFrame.h"
#include "platform/core/MessageBox.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace runtime {

// Requests hold the frame's address, never this object's: Qt drops a
// queued call whose frame has gone.
void CQtConsoleWindow::Run(std::function<void(CMainFrame&)> request)
{
    CMainFrame* frame = &m_frame;
    QMetaObject::invokeMethod(frame, [frame, request = std::move(request)] { request(*frame); }, Qt::AutoConnection);
}

void CQtConsoleWindow::Post(std::function<void(CMainFrame&)> request)
{
    CMainFrame* frame = &m_frame;
    QMetaObject::invokeMethod(frame, [frame, request = std::move(request)] { request(*frame); }, Qt::QueuedConnection);
}

void CQtConsoleWindow::Hide()
{
    Run([](CMainFrame& frame) { frame.hide(); });
}

void CQtConsoleWindow::Show()
{
    // Through the minimised state, as the window manager then restores the
    // window to where it was.
    Run([](CMainFrame& frame) {
        frame.showMinimized();
        frame.showNormal();
    });
}

void CQtConsoleWindow::Enable(bool enabled)
{
    Run([enabled](CMainFrame& frame) { frame.setEnabled(enabled); });
}

void CQtConsoleWindow::BringToFront()
{
    Run([](CMainFrame& frame) {
        frame.raise();
        frame.activateWindow();
    });
}

void CQtConsoleWindow::Close()
{
    Post([](CMainFrame& frame) { frame.close(); });
}

void CQtConsoleWindow::ShowFrame(int number)
{
    QCoreApplication::postEvent(&m_frame, CMainFrame::ShowFrameRequest(number));
}

void CQtConsoleWindow::Say(const std::string& message)
{
    Post([message](CMainFrame& frame) { ShowMessage(frame.App().Boxes(), message, CConsoleApp::kCaption); });
}

}  // namespace runtime
