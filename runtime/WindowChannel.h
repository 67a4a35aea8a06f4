#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QWidget;

namespace runtime {

// How the link commands' worker threads reach the player's window: they
// hand it requests, which run on the window's own thread. Once the window
// is gone the channel is closed and requests are dropped, so a worker that
// outlives the console harms nothing.
class CWindowChannel {
public:
    explicit CWindowChannel(QWidget* window) : m_pWindow(window) {}

    // Runs request(window) on the window's thread, later, if it still exists.
    void Post(std::function<void(QWidget&)> request);
    // The window is going: nothing reaches it from now on.
    void Close();

private:
    std::mutex m_mutex;
    QWidget* m_pWindow;
};

}  // namespace runtime
