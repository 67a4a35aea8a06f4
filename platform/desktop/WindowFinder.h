#pragma once

#include <string>

// Finds top-level windows of any program on the X display by their title,
// for links that wait for the window of the program they started.
class CWindowFinder {
public:
    // True when a top-level window on the display named by DISPLAY has the
    // title exactly, byte for byte: its _NET_WM_NAME (UTF-8) or its WM_NAME.
    // Top-level means a child of the root window or, under a reparenting
    // window manager, a child or grandchild of one (the manager's frames).
    // False when there is no display.
    //
    // Safe from any thread: each call has its own connection. Windows that
    // vanish while we look are passed over, and a server that goes away
    // while we walk its windows just makes the call false (one that goes
    // away while the connection is being opened ends the process: Xlib
    // gives no say there).
    static bool TopLevelWindowExists(const std::string& title);
};
