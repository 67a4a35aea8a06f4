#pragma once

#include <array>
#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace runtime {

// Turns the signals that ask a program to end (SIGTERM, SIGINT, SIGHUP)
// into a call on the thread that made the object, from its event loop, so
// that the player ends the way it does when its window closes: removing
// what it made. The signal handler only writes the signal's number into a
// pipe that the event loop watches.
//
// One object at a time. A signal ignored when it is made stays ignored
// (nohup). After the first signal the others have their default action
// again, so that a second one ends a program whose ending hangs; the
// destructor puts back what was there before.
class CTerminationSignals {
public:
    using Handler = std::function<void(int signal)>;
    static constexpr std::array<int, 3> kSignals{SIGTERM, SIGINT, SIGHUP};

    explicit CTerminationSignals(Handler handler);
    ~CTerminationSignals();
    CTerminationSignals(const CTerminationSignals&) = delete;
    CTerminationSignals& operator=(const CTerminationSignals&) = delete;

    // The first signal that arrived and was handled, 0 before.
    int Received() const { return m_nReceived; }

private:
    void OnSignalled();

    Handler m_handler;
    int m_readEnd = -1;
    std::unique_ptr<QSocketNotifier> m_pNotifier;
    std::array<struct sigaction, kSignals.size()> m_previous{};
    int m_nReceived = 0;
};

}  // namespace runtime
