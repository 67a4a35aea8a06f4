#pragma once

#include <chrono>
#include <sys/types.h>

// A program started by CProcessLauncher, watched without blocking.
//
// We never kill it: the console may quit while an installer it started runs
// on. Nor may it stay a zombie for as long as the console lives, so whoever
// lets go of a running process (Detach, the destructor, a move over it)
// hands it to a detached thread that waits for it and so reaps it. Should
// the console end first, the system hands the process to init, which reaps
// it then.
//
// Not for use from several threads at once.
class CProcess {
public:
    explicit CProcess(pid_t pid);
    ~CProcess();

    CProcess(CProcess&& other) noexcept;
    CProcess& operator=(CProcess&& other) noexcept;
    CProcess(const CProcess&) = delete;
    CProcess& operator=(const CProcess&) = delete;

    // The process id; -1 once detached or moved from.
    pid_t Pid() const { return m_pid; }

    // True while the process runs; once it has ended, its exit status is
    // kept and this stays false.
    bool IsRunning();
    // Waits at most timeout for the process to end; true when it has.
    bool WaitFor(std::chrono::milliseconds timeout);
    // Waits as long as it takes, then returns ExitCode().
    int Wait();

    // The status the process exited with, 128 + the signal's number when a
    // signal ended it (as shells report it), and -1 while it runs or when it
    // is not known (detached, or reaped by someone else).
    int ExitCode() const { return m_nExitCode; }
    // The signal that ended the process, 0 when none did.
    int TermSignal() const { return m_nSignal; }

    // Stops watching the process and leaves it running (see above).
    void Detach();

private:
    void Record(int status);
    void Release() noexcept;

    pid_t m_pid = -1;
    bool m_bEnded = false;
    int m_nExitCode = -1;
    int m_nSignal = 0;
};
