#include "platform/desktop/Process.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <thread>
#include <sys/wait.h>

namespace {

void ReapWhenItEnds(pid_t pid) noexcept
{
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // No thread to spare: it stays a zombie until we exit, then init
        // reaps it. Better than killing it.
    }
}

}  // namespace

CProcess::CProcess(pid_t pid) : m_pid(pid)
{
}

CProcess::~CProcess()
{
    Release();
}

CProcess::CProcess(CProcess&& other) noexcept
    : m_pid(other.m_pid), m_bEnded(other.m_bEnded), m_nExitCode(other.m_nExitCode), m_nSignal(other.m_nSignal)
{
    other.m_pid = -1;
}

CProcess& CProcess::operator=(CProcess&& other) noexcept
{
    if (this != &other) {
        Release();
        m_pid = other.m_pid;
        m_bEnded = other.m_bEnded;
        m_nExitCode = other.m_nExitCode;
        m_nSignal = other.m_nSignal;
        other.m_pid = -1;
    }
    return *this;
}

void CProcess::Release() noexcept
{
    // IsRunning reaps a process that has just ended; only a running one
    // needs a thread to wait for it.
    if (m_pid > 0 && IsRunning())
        ReapWhenItEnds(m_pid);
}

void CProcess::Detach()
{
    Release();
    m_pid = -1;
    m_bEnded = false;
    m_nExitCode = -1;
    m_nSignal = 0;
}

void CProcess::Record(int status)
{
    m_bEnded = true;
    if (WIFEXITED(status)) {
        m_nExitCode = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        m_nSignal = WTERMSIG(status);
        m_nExitCode = 128 + m_nSignal;
    }
}

bool CProcess::IsRunning()
{
    if (m_pid <= 0 || m_bEnded)
        return false;
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(m_pid, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (result == 0)
        return true;
    if (result == m_pid)
        Record(status);
    else
        m_bEnded = true;  // ECHILD: someone else reaped it; the status is lost
    return false;
}

bool CProcess::WaitFor(std::chrono::milliseconds timeout)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + timeout;
    milliseconds pause(1);
    while (IsRunning()) {
        const auto now = steady_clock::now();
        if (now >= deadline)
            return false;
        std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, milliseconds(50));
    }
    return true;
}

int CProcess::Wait()
{
    if (m_pid <= 0 || m_bEnded)
        return m_nExitCode;
    int status = 0;
    pid_t result;
    while ((result = ::waitpid(m_pid, &status, 0)) < 0 && errno == EINTR) {
    }
    if (result == m_pid)
        Record(status);
    else
        m_bEnded = true;
    return m_nExitCode;
}
