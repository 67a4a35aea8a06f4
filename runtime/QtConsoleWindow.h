#pragma once

#include "runtime/ConsoleWindow.h"

#include <functional>

namespace runtime {

class CMainFrame;

// The player's window as the link commands see it. Hiding, showing,
// enabling and raising happen at once on the window's thread and are handed
// over to it from other threads; closing, changing the frame and message
// boxes are always posted, so that they never run inside the click that
// asked for them. Requests that arrive after the window is destroyed are
// dropped.
class CQtConsoleWindow : public CConsoleWindow {
public:
    explicit CQtConsoleWindow(CMainFrame& frame) : m_frame(frame) {}

    void Hide() override;
    void Show() override;
    void Enable(bool enabled) override;
    void BringToFront() override;
    void Close() override;
    void ShowFrame(int number) override;
    void Say(const std::string& message) override;

private:
    void Run(std::function<void(CMainFrame&)> request);
    void Post(std::function<void(CMainFrame&)> request);

    CMainFrame& m_frame;
};

}  // namespace runtime
