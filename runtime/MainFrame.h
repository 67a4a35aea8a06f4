#pragma once

#include <QEvent>
#include <QWidget>

#include <functional>

class CConsoleFrame;

namespace runtime {

class CConsoleApp;
class CConsoleView;

// The player's window: styled from the console settings (title bar and
// system menu, or a thin border; the sunken client edge), sized so that
// the view shows exactly the frame's width x height, which the user cannot
// change. Its closing ends the player (see SetClosedHandler).
class CMainFrame : public QWidget {
public:
    // Requests that other threads (and links) post to the window.
    enum EventType {
        kShowFrameEvent = QEvent::User + 100,  // show the frame with a number
    };

    explicit CMainFrame(CConsoleApp& app);

    // A request (from any thread) to show the frame with number.
    static QEvent* ShowFrameRequest(int number);

    CConsoleView* View() const { return m_pView; }
    CConsoleApp& App() const { return m_app; }
    // Shows frame: resizes the window around it and takes its title.
    void SetFrame(CConsoleFrame* frame);
    // Before the window is shown: sizes it for frame and centres it on the
    // primary screen. Its outer top-left corner, the window manager's
    // decoration included, goes where the frame's top-left corner would be
    // if the frame alone were centred.
    void CentreFor(const CConsoleFrame& frame);
    // Called when the window has accepted a close request (Quit, Exit, the
    // window manager's close box). While the window is disabled (the
    // Disable console action) close requests are refused.
    void SetClosedHandler(std::function<void()> handler) { m_closedHandler = std::move(handler); }
    // The width of what is drawn around the view on each side.
    int Inset() const { return m_nBorder + m_nEdge; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void ApplyStyle();
    void FitTo(const CConsoleFrame& frame);

    CConsoleApp& m_app;
    CConsoleView* m_pView;
    std::function<void()> m_closedHandler;
    int m_nBorder = 0;  // the thin border of a window without title bar
    int m_nEdge = 0;    // the sunken client edge
};

}  // namespace runtime
