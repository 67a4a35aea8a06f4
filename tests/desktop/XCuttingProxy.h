#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

// Stands between X clients and a real X server, on a display of its own,
// and cuts a connection off at a chosen request of the window walk, as a
// server that goes away at exactly that moment: the request is not passed
// on and both sides are closed. Requests count from the client's first
// QueryTree on: XOpenDisplay makes requests of its own before (a server
// lost during those still ends the client, Xlib leaves no say there).
// Connections are served one after the other, each counted afresh.
class CXCuttingProxy {
public:
    // Relays to the server of display number serverDisplay; cuts each
    // connection when its client sends the nth request (from 1) with that
    // opcode, or never when n is 0.
    CXCuttingProxy(int serverDisplay, std::uint8_t opcode, int n);
    ~CXCuttingProxy();
    CXCuttingProxy(const CXCuttingProxy&) = delete;
    CXCuttingProxy& operator=(const CXCuttingProxy&) = delete;

    const std::string& DisplayName() const { return m_strDisplay; }
    // How many connections were cut so far.
    int Cuts() const { return m_nCuts; }

private:
    void Serve();
    bool Relay(int client, int server);

    int m_nServerDisplay;
    std::uint8_t m_nOpcode;
    int m_nCutAt;
    int m_nListen = -1;
    int m_nWake[2] = {-1, -1};
    std::string m_strDisplay;
    std::string m_strSocketPath;
    std::atomic<int> m_nCuts{0};
    std::thread m_thread;
};
