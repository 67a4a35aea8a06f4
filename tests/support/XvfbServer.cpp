#include "tests/support/XvfbServer.h"

#include "tests/support/WaitFor.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <poll.h>
#include <sys/prctl.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 199;
constexpr int kStartTimeoutMs = 30000;
constexpr auto kStopTimeout = std::chrono::seconds(5);

bool LooksTaken(int number)
{
    const std::string n = std::to_string(number);
    return std::filesystem::exists("/tmp/.X" + n + "-lock") || std::filesystem::exists("/tmp/.X11-unix/X" + n);
}

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Waits for Xvfb to write its display number to the pipe, which it does
// once it accepts connections; end of file means it gave up. (With
// -displayfd Xvfb writes no lock file; two servers racing for a number are
// told apart by the listening socket instead, which only one of them gets.)
bool WaitUntilReady(int fd)
{
    std::string received;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (received.find('\n') == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, POLLIN, 0};
        const int ready = ::poll(&watch, 1, int(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char buffer[32];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        received.append(buffer, std::size_t(n));
    }
    return true;
}

std::string FindOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= folders.size();) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        const std::string folder = end > start ? folders.substr(start, end - start) : ".";
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the server so that it dies with this thread: a test that crashes
// or is killed must not leave it running for ever, holding the display and
// the test runner's output pipe. Between fork and exec only calls that are
// safe in the child of a threaded process.
pid_t SpawnTiedToUs(const std::string& program, const char* const* argv, int readyFd, int logFd)
{
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent)
        ::_exit(127);  // we died before the line above
    ::fcntl(readyFd, F_SETFD, 0);  // Xvfb writes to it
    if (logFd >= 0) {
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
    }
    ::execv(program.c_str(), const_cast<char* const*>(argv));
    ::_exit(127);
}

void KillAndReap(pid_t pid)
{
    ::kill(pid, SIGTERM);
    int status = 0;
    if (!WaitFor([&] { return ::waitpid(pid, &status, WNOHANG) != 0; }, kStopTimeout)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
    }
}

}  // namespace

CXvfbServer::CXvfbServer()
{
    std::string log;
    for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
        if (LooksTaken(number))
            continue;
        switch (TryDisplay(number, log)) {
        case Outcome::Ready:
            return;
        case Outcome::Taken:
            continue;  // another test won the race for it
        case Outcome::Failed:
            throw std::runtime_error("Xvfb did not start:\n" + log);
        }
    }
    throw std::runtime_error("no free display number for Xvfb");
}

CXvfbServer::~CXvfbServer()
{
    Stop();
}

void CXvfbServer::Stop()
{
    if (m_pid > 0)
        KillAndReap(m_pid);
    m_pid = -1;
}

CXvfbServer::Outcome CXvfbServer::TryDisplay(int number, std::string& log)
{
    const std::string program = FindOnPath("Xvfb");
    if (program.empty()) {
        log = "Xvfb is not on PATH";
        return Outcome::Failed;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for Xvfb");
    const std::string display = ":" + std::to_string(number);
    const std::string readyFd = std::to_string(fds[1]);
    std::string logName = (std::filesystem::temp_directory_path() / "ombrix-xvfb-XXXXXX").string();
    char* const logPath = logName.data();
    const int logFd = ::mkostemp(logPath, O_CLOEXEC);
    // -noreset: by default the server resets whenever its last client
    // leaves, and refuses connections meanwhile; tests connect and leave
    // all the time.
    const char* argv[] = {"Xvfb", display.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
                          "-displayfd", readyFd.c_str(), nullptr};
    const pid_t pid = SpawnTiedToUs(program, argv, fds[1], logFd);
    ::close(fds[1]);
    const bool bReady = pid > 0 && WaitUntilReady(fds[0]);
    ::close(fds[0]);
    if (logFd >= 0)
        ::close(logFd);
    log = ReadAll(logPath);
    ::unlink(logPath);
    if (bReady) {
        m_pid = pid;
        m_nDisplay = number;
        m_strDisplay = display;
        return Outcome::Ready;
    }
    if (pid <= 0)
        return Outcome::Failed;
    KillAndReap(pid);
    const bool bTaken = log.find("already running") != std::string::npos || log.find("already active") != std::string::npos;
    return bTaken ? Outcome::Taken : Outcome::Failed;
}
