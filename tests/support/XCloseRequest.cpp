#include "tests/support/XCloseRequest.h"

#include <X11/Xlib.h>

void SendCloseRequest(void* connection, std::uint64_t window)
{
    Display* display = static_cast<Display*>(connection);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    // Synced, not only flushed: the request has reached the server when this returns.
    XSync(display, False);
}
