/*
 * Draws a background and four animation pictures once, in memory, and shows them over the main
 * window until the time is up. The constructor does the whole start: it draws, places and shows
 * the window, reads the clock, starts the timer and takes the mouse and cursor. From then on the
 * timer drives Tick, which changes the picture and in the end calls Finish. Finish stops the
 * timer, gives the input back and closes the window, which deletes it. The destructor also gives
 * the input back, and m_bHoldsInput lets this happen only once.
 */
#include "designer/shell/SplashWindow.h"

#include "imaging/ConsolePalette.h"
#include "designer/shell/DesignerApp.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QScreen>

#include <chrono>

namespace designer {

namespace {

constexpr QSize kBackSize{310, 310};
constexpr QSize kFrameSize{154, 156};

// Console colours the pictures are drawn in.
constexpr QRgb kNavy = 0xFF000080, kBlack = 0xFF000000, kWhite = 0xFFFFFFFF, kSilver = 0xFFC0C0C0,
               kGrey = 0xFF808080, kYellow = 0xFFFFFF00, kPaleBlue = 0xFFA6CAF0, kIce = 0xFFCCECFF;

// A drawing brought to the console palette, so it shows the exact colours a
// console shows; drawn without antialiasing, it is in those colours already.
QImage ToConsoleColors(const QImage& drawing)
{
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    QList<QRgb> colors;
    for (int i = 0; i < CConsolePalette::kEntries; ++i)
        colors.append(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
    // These flags ask for the nearest table colour instead of a dither pattern, which would
    // speckle the flat areas.
    return drawing.convertToFormat(QImage::Format_Indexed8, colors, Qt::ThresholdDither | Qt::AvoidDither);
}

QFont PictureFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    // Smoothed letter edges would bring in blended colours that the palette may not hold.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The background: a navy field in a black border, the program's name under
// the place of the animation, and a row of console colours.
QImage DrawBackground()
{
    QImage image(kBackSize, QImage::Format_RGB32);
    image.fill(kNavy);
    QPainter p(&image);
    p.setPen(kBlack);
    p.drawRect(0, 0, kBackSize.width() - 1, kBackSize.height() - 1);
    p.setPen(kSilver);
    p.drawRect(4, 4, kBackSize.width() - 9, kBackSize.height() - 9);
    p.setPen(kYellow);
    p.setFont(PictureFont(24, true));
    p.drawText(QRect(0, 212, kBackSize.width(), 32), Qt::AlignCenter, QStringLiteral("Ombrix Developer"));
    p.setPen(kPaleBlue);
    p.setFont(PictureFont(13, false));
    p.drawText(QRect(0, 244, kBackSize.width(), 20), Qt::AlignCenter, QStringLiteral("Console designer"));
    constexpr QRgb kSwatches[] = {0xFFFF0000, 0xFFFF9900, 0xFFFFFF00, 0xFF00FF00,
                                  0xFF00FFFF, 0xFF0066FF, 0xFFCC00FF, 0xFFFF00FF};
    constexpr int kSwatch = 16, kGap = 6;
    // Eight swatches of 16 with gaps of 6 make 8 * 22 - 6 = 170, so the row starts at x = (310 -
    // 170) / 2 = 70.
    const int width = int(std::size(kSwatches)) * (kSwatch + kGap) - kGap;
    int x = (kBackSize.width() - width) / 2;
    for (QRgb color : kSwatches) {
        p.fillRect(x, 276, kSwatch, kSwatch, QColor::fromRgb(color));
        p.setPen(kBlack);
        p.drawRect(x, 276, kSwatch - 1, kSwatch - 1);
        x += kSwatch + kGap;
    }
    p.end();
    return ToConsoleColors(image);
}

// Animation picture n: a disc whose two glints turn by 45 degrees a picture,
// so that the four pictures make one half-turn and repeat without a jump.
QImage DrawFrame(int n)
{
    QImage image(kFrameSize, QImage::Format_RGB32);
    image.fill(kNavy);
    QPainter p(&image);
    const QPoint centre(kFrameSize.width() / 2, kFrameSize.height() / 2);
    const auto circle = [&centre](int r) { return QRect(centre.x() - r, centre.y() - r, 2 * r, 2 * r); };
    p.setPen(kGrey);
    p.setBrush(QColor::fromRgb(kSilver));
    p.drawEllipse(circle(70));
    p.setPen(Qt::NoPen);
    for (int half = 0; half < 2; ++half) {
        // Angles are in sixteenths of a degree: picture 1 has its glints at 45 and 225 degrees.
        // The 16 degrees of white start 12 into the 40 of ice, leaving 12 on each side.
        const int start = (n * 45 + half * 180) * 16;
        p.setBrush(QColor::fromRgb(kIce));
        p.drawPie(circle(68), start, 40 * 16);
        p.setBrush(QColor::fromRgb(kWhite));
        p.drawPie(circle(68), start + 12 * 16, 16 * 16);
    }
    p.setPen(kGrey);
    p.setBrush(QColor::fromRgb(kPaleBlue));
    p.drawEllipse(circle(24));
    p.setBrush(QColor::fromRgb(kNavy));
    p.drawEllipse(circle(8));
    p.end();
    return ToConsoleColors(image);
}

}  // namespace

CSplashWnd* CSplashWnd::StartFor(const CDesignerApp& app, QWidget& mainWindow, Clock clock)
{
    if (app.HasFileOnCommandLine())
        return nullptr;
    return new CSplashWnd(mainWindow, std::move(clock));
}

CSplashWnd::CSplashWnd(QWidget& mainWindow, Clock clock)
    : QWidget(&mainWindow, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_pMainWindow(&mainWindow), m_clock(std::move(clock)), m_bmpBack(DrawBackground())
{
    for (int i = 0; i < kFrames; ++i)
        m_bmpFrames[i] = DrawFrame(i);
    setAttribute(Qt::WA_DeleteOnClose);
    // Closing the splash as the last visible window must not end the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The pictures cover the whole window: nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);

    const QScreen* screen = mainWindow.screen() ? mainWindow.screen() : QGuiApplication::primaryScreen();
    setFixedSize(m_bmpBack.size());
    move(Placement(mainWindow.frameGeometry(), m_bmpBack.size(), screen ? screen->availableGeometry() : QRect()));
    show();
    // Read after the drawing and show, so the time spent on them does not shorten the display.
    m_dwStart = m_clock();
    connect(&m_timer, &QTimer::timeout, this, &CSplashWnd::Tick);
    m_timer.start(kTimerPeriod);

    grabMouse();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    m_bHoldsInput = true;
}

CSplashWnd::~CSplashWnd()
{
    ReleaseInput();
}

void CSplashWnd::Tick()
{
    if (++m_nFrame >= kFrames)
        m_nFrame = 0;
    update();
    // A window manager may map the window after the first grab was tried.
    if (m_bHoldsInput && mouseGrabber() != this)
        grabMouse();
    // Unsigned 32-bit subtraction survives a wrap: from 0xFFFFFF00 to 0x00000B00 is 3072, which
    // ends the splash.
    if (std::uint32_t(m_clock() - m_dwStart) >= kShowTime)
        Finish();
}

QPoint CSplashWnd::Placement(const QRect& mainWindow, const QSize& back, const QRect& screen)
{
    // For a main window of 1000 by 700 the margins are 345 and 195. Halving drops the remainder,
    // so a window just one pixel larger gives 0 and the screen is used.
    const int dx = (mainWindow.width() - back.width()) / 2;
    const int dy = (mainWindow.height() - back.height()) / 2;
    if (dx <= 0 || dy <= 0)
        return {screen.x() + (screen.width() - back.width()) / 2, screen.y() + (screen.height() - back.height()) / 2};
    return mainWindow.topLeft() + QPoint(dx, dy);
}

CSplashWnd::Clock CSplashWnd::SystemClock()
{
    return [] {
        using namespace std::chrono;
        // steady_clock is not moved by changes of the system time; the cast keeps the low 32 bits,
        // which wrap after about 49 days.
        return std::uint32_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    };
}

void CSplashWnd::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_bmpBack);
    p.drawImage(kFrameOrigin, m_bmpFrames[m_nFrame]);
}

void CSplashWnd::Finish()
{
    m_timer.stop();
    ReleaseInput();
    // Deletion on close is deferred to the event loop, so the members can still be read below.
    close();
    if (m_pMainWindow) {
        m_pMainWindow->raise();
        m_pMainWindow->activateWindow();
    }
}

void CSplashWnd::ReleaseInput()
{
    // Override cursors are stacked: a second restore would take off one set by other code.
    if (!m_bHoldsInput)
        return;
    m_bHoldsInput = false;
    releaseMouse();
    QApplication::restoreOverrideCursor();
}

}  // namespace designer
