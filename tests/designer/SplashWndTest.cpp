// The splash: its animation and its end through a clock the test moves,
// where it goes, what it holds while it shows, and when it is not shown.

#include "imaging/ConsolePalette.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/SplashWindow.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

using designer::CSplashWnd;

namespace {

// A shown main window and a clock that moves only when the test moves it.
// The tests never run the event loop while a splash animates, so only
// their own Tick calls step it.
class SplashTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_main.resize(1000, 800);
        m_main.show();
    }
    void TearDown() override
    {
        // The pointer is null if the splash has already gone, and deleting null does nothing.
        // Deletions still posted are then carried out by hand, since no event loop runs here to do
        // it.
        delete m_splash.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The clock given to the splash reads m_now at each call, so setting m_now is all it takes to
    // move the time. It captures the fixture, which has to outlive the splash.
    void Start(std::uint32_t now)
    {
        m_now = now;
        m_splash = new CSplashWnd(m_main, [this] { return m_now; });
    }

    QWidget m_main;
    std::uint32_t m_now = 0;
    QPointer<CSplashWnd> m_splash;
};

TEST_F(SplashTest, CyclesItsFourPicturesEveryTickAndEndsAtThreeSeconds)
{
    // The start near the end of the tick count's range makes the count wrap
    // while the splash shows.
    for (const std::uint32_t start : {0u, 1000u, 0xFFFFF000u}) {
        SCOPED_TRACE(start);
        Start(start);
        ASSERT_EQ(m_splash->Frame(), 0);
        // The show time must be a whole multiple of the timer period. Otherwise the division
        // rounds down and the last tick counted here would come before the end.
        const int ticksToEnd = int(CSplashWnd::kShowTime / CSplashWnd::kTimerPeriod);
        for (int tick = 1; tick < ticksToEnd; ++tick) {
            m_now += CSplashWnd::kTimerPeriod;
            m_splash->Tick();
            // The picture advances by one at each tick and starts over after the fourth, so tick 3
            // shows picture 3 and tick 4 shows picture 0.
            ASSERT_EQ(m_splash->Frame(), tick % 4) << "tick " << tick;
            ASSERT_TRUE(m_splash->IsRunning()) << "tick " << tick;
            ASSERT_TRUE(m_splash->isVisible());
        }
        m_now += CSplashWnd::kTimerPeriod;
        m_splash->Tick();
        EXPECT_FALSE(m_splash->IsRunning());
        EXPECT_FALSE(m_splash->isVisible());
        // At its end the splash hides at once but is deleted later, through the event queue. The
        // posted deletion is carried out here before the pointer is checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_splash.isNull()) << "the splash deletes itself";
    }
}

TEST_F(SplashTest, EndsAtTheFirstTickAtOrAfterThreeSeconds)
{
    struct Case {
        std::vector<std::uint32_t> ticks;  // elapsed milliseconds at each tick
        // Counted from 1. For 2999 and 3000 it is 2: the splash still runs after the first tick
        // and has stopped after the second.
        std::size_t endsAt;                // the tick that ends it
    };
    const Case cases[] = {
        {{2999, 3000}, 2},
        {{2999, 3001}, 2},
        {{1000, 2990, 6000}, 3},
        {{5000}, 1},  // a main thread busy for longer than the whole show
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ticks));
        // A start other than 0 shows that elapsed time decides, not the clock's own value: at 2999
        // elapsed the clock stands at 3006 and the splash must still run.
        Start(7);
        for (std::size_t i = 0; i < c.ticks.size(); ++i) {
            m_now = 7 + c.ticks[i];
            m_splash->Tick();
            EXPECT_EQ(m_splash->IsRunning(), i + 1 < c.endsAt) << "tick " << i + 1;
        }
        delete m_splash.data();
    }
}

TEST_F(SplashTest, HoldsTheMouseAndTheBusyCursorUntilItEnds)
{
    Start(0);
    EXPECT_EQ(QWidget::mouseGrabber(), m_splash.data());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // One jump to the end of the show replaces all the ticks between, as the end depends on the
    // time and not on the number of ticks.
    m_now = CSplashWnd::kShowTime;
    m_splash->Tick();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SplashTest, ClosedBeforeItsEndWithTheMainWindowGivesBackMouseAndCursor)
{
    {
        // The window lives only in this block, so the splash is destroyed with it while still
        // running, without a tick that ends it. The grab and the cursor must then be given back on
        // destruction.
        auto main = std::make_unique<QWidget>();
        main->resize(1000, 800);
        main->show();
        m_now = 0;
        m_splash = new CSplashWnd(*main, [this] { return m_now; });
    }
    EXPECT_TRUE(m_splash.isNull()) << "the main window takes its splash with it";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SplashTest, ShowsTheBackgroundWithTheAnimationPictureInConsoleColours)
{
    Start(0);
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    std::set<QRgb> console;
    // The set holds opaque colours, as qRgb makes them. The alpha of each grabbed pixel is
    // therefore forced to 0xFF below, so that only red, green and blue decide.
    for (int i = 0; i < CConsolePalette::kEntries; ++i)
        console.insert(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));

    // Only the animated part is cut out for the comparison, so a difference between two pictures
    // can't come from the background.
    const QRect pictureArea(CSplashWnd::kFrameOrigin, QSize(154, 156));
    std::vector<QImage> pictures;
    for (int frame = 0; frame < CSplashWnd::kFrames; ++frame) {
        const QImage shown = m_splash->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.size(), QSize(310, 310));
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                ASSERT_TRUE(console.count(shown.pixel(x, y) | 0xFF000000u)) << x << "," << y;
        pictures.push_back(shown.copy(pictureArea));
        // The step comes after the grab, so the first picture taken is the one shown at the start.
        m_now += CSplashWnd::kTimerPeriod;
        m_splash->Tick();
    }
    // Each pair is compared once, which makes six comparisons for four pictures.
    for (int a = 0; a < CSplashWnd::kFrames; ++a)
        for (int b = a + 1; b < CSplashWnd::kFrames; ++b)
            EXPECT_NE(pictures[a], pictures[b]) << "pictures " << a << " and " << b;
}

// Half of the spare room is added to the window's corner: (313 - 310) / 2 is 1, so x is 10 + 1 =
// 11. With a width of 311 the halved room is 0, and the splash goes to the middle of the screen
// instead, at (800 - 310) / 2 = 245. Too little room in one direction is enough to send both
// coordinates to the screen.
TEST(SplashPlacement, CentresOverTheMainWindowOrOnTheScreenWhenTheWindowIsNotLarger)
{
    struct Case {
        QRect main;
        QPoint expected;
    };
    const QRect screen(0, 0, 800, 600);
    const QSize back(310, 310);
    const Case cases[] = {
        {{0, 0, 1000, 800}, {345, 245}},
        {{100, 50, 1000, 800}, {445, 295}},
        {{10, 20, 313, 400}, {11, 65}},   // one pixel to spare each side
        {{10, 20, 311, 400}, {245, 145}}, // dx of 0: on the screen
        {{10, 20, 400, 300}, {245, 145}}, // lower than the picture
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSplashWnd::Placement(c.main, back, screen), c.expected)
            << c.main.x() << "," << c.main.y() << " " << c.main.width() << "x" << c.main.height();
    // The screen's own corner is added as well: 1920 + (1280 - 310) / 2 = 2405.
    EXPECT_EQ(CSplashWnd::Placement({0, 0, 200, 200}, back, {1920, 0, 1280, 1024}), QPoint(2405, 357))
        << "on the main window's screen";
}

TEST(SplashStart, OnlyWithoutAProjectOnTheCommandLine)
{
    QWidget main;
    main.resize(1000, 800);
    CScriptedMessageBox boxes;
    CScriptedFileDialogs dialogs;
    CScriptedSoundOutput sounds;
    designer::CDesignerApp withFile(boxes, dialogs, sounds, "/nowhere/project.omd");
    // With a project given nothing is created, so the mouse must be free as well.
    EXPECT_EQ(CSplashWnd::StartFor(withFile, main), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    designer::CDesignerApp withoutFile(boxes, dialogs, sounds);
    QPointer<CSplashWnd> splash = CSplashWnd::StartFor(withoutFile, main);
    ASSERT_FALSE(splash.isNull());
    EXPECT_TRUE(splash->isVisible());
    // The splash belongs to the main window, which is declared first and so destroyed last.
    // Deleting it here ends it while the application object still exists.
    delete splash.data();
}

}  // namespace
