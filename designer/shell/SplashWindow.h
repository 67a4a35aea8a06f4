#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>

namespace designer {

class CDesignerApp;

// The picture shown over the main window for about three seconds when the
// designer starts without a project, with a small four-picture animation.
// It is a top-level window on the GUI thread driven by its own timer (Qt
// keeps every widget on that thread), so it moves whenever the event loop
// runs. While it shows it holds the mouse capture and the busy cursor.
class CSplashWnd : public QWidget {
public:
    // Milliseconds from any fixed point, like a tick count: differences are
    // taken unsigned, so a wrap of the count does no harm.
    using Clock = std::function<std::uint32_t()>;

    // Shows the splash over mainWindow unless the command line names a
    // project (nullptr then). The splash deletes itself when it ends.
    static CSplashWnd* StartFor(const CDesignerApp& app, QWidget& mainWindow, Clock clock = SystemClock());

    // Placed, shown and animated from here on; the clock is read now as the start.
    CSplashWnd(QWidget& mainWindow, Clock clock = SystemClock());
    ~CSplashWnd() override;

    // One step of the animation (the timer's): the next picture, and the end
    // at the first step at or after kShowTime from the start.
    void Tick();

    // The animation picture shown, 0 to kFrames - 1.
    int Frame() const { return m_nFrame; }
    bool IsRunning() const { return m_timer.isActive(); }

    // Where the splash goes: centred over the main window, or centred on the
    // screen when the main window is not larger than the picture both ways.
    static QPoint Placement(const QRect& mainWindow, const QSize& back, const QRect& screen);

    static Clock SystemClock();

    static constexpr int kFrames = 4;
    static constexpr int kTimerPeriod = 150;
    static constexpr std::uint32_t kShowTime = 3000;
    static constexpr QPoint kFrameOrigin{75, 50};

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Gives back the capture and the cursor, stops, and brings the main window forward.
    void Finish();
    void ReleaseInput();

    QPointer<QWidget> m_pMainWindow;
    Clock m_clock;
    std::uint32_t m_dwStart = 0;
    std::array<QImage, kFrames> m_bmpFrames;
    QImage m_bmpBack;
    int m_nFrame = 0;
    QTimer m_timer;
    bool m_bHoldsInput = false;
};

}  // namespace designer
