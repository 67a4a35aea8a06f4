#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the player's window tells the X server and its window manager, read
// back over a connection of the test's own, and the requests a window
// manager's user makes of it. Works with and without a window manager
// (under one, client windows are found through _NET_CLIENT_LIST). Kept
// apart from the tests: X11's macros clash with the test framework's names.
//
// Close it before the X server goes away: Xlib ends the process when a
// connection in use breaks.
class CPlayerWindowProbe {
public:
    using Window = std::uint64_t;
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };
    // The decoration a window manager puts around a window.
    struct Extents {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    // _MOTIF_WM_HINTS: which decorations and functions the window asks for.
    struct MotifHints {
        std::uint32_t flags = 0, functions = 0, decorations = 0;
        static constexpr std::uint32_t kFunctionsFlag = 1, kDecorationsFlag = 2;
        static constexpr std::uint32_t kFuncResize = 2, kFuncMinimize = 8, kFuncMaximize = 16, kFuncClose = 32;
        static constexpr std::uint32_t kDecorMenu = 16, kDecorMinimize = 32, kDecorMaximize = 64;
    };
    struct Icon {
        int width = 0, height = 0;
        std::vector<std::uint32_t> argb;  // rows top first
    };

    explicit CPlayerWindowProbe(const std::string& display);
    ~CPlayerWindowProbe();
    CPlayerWindowProbe(const CPlayerWindowProbe&) = delete;
    CPlayerWindowProbe& operator=(const CPlayerWindowProbe&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }

    // The mapped client windows whose _NET_WM_NAME (else WM_NAME) is title.
    std::vector<Window> WithTitle(const std::string& title) const;
    // The mapped client windows of the process pid (_NET_WM_PID).
    std::vector<Window> OfProcess(long pid) const;
    // _NET_WM_NAME, else WM_NAME; nullopt when the window has neither.
    std::optional<std::string> Title(Window window) const;
    bool IsMapped(Window window) const;

    // The client area on the screen.
    Rect Geometry(Window window) const;
    // _NET_FRAME_EXTENTS; nullopt until a window manager has set them.
    std::optional<Extents> FrameExtents(Window window) const;
    std::optional<MotifHints> Motif(Window window) const;
    // The names of the atoms in _NET_WM_ALLOWED_ACTIONS ("_NET_WM_ACTION_CLOSE", ...).
    std::vector<std::string> AllowedActions(Window window) const;
    // The first picture of _NET_WM_ICON.
    std::optional<Icon> WindowIcon(Window window) const;

    // Whether a window manager that follows the desktop conventions runs.
    bool WindowManagerRunning() const;
    // Asks the window manager to close the window, as its close box does.
    void CloseThroughWindowManager(Window window) const;
    // Sends the window WM_DELETE_WINDOW, as a window manager does on a close
    // request (for tests without one).
    void RequestClose(Window window) const;

private:
    std::vector<Window> ClientWindows() const;

    void* m_pDisplay;
};
