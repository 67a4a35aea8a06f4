#include "runtime/WindowChannel.h"

#include <QMetaObject>
#include <QWidget>

namespace runtime {

void CWindowChannel::Post(std::function<void(QWidget&)> request)
{
    // Held while posting, so that the window cannot be destroyed between
    // the check and the post; a posted call whose window is destroyed
    // before it runs is discarded by Qt.
    std::lock_guard lock(m_mutex);
    if (!m_pWindow)
        return;
    QWidget* window = m_pWindow;
    QMetaObject::invokeMethod(window, [window, request = std::move(request)] { request(*window); }, Qt::QueuedConnection);
}

void CWindowChannel::Close()
{
    std::lock_guard lock(m_mutex);
    m_pWindow = nullptr;
}

}  // namespace runtime
