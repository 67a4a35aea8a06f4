#pragma once

#include <chrono>
#include <thread>

// Polls condition until it holds or the deadline passes; whether it held.
// The condition is looked at once more at the deadline, so a slow last poll
// does not turn a success into a failure.
template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::steady_clock::time_point deadline)
{
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

template <class Condition>
bool WaitUntil(Condition&& condition, std::chrono::milliseconds timeout)
{
    return WaitUntil(std::forward<Condition>(condition), std::chrono::steady_clock::now() + timeout);
}
