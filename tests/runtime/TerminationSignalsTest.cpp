// The signals that ask the player to end reach it through its event loop,
// once; the process's own handling comes back afterwards.

#include "runtime/TerminationSignals.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <map>
#include <thread>

namespace {

using namespace runtime;
using namespace std::chrono_literals;

// With a null new action, sigaction only reports the present one, so looking changes nothing.
void (*Disposition(int signal))(int)
{
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

class TerminationSignalsTest : public ::testing::TestWithParam<int> {};

TEST_P(TerminationSignalsTest, ArriveOnTheEventLoopOnceThenTakeTheirDefaultAction)
{
    const int signal = GetParam();
    // Taken before the CTerminationSignals below exists, since its constructor may change these;
    // the last loop compares against them.
    std::map<int, void (*)(int)> before;
    for (int s : CTerminationSignals::kSignals)
        before[s] = Disposition(s);
    // An ignored signal would never be heard, and the wait below would run its full five seconds
    // only to fail.
    if (before[signal] == SIG_IGN)
        GTEST_SKIP() << sigabbrev_np(signal) << " is ignored by whoever started the tests";
    {
        // Declared before ending, so that the list the callback writes to outlives the object that
        // calls it.
        std::vector<int> heard;
        CTerminationSignals ending([&](int s) { heard.push_back(s); });
        ::raise(signal);
        // raise returns only after a handler has run, so a callback made from inside the handler
        // would already have filled the list.
        EXPECT_TRUE(heard.empty()) << "not from within the signal handler";
        // Runs the event loop until the callback has been heard, for five seconds at most.
        static_cast<void>(QTest::qWaitFor([&] { return !heard.empty(); }, 5000));  // checked just below
        EXPECT_EQ(heard, std::vector<int>{signal});
        EXPECT_EQ(ending.Received(), signal);
        // A second signal would end the program at once.
        for (int s : CTerminationSignals::kSignals) {
            // Signals ignored at the start are left out: they stay ignored and do not go to the
            // default action.
            if (before[s] != SIG_IGN) {
                EXPECT_EQ(Disposition(s), SIG_DFL) << sigabbrev_np(s);
            }
        }
    }
    // The block's end has destroyed ending, so the handling found at the start must be back for
    // the whole set, not just for the signal raised.
    for (int s : CTerminationSignals::kSignals)
        EXPECT_EQ(Disposition(s), before[s]) << sigabbrev_np(s) << " as before";
}

// One test for each signal, named by its abbreviation, such as HUP for SIGHUP, which has only
// characters allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Signals, TerminationSignalsTest, ::testing::ValuesIn(CTerminationSignals::kSignals),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// As under nohup: the signal stays ignored, and reaches nobody.
TEST(TerminationSignals, ASignalIgnoredFromTheStartStaysIgnored)
{
    struct sigaction ignore {};
    // Set before ending is constructed, because it is the state found at construction that must be
    // kept.
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction previous {};
    ::sigaction(SIGHUP, &ignore, &previous);
    {
        int heard = 0;
        CTerminationSignals ending([&](int) { ++heard; });
        EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
        ::raise(SIGHUP);
        // Gives a delivery that was merely queued the chance to show up before the count is
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(heard, 0);
    }
    // Checked again after the destructor, which must not replace the ignoring with a default
    // action either.
    EXPECT_EQ(Disposition(SIGHUP), SIG_IGN);
    ::sigaction(SIGHUP, &previous, nullptr);
}

}  // namespace
