#pragma once

#include <chrono>
#include <functional>
#include <thread>

// Polls condition until it holds or timeout passes; whether it held. The
// condition is looked at once more at the end, so a slow last poll is no
// failure. For waits with no Qt event loop to run (QTest::qWaitFor is for
// those with one); the timeout only bounds how long a failing test hangs.
inline bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(10))
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(poll);
    }
    return condition();
}
