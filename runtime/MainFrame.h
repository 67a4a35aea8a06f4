#pragma once

#include <QEvent>
#include <QWidget>

class CConsoleFrame;

namespace runtime {

class CConsoleApp;
class CConsoleView;

// The player's window: styled from the console settings (title bar and
// system menu, or a thin border; the sunken client edge), sized so that
// the view shows exactly the frame's width x height.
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
    // Shows frame: resizes the window around it and takes its title.
    void SetFrame(CConsoleFrame* frame);
    // Centres the window for frame on the primary screen.
    void CentreFor(const CConsoleFrame& frame);
    // The width of what is drawn around the view on each side.
    int Inset() const { return m_nBorder + m_nEdge; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyStyle();

    CConsoleApp& m_app;
    CConsoleView* m_pView;
    int m_nBorder = 0;  // the thin border of a window without title bar
    int m_nEdge = 0;    // the sunken client edge
};

}  // namespace runtime
