#include "runtime/WindowChannel.h"

#include "runtime/ConsoleWindow.h"

namespace runtime {

void CWindowChannel::Post(const std::function<void(CConsoleWindow&)>& request)
{
    // Held while the request runs, so that the channel cannot close (and
    // the window go) between the check and the request.
    std::lock_guard lock(m_mutex);
    if (m_pWindow)
        request(*m_pWindow);
}

void CWindowChannel::Close()
{
    std::lock_guard lock(m_mutex);
    m_pWindow.reset();
}

}  // namespace runtime
