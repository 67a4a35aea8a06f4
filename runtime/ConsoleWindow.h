#pragma once

#include <string>

namespace runtime {

// What the link commands do to the console's window. Callable from any
// thread: the window's own thread carries the requests out, in the order
// they were made.
class CConsoleWindow {
public:
    virtual ~CConsoleWindow();

    virtual void Hide() = 0;
    // Shows the window again, restored rather than minimised.
    virtual void Show() = 0;
    // A disabled window takes no input, not even a request to close.
    virtual void Enable(bool enabled) = 0;
    virtual void BringToFront() = 0;
    // Closes the window, which ends the console.
    virtual void Close() = 0;
    // Shows the frame with this number (nothing, when no frame has it).
    virtual void ShowFrame(int number) = 0;
    // Tells the user, in a message box with the console's caption.
    virtual void Say(const std::string& message) = 0;
};

}  // namespace runtime
