#include "tests/e2e/XWindows.h"

#include "tests/support/XCloseRequest.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Display* D(void* display)
{
    return static_cast<Display*>(display);
}

// Windows come and go while the tests look at them: a window that vanished
// between two requests is no reason to end the test program, which is
// Xlib's default answer to an error.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

}  // namespace

CXWindows::CXWindows(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str()))
{
    XSetErrorHandler(IgnoreErrors);
}

CXWindows::~CXWindows()
{
    if (m_pDisplay)
        XCloseDisplay(D(m_pDisplay));
}

std::vector<CXWindows::Window> CXWindows::WithTitle(const std::string& title) const
{
    Display* display = D(m_pDisplay);
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> found;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return found;
    for (unsigned int i = 0; i < count; ++i)
        if (IsMapped(children[i]) && Title(children[i]) == title)
            found.push_back(children[i]);
    if (children)
        XFree(children);
    return found;
}

std::string CXWindows::Title(Window window) const
{
    Display* display = D(m_pDisplay);
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(display, window, netName, 0, 4096, False, utf8, &type, &format, &items, &after, &data) ==
            Success &&
        data && type == utf8 && format == 8) {
        title.assign(reinterpret_cast<const char*>(data), items);
    } else {
        char* name = nullptr;
        if (XFetchName(display, window, &name) && name) {
            title = name;
            XFree(name);
        }
    }
    if (data)
        XFree(data);
    return title;
}

bool CXWindows::IsMapped(Window window) const
{
    XWindowAttributes attributes;
    return XGetWindowAttributes(D(m_pDisplay), window, &attributes) && attributes.map_state == IsViewable;
}

CXWindows::Rect CXWindows::Geometry(Window window) const
{
    Display* display = D(m_pDisplay);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

void CXWindows::Focus(Window window) const
{
    XSetInputFocus(D(m_pDisplay), window, RevertToParent, CurrentTime);
    XSync(D(m_pDisplay), False);
}

CXWindows::Window CXWindows::Focused() const
{
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(D(m_pDisplay), &focus, &revert);
    return focus;
}

void CXWindows::RequestClose(Window window) const
{
    SendCloseRequest(m_pDisplay, window);
}
