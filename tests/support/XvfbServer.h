#pragma once

#include <string>
#include <sys/types.h>

// A private X server for one test: an Xvfb on a free display number in
// :90-:199, started by the constructor, which returns only once the server
// accepts connections, and killed by the destructor. Tests running at the
// same time each get their own.
//
// The server also dies with the thread that made the object (so that a
// crashed test leaves none behind): make it on the thread that runs the
// test, not on a short-lived one.
class CXvfbServer {
public:
    // Throws std::runtime_error when no server could be started.
    CXvfbServer();
    ~CXvfbServer();
    CXvfbServer(const CXvfbServer&) = delete;
    CXvfbServer& operator=(const CXvfbServer&) = delete;

    // ":93"; give it to clients as DISPLAY.
    const std::string& DisplayName() const { return m_strDisplay; }
    int DisplayNumber() const { return m_nDisplay; }

    // Kills the server now (the destructor does it otherwise); its clients
    // then lose their connection.
    void Stop();

private:
    enum class Outcome { Ready, Taken, Failed };
    Outcome TryDisplay(int number, std::string& log);

    int m_nDisplay = -1;
    std::string m_strDisplay;
    pid_t m_pid = -1;
};
