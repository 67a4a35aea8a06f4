#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// A few threads that share the pixel loops of large pictures with the
// thread that asked for them: a 1024x768 picture maps or expands in half
// the time or less on a machine with idle cores.
//
// The asking thread works through the pieces itself and helpers that are
// idle join in, each piece taken by exactly one of them; it never waits for
// a helper to start, only for pieces already under way to finish. One piece
// of work is shared at a time: a second thread asking meanwhile does all of
// its own pieces.
class CHelperThreads {
public:
    // Helpers are started when first needed, never more than helpers.
    explicit CHelperThreads(unsigned helpers);
    ~CHelperThreads();
    CHelperThreads(const CHelperThreads&) = delete;
    CHelperThreads& operator=(const CHelperThreads&) = delete;

    // Calls work(piece) once for every piece in [0, pieces) and returns when
    // all calls have returned. work runs on several threads at once and must
    // not throw on a helper. It may call Run itself (that call does all of
    // its own pieces while this job is shared).
    void Run(std::size_t pieces, const std::function<void(std::size_t)>& work);

    // How many helpers there may be, and how many have been started.
    unsigned Helpers() const { return m_maxHelpers; }
    unsigned StartedHelpers() const;

    // The process's helpers: one fewer than the processor's threads, at most three.
    static CHelperThreads& Shared();

private:
    struct Job;
    void Help();
    bool Post(Job& job);  // false when another job is being shared
    void Withdraw(Job& job);
    static void Work(Job& job);
    // Whether done() came true within a short while of looking.
    template <typename Done>
    static bool Watch(Done done);

    const unsigned m_maxHelpers;
    mutable std::mutex m_mutex;
    std::condition_variable m_jobPosted, m_jobLeft;
    std::vector<std::thread> m_helpers;
    Job* m_job = nullptr;
    unsigned long m_posted = 0;  // counts jobs posted, so that a helper joins each once
    std::atomic<unsigned long> m_postedWatch{0};  // m_posted, for idle helpers to watch unlocked
    bool m_stopping = false;
};
