#include "runtime/MainFrame.h"

#include "runtime/ConsoleApp.h"
#include "model/ConsoleFrame.h"
#include "runtime/ConsoleView.h"
#include "runtime/PlayerIcon.h"
#include "runtime/WindowCaption.h"
#include "platform/gui/QtStoredText.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace runtime {

namespace {

// A posted request to show the frame with a number.
class CShowFrameEvent : public QEvent {
public:
    explicit CShowFrameEvent(int number) : QEvent(QEvent::Type(CMainFrame::kShowFrameEvent)), m_nNumber(number) {}
    int m_nNumber;
};

}  // namespace

QEvent* CMainFrame::ShowFrameRequest(int number)
{
    return new CShowFrameEvent(number);
}

CMainFrame::CMainFrame(CConsoleApp& app) : QWidget(nullptr), m_app(app), m_pView(new CConsoleView(app, this))
{
    ApplyStyle();
    setFocusProxy(m_pView);
    setWindowIcon(PlayerIcon());
}

void CMainFrame::ApplyStyle()
{
    const ConsoleSettings& s = m_app.Settings();
    // Only what the settings ask for: no maximise box, and no sizing (the
    // size is fixed in SetFrame).
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
    if (s.m_bTitleBar) {
        flags |= Qt::WindowTitleHint;
        // The minimise and close boxes come with the system menu: without
        // it the caption stands alone. (Qt adds the menu to any button.)
        if (s.m_bSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    } else {
        flags |= Qt::FramelessWindowHint;  // a thin border of our own instead
        m_nBorder = 1;
    }
    m_nEdge = s.m_bClientEdge ? 2 : 0;
    setWindowFlags(flags);
    m_pView->move(Inset(), Inset());
}

void CMainFrame::SetFrame(CConsoleFrame* frame)
{
    if (frame) {
        FitTo(*frame);
        CWindowCaption::Set(*this, FromStored(frame->m_strTitle));
    }
    m_pView->SetFrame(frame);
}

void CMainFrame::FitTo(const CConsoleFrame& frame)
{
    m_pView->resize(frame.m_nWidth, frame.m_nHeight);
    // Keeps the top-left corner; the client area grows around the view.
    setFixedSize(frame.m_nWidth + 2 * Inset(), frame.m_nHeight + 2 * Inset());
}

void CMainFrame::CentreFor(const CConsoleFrame& frame)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    // Sized first: Qt takes the position of a window not shown yet as that
    // of its decorated frame only while nothing resizes it afterwards (as
    // showing an unsized window does).
    FitTo(frame);
    move(area.x() + (area.width() - frame.m_nWidth) / 2, area.y() + (area.height() - frame.m_nHeight) / 2);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // A disabled console takes no input, the window manager's close box included.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_closedHandler)
        m_closedHandler();
}

void CMainFrame::showEvent(QShowEvent* event)
{
    CWindowCaption::Reapply(*this);  // Qt has just written the title with the native window
    QWidget::showEvent(event);
}

bool CMainFrame::event(QEvent* event)
{
    switch (int(event->type())) {
    case kShowFrameEvent:
        SetFrame(m_app.FindFrame(static_cast<CShowFrameEvent*>(event)->m_nNumber));
        return true;
    case QEvent::WindowActivate:
        update();  // what another program drew over us is painted again
        m_pView->update();
        break;
    default: break;
    }
    return QWidget::event(event);
}

void CMainFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QRect r = rect();
    if (m_nBorder) {
        painter.setPen(Qt::black);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    if (m_nEdge) {
        // A sunken edge: dark above and left, light below and right.
        const QColor shadow(128, 128, 128), dark(64, 64, 64), light(255, 255, 255), face(212, 208, 200);
        auto frame = [&](const QRect& box, const QColor& topLeft, const QColor& bottomRight) {
            painter.setPen(topLeft);
            painter.drawLine(box.topLeft(), box.topRight());
            painter.drawLine(box.topLeft(), box.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(box.bottomLeft(), box.bottomRight());
            painter.drawLine(box.topRight(), box.bottomRight());
        };
        frame(r, shadow, light);
        frame(r.adjusted(1, 1, -1, -1), dark, face);
    }
}

}  // namespace runtime
