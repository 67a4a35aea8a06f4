/*
 * Looks at the windows of an X display from outside the program that owns them, and asks for them
 * to be closed. ClientWindows lists the candidates, from the window manager's list or else from
 * the root's children, and WithTitle and OfProcess filter that list down to mapped windows. The
 * property getters go through Read, which turns an absent property into nullopt, and check the
 * item count before they index. Since windows can vanish between two requests, X errors are
 * ignored and failed requests show up as empty results.
 */
#include "tests/e2e/PlayerWindowProbe.h"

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
    // Xlib ignores this value; the failed call itself reports the error through its status, which
    // the callers test.
    return 0;
}

// A property's items, as Xlib hands them over (32-bit items come as longs).
struct Property {
    // The format decides which vector is filled: 8 fills bytes, 32 fills longs, and any other
    // leaves both empty.
    Atom type = 0;
    int format = 0;
    std::vector<unsigned char> bytes;
    std::vector<unsigned long> longs;
};

std::optional<Property> Read(Display* display, ::Window window, const char* name, Atom type = AnyPropertyType)
{
    Property p;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so 1 << 20 allows 4 MiB; what lies beyond is cut off.
    // If the property has another type than the one asked for, the call succeeds with no items, so
    // callers have to check the size.
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1 << 20, False, type, &p.type,
                           &p.format, &items, &after, &data) != Success ||
        p.type == None) {
        if (data)
            XFree(data);
        return std::nullopt;
    }
    if (p.format == 8)
        p.bytes.assign(data, data + items);
    else if (p.format == 32)
        p.longs.assign(reinterpret_cast<unsigned long*>(data), reinterpret_cast<unsigned long*>(data) + items);
    XFree(data);
    return p;
}

}  // namespace

void CPlayerWindowProbe::CloseThroughWindowManager(Window window) const
{
    Display* display = D(m_pDisplay);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = XInternAtom(display, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2;  // asked for by the user (through a pager, say)
    // The message goes to the root window with the substructure masks, which is where a window
    // manager listens; without a manager nobody acts on it.
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // No reply is awaited, so without the flush the event could stay in Xlib's output buffer.
    XFlush(display);
}

CPlayerWindowProbe::CPlayerWindowProbe(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str()))
{
    // The handler applies to the whole process, so it also covers the test's other Xlib
    // connections.
    XSetErrorHandler(IgnoreErrors);
}

CPlayerWindowProbe::~CPlayerWindowProbe()
{
    if (m_pDisplay)
        XCloseDisplay(D(m_pDisplay));
}

std::vector<CPlayerWindowProbe::Window> CPlayerWindowProbe::ClientWindows() const
{
    Display* display = D(m_pDisplay);
    std::vector<Window> windows;
    // A reparenting manager puts its own frames between the root and the programs' windows, so the
    // root's children would be the frames; the manager's list names the real windows. The check is
    // made on each call, so the probe also works when a manager starts later.
    if (WindowManagerRunning()) {
        if (auto list = Read(display, DefaultRootWindow(display), "_NET_CLIENT_LIST", XA_WINDOW))
            windows.assign(list->longs.begin(), list->longs.end());
        return windows;
    }
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        windows.assign(children, children + count);
        if (children)
            XFree(children);
    }
    return windows;
}

std::vector<CPlayerWindowProbe::Window> CPlayerWindowProbe::WithTitle(const std::string& title) const
{
    std::vector<Window> found;
    // Unmapped windows are left out, so a hidden console counts as not found; the fixture's
    // Visible builds on that. The title has to match exactly.
    for (Window w : ClientWindows())
        if (IsMapped(w) && Title(w) == title)
            found.push_back(w);
    return found;
}

std::vector<CPlayerWindowProbe::Window> CPlayerWindowProbe::OfProcess(long pid) const
{
    std::vector<Window> found;
    for (Window w : ClientWindows()) {
        const auto p = Read(D(m_pDisplay), w, "_NET_WM_PID", XA_CARDINAL);
        // The process id is a property the program sets itself; a window without it is skipped.
        if (p && p->longs.size() == 1 && long(p->longs[0]) == pid && IsMapped(w))
            found.push_back(w);
    }
    return found;
}

std::optional<std::string> CPlayerWindowProbe::Title(Window window) const
{
    Display* display = D(m_pDisplay);
    auto name = Read(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False));
    // WM_NAME is read with any type and its bytes are taken as they are, without conversion to
    // UTF-8.
    if (!name)
        name = Read(display, window, "WM_NAME");
    if (!name)
        return std::nullopt;
    return std::string(name->bytes.begin(), name->bytes.end());
}

bool CPlayerWindowProbe::IsMapped(Window window) const
{
    XWindowAttributes attributes{};
    // IsViewable requires the window and all its ancestors to be mapped. A window that has
    // vanished makes the call return zero and counts as not mapped.
    return XGetWindowAttributes(D(m_pDisplay), window, &attributes) && attributes.map_state == IsViewable;
}

CPlayerWindowProbe::Rect CPlayerWindowProbe::Geometry(Window window) const
{
    Display* display = D(m_pDisplay);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes))
        return {};
    int x = 0, y = 0;
    ::Window child = 0;
    // The position in the attributes is relative to the parent, which may be a manager's frame;
    // translating the window's own (0, 0) to the root gives the client area's place on the screen.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return {x, y, attributes.width, attributes.height};
}

std::optional<CPlayerWindowProbe::Extents> CPlayerWindowProbe::FrameExtents(Window window) const
{
    const auto p = Read(D(m_pDisplay), window, "_NET_FRAME_EXTENTS", XA_CARDINAL);
    if (!p || p->longs.size() != 4)
        return std::nullopt;
    // The property lists its widths in the order left, right, top, bottom.
    return Extents{int(p->longs[0]), int(p->longs[1]), int(p->longs[2]), int(p->longs[3])};
}

std::optional<CPlayerWindowProbe::MotifHints> CPlayerWindowProbe::Motif(Window window) const
{
    // Read without a fixed type, since this property's type is an atom of its own and not one of
    // the standard ones.
    const auto p = Read(D(m_pDisplay), window, "_MOTIF_WM_HINTS");
    if (!p || p->longs.size() < 3)
        return std::nullopt;
    return MotifHints{std::uint32_t(p->longs[0]), std::uint32_t(p->longs[1]), std::uint32_t(p->longs[2])};
}

std::vector<std::string> CPlayerWindowProbe::AllowedActions(Window window) const
{
    Display* display = D(m_pDisplay);
    std::vector<std::string> names;
    // A missing property and an empty list both give an empty vector.
    if (const auto p = Read(display, window, "_NET_WM_ALLOWED_ACTIONS", XA_ATOM))
        for (unsigned long atom : p->longs)
            if (char* name = XGetAtomName(display, atom)) {
                names.emplace_back(name);
                XFree(name);
            }
    return names;
}

std::optional<CPlayerWindowProbe::Icon> CPlayerWindowProbe::WindowIcon(Window window) const
{
    const auto p = Read(D(m_pDisplay), window, "_NET_WM_ICON", XA_CARDINAL);
    if (!p || p->longs.size() < 2)
        return std::nullopt;
    Icon icon{int(p->longs[0]), int(p->longs[1]), {}};
    const std::size_t pixels = std::size_t(icon.width) * std::size_t(icon.height);
    // The pixels follow the two sizes, so a 16 x 16 icon needs 2 + 256 = 258 items; fewer would
    // make the loop read past the end. Further icons after the first are ignored.
    if (p->longs.size() < 2 + pixels)
        return std::nullopt;
    for (std::size_t i = 0; i < pixels; ++i)
        icon.argb.push_back(std::uint32_t(p->longs[2 + i]));
    return icon;
}

bool CPlayerWindowProbe::WindowManagerRunning() const
{
    Display* display = D(m_pDisplay);
    const auto check = Read(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (!check || check->longs.size() != 1)
        return false;
    // The check window names itself too, once the manager is fully up.
    const auto own = Read(display, check->longs[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    // A manager that died can leave its property on the root, pointing to a window that no longer
    // exists or doesn't name itself. Only a window that refers to its own id proves that a manager
    // is running.
    return own && own->longs.size() == 1 && own->longs[0] == check->longs[0];
}

// Also serves where no window manager runs, as with the player's message box, when a request to a
// manager would find nobody to carry it out.
void CPlayerWindowProbe::RequestClose(Window window) const
{
    SendCloseRequest(m_pDisplay, window);
}
