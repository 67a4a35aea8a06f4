#pragma once

#include <cstdint>

// Sends window WM_DELETE_WINDOW over the Xlib connection display, as a
// window manager does when its user closes the window (or as a test does
// when no manager runs). Takes Xlib's types opaquely: its macros clash with
// the test framework's names.
void SendCloseRequest(void* display, std::uint64_t window);
