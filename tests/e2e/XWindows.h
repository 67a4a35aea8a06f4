#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The top-level windows of an X server without a window manager (so they
// are children of the root window, never reparented), looked at and told
// what a window manager would tell them. Kept apart from the tests: X11's
// macros clash with the test framework's names.
class CXWindows {
public:
    using Window = std::uint64_t;
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit CXWindows(const std::string& display);
    ~CXWindows();
    CXWindows(const CXWindows&) = delete;
    CXWindows& operator=(const CXWindows&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }

    // The mapped top-level windows whose title is exactly title.
    std::vector<Window> WithTitle(const std::string& title) const;
    // The window's title (_NET_WM_NAME, else WM_NAME); empty once it is gone.
    std::string Title(Window window) const;
    bool IsMapped(Window window) const;
    // Where the window is on the screen.
    Rect Geometry(Window window) const;

    // Gives the window the keyboard focus, as a window manager does on a click.
    void Focus(Window window) const;
    Window Focused() const;
    // Asks the window to close (WM_DELETE_WINDOW), as a title bar's close box does.
    void RequestClose(Window window) const;

private:
    void* m_pDisplay;
};
