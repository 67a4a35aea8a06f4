// The player's window as the link commands reach it: requests made on the
// commands' worker threads are carried out on the window's thread; on that
// thread hiding and enabling take effect at once, so that a click already
// queued behind a Hide or Disable cannot start a second program, while
// closing, frame changes and message boxes wait for the click to end.

#include "runtime/ConsoleApp.h"
#include "tests/runtime/ConsoleFolder.h"
#include "runtime/ConsoleView.h"
#include "runtime/MainFrame.h"
#include "runtime/QtConsoleWindow.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

using namespace runtime;
using namespace std::chrono_literals;

// Declared ahead because WindowCase's callbacks take the fixture, while the fixture's base class
// needs WindowCase complete.
class QtConsoleWindowTest;

struct WindowCase {
    const char* name;
    // May be null when the window as SetUp leaves it is already the right starting point.
    std::function<void(QtConsoleWindowTest&)> before;  // on the window's thread
    std::function<void(CConsoleWindow&)> request;
    // Asked repeatedly while waiting, so it must only look at the state and never change it.
    std::function<bool(QtConsoleWindowTest&)> done;
    // True when done must already hold as the request returns, false when it must not hold until
    // events have run.
    bool atOnceOnItsThread;
    friend void PrintTo(const WindowCase& c, std::ostream* out) { *out << c.name; }
};

class QtConsoleWindowTest : public ::testing::TestWithParam<WindowCase> {
public:
    // Frame 2 is shown first, so that a change to frame 3 can be told from the starting state.
    // Pending events are run at the end to keep the showing itself from mixing with the request
    // under test.
    void SetUp() override
    {
        m_folder.AddFrame(2, 120, 60, "Two");
        m_folder.AddFrame(3, 140, 70, "Three");
        m_folder.Build();
        ASSERT_TRUE(m_app.Load("", "/"));
        m_frame = std::make_unique<CMainFrame>(m_app);
        m_frame->SetFrame(m_app.GetFirstFrame());
        m_frame->SetClosedHandler([this] { ++m_nClosed; });
        m_frame->show();
        QApplication::processEvents();
    }

    // Lets the window's thread run until the request is done.
    bool Settle()
    {
        // Runs the event loop, which queued requests need in order to be carried out, and returns
        // false if done still fails after five seconds.
        return QTest::qWaitFor([this] { return GetParam().done(*this); }, 5000);
    }

    CConsoleFolder m_folder;
    CScriptedMessageBox m_boxes;
    CScriptedSoundOutput m_sounds;
    CConsoleApp m_app{m_boxes, m_sounds};
    // Built after Load and declared after m_app, so the window goes before the app it refers to.
    std::unique_ptr<CMainFrame> m_frame;
    int m_nClosed = 0;
};

TEST_P(QtConsoleWindowTest, ARequestFromAWorkerReachesTheWindow)
{
    const WindowCase& c = GetParam();
    if (c.before)
        c.before(*this);
    CQtConsoleWindow window(*m_frame);
    // The window's thread is blocked in join and runs no events meanwhile, so a request that
    // waited for that thread to carry it out would hang here. Requests must therefore return once
    // they are handed over.
    std::thread([&] { c.request(window); }).join();
    EXPECT_TRUE(Settle());
}

TEST_P(QtConsoleWindowTest, OnTheWindowsThread)
{
    const WindowCase& c = GetParam();
    if (c.before)
        c.before(*this);
    CQtConsoleWindow window(*m_frame);
    c.request(window);
    // No events have run since the request, so this checks both directions: Hide must already show
    // its effect, while Close must not have happened yet. Settle then confirms that the delayed
    // ones do arrive.
    EXPECT_EQ(c.done(*this), c.atOnceOnItsThread);
    EXPECT_TRUE(Settle());
}

// Each case runs under both tests above, once from a worker and once on the window's own thread.
// ShowRestored starts from a window both minimized and hidden, so Show has to undo the two
// together. Close expects a count of exactly one, which also catches a handler called twice.
INSTANTIATE_TEST_SUITE_P(
    Requests, QtConsoleWindowTest,
    ::testing::Values(
        WindowCase{"Hide", nullptr, [](CConsoleWindow& w) { w.Hide(); },
                   [](QtConsoleWindowTest& t) { return !t.m_frame->isVisible(); }, true},
        WindowCase{"ShowRestored", [](QtConsoleWindowTest& t) { t.m_frame->showMinimized(); t.m_frame->hide(); },
                   [](CConsoleWindow& w) { w.Show(); },
                   [](QtConsoleWindowTest& t) { return t.m_frame->isVisible() && !t.m_frame->isMinimized(); }, true},
        WindowCase{"Disable", nullptr, [](CConsoleWindow& w) { w.Enable(false); },
                   [](QtConsoleWindowTest& t) { return !t.m_frame->isEnabled(); }, true},
        WindowCase{"Enable", [](QtConsoleWindowTest& t) { t.m_frame->setEnabled(false); }, [](CConsoleWindow& w) { w.Enable(true); },
                   [](QtConsoleWindowTest& t) { return t.m_frame->isEnabled(); }, true},
        WindowCase{"Close", nullptr, [](CConsoleWindow& w) { w.Close(); },
                   [](QtConsoleWindowTest& t) { return t.m_nClosed == 1 && !t.m_frame->isVisible(); }, false},
        WindowCase{"ShowFrame", nullptr, [](CConsoleWindow& w) { w.ShowFrame(3); },
                   [](QtConsoleWindowTest& t) {
                       // The number and the title are checked together, since a frame change has
                       // to reach both the view and the window's caption.
                       const CConsoleFrame* f = t.m_frame->View()->GetFrame();
                       return f && f->m_nNumber == 3 && t.m_frame->windowTitle() == "Three";
                   },
                   false},
        WindowCase{"Say", [](QtConsoleWindowTest& t) { t.m_boxes.Answer(MessageAnswer::Ok); }, [](CConsoleWindow& w) { w.Say("Gone."); },
                   [](QtConsoleWindowTest& t) {
                       // The answer is scripted beforehand so that the box can return; exactly one
                       // box may appear.
                       const auto& shown = t.m_boxes.ShownBoxes();
                       return shown.size() == 1 && shown[0].text == "Gone." && shown[0].caption == "Ombrix";
                   },
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
