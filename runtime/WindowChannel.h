#pragma once

#include <functional>
#include <memory>
#include <mutex>

namespace runtime {

class CConsoleWindow;

// How the link commands and their workers reach the console's window. Once
// the commands are gone the channel is closed and requests are dropped, so
// a worker that outlives the console harms nothing.
class CWindowChannel {
public:
    explicit CWindowChannel(std::shared_ptr<CConsoleWindow> window) : m_pWindow(std::move(window)) {}

    // Hands the window to request, unless the channel is closed. The
    // window never waits for its own thread, so neither does request.
    void Post(const std::function<void(CConsoleWindow&)>& request);
    // Nothing reaches the window from now on.
    void Close();

private:
    std::mutex m_mutex;
    std::shared_ptr<CConsoleWindow> m_pWindow;
};

}  // namespace runtime
