#pragma once

#include <QCursor>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class CConsoleFrame;
class CLinkObject;

namespace runtime {

class CConsoleApp;

// The player's only content window: it paints the current frame and turns
// the pointer over links into highlights, cursors and sounds, and a click
// on a link into its command.
class CConsoleView : public QWidget {
public:
    using LinkHandler = std::function<void(CLinkObject&)>;
    // Told after every paint (benchmarks wait for the first).
    using PaintObserver = std::function<void(CConsoleView&)>;
    // Plays a sound by its name without waiting for it.
    using SoundPlayer = std::function<void(const std::string&)>;

    CConsoleView(CConsoleApp& app, QWidget* parent);

    void SetFrame(CConsoleFrame* frame);
    CConsoleFrame* GetFrame() const { return m_pFrame; }
    // Clears the highlight flag of every object of the frame and repaints.
    void ClearHighlights();
    // What runs a clicked link's command.
    void SetLinkHandler(LinkHandler handler) { m_linkHandler = std::move(handler); }
    void SetPaintObserver(PaintObserver observer) { m_paintObserver = std::move(observer); }
    // What plays the frames' and the links' sounds: the console's sound
    // table unless told otherwise.
    void SetSoundPlayer(SoundPlayer player) { m_soundPlayer = std::move(player); }

    // For tests and benchmarks: the pointer moved to or clicked at point.
    void HoverAt(const QPoint& point);
    void ClickAt(const QPoint& point);
    int PaintCount() const { return m_nPaints; }
    // The frame painted as the window shows it.
    QImage Render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void PaintFrame(QPainter& painter);
    void ApplyCursor(std::int32_t linkCursor);

    CConsoleApp& m_app;
    CConsoleFrame* m_pFrame = nullptr;
    QCursor m_hHand;
    std::optional<QCursor> m_hCurrent;  // none: the arrow
    LinkHandler m_linkHandler;
    PaintObserver m_paintObserver;
    SoundPlayer m_soundPlayer;
    int m_nPaints = 0;
};

}  // namespace runtime
