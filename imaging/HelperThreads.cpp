#include "imaging/HelperThreads.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>

struct CHelperThreads::Job {
    const std::function<void(std::size_t)>& work;
    const std::size_t pieces;
    std::atomic<std::size_t> next{0};
    // Helpers inside Work: raised under m_mutex while the job is posted,
    // lowered by each as the last thing it does with the job.
    std::atomic<unsigned> helping{0};
};

// How long an idle helper watches for the next job before it sleeps.
constexpr auto kWatch = std::chrono::microseconds(200);

CHelperThreads::CHelperThreads(unsigned helpers) : m_maxHelpers(helpers)
{
    m_helpers.reserve(helpers);  // starting one then never moves the others
}

CHelperThreads::~CHelperThreads()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_jobPosted.notify_all();
    for (std::thread& helper : m_helpers)
        helper.join();
}

CHelperThreads& CHelperThreads::Shared()
{
    // Never destroyed: a thread still loading a picture as the process ends
    // must not find its helpers gone.
    static CHelperThreads& shared =
        *new CHelperThreads(std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, 3u));
    return shared;
}

unsigned CHelperThreads::StartedHelpers() const
{
    std::lock_guard lock(m_mutex);
    return unsigned(m_helpers.size());
}

template <typename Done>
bool CHelperThreads::Watch(Done done)
{
    const auto until = std::chrono::steady_clock::now() + kWatch;
    for (int turn = 1;; ++turn) {
        if (done())
            return true;
        if (turn % 64 == 0 && std::chrono::steady_clock::now() > until)
            return false;
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();  // lets the core's other thread run meanwhile
#endif
    }
}

void CHelperThreads::Work(Job& job)
{
    for (std::size_t piece; (piece = job.next.fetch_add(1, std::memory_order_relaxed)) < job.pieces;)
        job.work(piece);
}

void CHelperThreads::Run(std::size_t pieces, const std::function<void(std::size_t)>& work)
{
    Job job{work, pieces};
    if (pieces < 2 || m_maxHelpers == 0 || !Post(job))
        return Work(job);
    // Withdrawn however Work ends, so that no helper ever finds the job
    // once this call has left.
    struct Withdraw {
        CHelperThreads& helpers;
        Job& job;
        ~Withdraw() { helpers.Withdraw(job); }
    } withdraw{*this, job};
    m_jobPosted.notify_all();
    Work(job);
}

bool CHelperThreads::Post(Job& job)
{
    std::lock_guard lock(m_mutex);
    if (m_job || m_stopping)
        return false;
    m_job = &job;
    m_postedWatch.store(++m_posted, std::memory_order_relaxed);
    // A helper started now finds the job already posted.
    if (m_helpers.size() < std::min<std::size_t>(m_maxHelpers, job.pieces - 1)) {
        try {
            m_helpers.emplace_back([this] { Help(); });
        } catch (...) {
            // No thread to be had: the helpers there are (or none) share the work.
        }
    }
    return true;
}

void CHelperThreads::Withdraw(Job& job)
{
    // No helper joins the job from now on; those inside finish their
    // pieces, watched at first, since a piece takes microseconds and waking
    // from sleep can take longer.
    {
        std::lock_guard lock(m_mutex);
        m_job = nullptr;
    }
    if (!Watch([&] { return job.helping.load(std::memory_order_acquire) == 0; })) {
        std::unique_lock lock(m_mutex);
        m_jobLeft.wait(lock, [&] { return job.helping.load(std::memory_order_acquire) == 0; });
    }
}

void CHelperThreads::Help()
{
    unsigned long seen = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_posted == seen && !m_stopping) {
            // Pictures come in runs (a frame's, a console's): a helper that
            // watches for the next job a little while is there at once, where
            // one woken from sleep can come after the work is done.
            lock.unlock();
            Watch([&] { return m_postedWatch.load(std::memory_order_relaxed) != seen; });
            lock.lock();
        }
        m_jobPosted.wait(lock, [&] { return m_stopping || (m_job && m_posted != seen); });
        if (m_stopping)
            return;
        seen = m_posted;
        Job& job = *m_job;
        job.helping.fetch_add(1, std::memory_order_relaxed);
        lock.unlock();
        Work(job);
        const bool last = job.helping.fetch_sub(1, std::memory_order_release) == 1;
        // The job may be gone from here on.
        lock.lock();
        if (last)
            m_jobLeft.notify_all();
    }
}
