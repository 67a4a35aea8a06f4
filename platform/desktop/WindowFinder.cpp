#include "platform/desktop/WindowFinder.h"

#include <cstring>
#include <mutex>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // XESetWireToError: error handling for one connection
#undef min                // Xlibint.h's own, which would break later std code
#undef max

namespace {

// Children of the root are depth 1; a reparenting manager puts the client
// at depth 2, and some wrap their frame once more.
constexpr int kTopLevelDepth = 3;

// Xlib's error handler serves the whole process, and its default exits. A
// window destroyed between our listing and our reading it raises BadWindow,
// so protocol errors on our own connection are dropped before they reach
// any handler: the call that failed just reports failure.
Bool DropError(Display*, XErrorEvent*, xError*)
{
    return False;
}

// True while this thread searches: every Xlib call it makes then is on the
// connection of the search.
thread_local bool t_bSearching = false;
XIOErrorHandler s_pOtherIOErrors = nullptr;

void KeepRunning(Display*, void*)
{
}

// Xlib has one I/O error handler for the whole process, and its default ends
// the process when a server goes away in the middle of a call. Ours returns
// for the connection this thread searches with (and so does its exit
// handler, so that the call just fails) and hands every other connection to
// the handler that was there before (Qt's, in the player).
//
// Xlib reads a connection's exit handler before it calls this one, so a
// server lost inside XOpenDisplay, before ours is set, still ends the
// process; Xlib leaves no say there. (The player's own connection to that
// server is lost at the same moment.)
int OnIOError(Display* display)
{
    return t_bSearching ? 0 : s_pOtherIOErrors(display);
}

// Once, before any connection of ours: Xlib 1.8 makes itself thread-safe
// when loaded, older ones need XInitThreads before any other call.
void InitOnce()
{
    static std::once_flag s_once;
    std::call_once(s_once, [] {
        XInitThreads();
        s_pOtherIOErrors = XSetIOErrorHandler(OnIOError);
    });
}

class CConnection {
public:
    CConnection()
    {
        t_bSearching = true;
        m_pDisplay = XOpenDisplay(nullptr);
        if (!m_pDisplay)
            return;
        for (int code = BadRequest; code <= BadImplementation; ++code)
            XESetWireToError(m_pDisplay, code, DropError);
        XSetIOErrorExitHandler(m_pDisplay, KeepRunning, nullptr);
    }
    ~CConnection()
    {
        if (m_pDisplay)
            XCloseDisplay(m_pDisplay);
        t_bSearching = false;
    }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    Display* Get() const { return m_pDisplay; }

private:
    Display* m_pDisplay = nullptr;
};

class CTitleSearch {
public:
    CTitleSearch(Display* display, const std::string& title)
        : m_pDisplay(display),
          m_strTitle(title),
          // Atoms nobody has interned yet are on no window: do not make them.
          m_netWmName(XInternAtom(display, "_NET_WM_NAME", True)),
          m_utf8String(XInternAtom(display, "UTF8_STRING", True))
    {
    }

    bool Search(Window parent, int depth) const
    {
        Window root = None;
        Window grandparent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(m_pDisplay, parent, &root, &grandparent, &children, &count))
            return false;  // gone meanwhile
        bool bFound = false;
        for (unsigned int i = 0; i < count && !bFound; ++i)
            bFound = HasTitle(children[i]) || (depth > 1 && Search(children[i], depth - 1));
        if (children)
            XFree(children);
        return bFound;
    }

private:
    bool HasTitle(Window window) const
    {
        if (m_netWmName != None && m_utf8String != None && PropertyIs(window, m_netWmName, m_utf8String))
            return true;
        return PropertyIs(window, XA_WM_NAME, AnyPropertyType);
    }

    // True when the window's property is a byte string equal to the title.
    bool PropertyIs(Window window, Atom property, Atom type) const
    {
        // One unit of 32 bits beyond the title, so that a longer value shows.
        const long units = long(m_strTitle.size() / 4 + 1);
        Atom actualType = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long bytesAfter = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(m_pDisplay, window, property, 0, units, False, type, &actualType, &format, &items,
                               &bytesAfter, &data) != Success)
            return false;
        const bool bEqual = actualType != None && (type == AnyPropertyType || actualType == type) && format == 8 &&
                            bytesAfter == 0 && items == m_strTitle.size() &&
                            (items == 0 || std::memcmp(data, m_strTitle.data(), items) == 0);
        if (data)
            XFree(data);
        return bEqual;
    }

    Display* m_pDisplay;
    const std::string& m_strTitle;
    Atom m_netWmName;
    Atom m_utf8String;
};

}  // namespace

bool CWindowFinder::TopLevelWindowExists(const std::string& title)
{
    InitOnce();
    const CConnection connection;
    Display* display = connection.Get();
    if (!display)
        return false;
    return CTitleSearch(display, title).Search(DefaultRootWindow(display), kTopLevelDepth);
}
