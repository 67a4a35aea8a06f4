// A stand-in for a program that opens a window, for tests of window lookup
// and of links that wait for a program's window. Plain Xlib.
//
//   window_helper --title T [--open-after MS] [--stay MS] [--exit-after MS]
//                 [--nest N] [--names both|wm|net] [--ready-file PATH]
//                 [--churn MS] [--display D]
//
// --open-after  wait this long before the window appears (default 0)
// --stay        how long the window stays; without it, until killed or the
//               X server goes away
// --exit-after  fork: the child keeps the window, this process exits after
//               MS, as a launcher that leaves its real program running
// --nest        put the window under N unnamed parents, as a reparenting
//               window manager puts a client under its frame (default 0)
// --names       which titles to set: WM_NAME and _NET_WM_NAME (both, the
//               default), only WM_NAME (wm) or only _NET_WM_NAME (net)
// --ready-file  create this file once the server has mapped the window
// --churn       instead of one window, make, map and destroy windows with
//               the title one after the other for MS, then exit
// --display     the X display (default: DISPLAY)
//
// WM_NAME is set as a STRING, _NET_WM_NAME as UTF8_STRING, both with the
// bytes of the title. Exit status: 0 when the window was shown and closed,
// 2 for bad options, 3 when the display cannot be opened.

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

struct Options {
    std::string title;
    bool bHasTitle = false;
    long openAfterMs = 0;
    std::optional<long> stayMs;
    std::optional<long> exitAfterMs;
    std::optional<long> churnMs;
    long nest = 0;
    bool bWmName = true;
    bool bNetWmName = true;
    std::string readyFile;
    const char* display = nullptr;
};

bool ParseCount(const char* text, long& value)
{
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return *text != '\0' && *end == '\0' && value >= 0;
}

bool ParseNames(const std::string& value, Options& options)
{
    options.bWmName = value == "both" || value == "wm";
    options.bNetWmName = value == "both" || value == "net";
    return options.bWmName || options.bNetWmName;
}

bool ParseOption(const std::string& name, const char* value, Options& options)
{
    if (name == "--title") {
        options.title = value;
        options.bHasTitle = true;
        return true;
    }
    if (name == "--display") {
        options.display = value;
        return true;
    }
    if (name == "--ready-file") {
        options.readyFile = value;
        return true;
    }
    if (name == "--names")
        return ParseNames(value, options);
    long number = 0;
    if (!ParseCount(value, number))
        return false;
    if (name == "--open-after")
        options.openAfterMs = number;
    else if (name == "--stay")
        options.stayMs = number;
    else if (name == "--exit-after")
        options.exitAfterMs = number;
    else if (name == "--churn")
        options.churnMs = number;
    else if (name == "--nest")
        options.nest = number;
    else
        return false;
    return true;
}

bool Parse(int argc, char** argv, Options& options)
{
    if (argc % 2 == 0)
        return false;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!ParseOption(argv[i], argv[i + 1], options))
            return false;
    }
    return options.bHasTitle;
}

// Waits ms, or for ever without it, but ends with the server: reading from a
// connection the server has closed makes Xlib exit, so no helper outlives
// the Xvfb of its test.
void Linger(Display* display, std::optional<long> ms)
{
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + milliseconds(ms.value_or(0));
    for (;;) {
        const long left = long(duration_cast<milliseconds>(deadline - steady_clock::now()).count());
        if (ms && left <= 0)
            return;
        pollfd watch{ConnectionNumber(display), POLLIN, 0};
        if (::poll(&watch, 1, ms ? int(left) : -1) > 0) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
            }
        }
    }
}

Window MakeWindow(Display* display, Window parent)
{
    const int screen = DefaultScreen(display);
    return XCreateSimpleWindow(display, parent, 0, 0, 200, 100, 0, BlackPixel(display, screen),
                               WhitePixel(display, screen));
}

void Name(Display* display, Window window, const Options& options)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(options.title.data());
    const int length = int(options.title.size());
    if (options.bWmName)
        XChangeProperty(display, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace, bytes, length);
    if (options.bNetWmName)
        XChangeProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False),
                        XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace, bytes, length);
}

// Makes the window (under its unnamed parents), names and maps it, and
// returns the outermost one.
Window Open(Display* display, const Options& options)
{
    const Window outer = MakeWindow(display, DefaultRootWindow(display));
    Window window = outer;
    for (long i = 0; i < options.nest; ++i) {
        window = MakeWindow(display, window);
        XMapWindow(display, window);
    }
    Name(display, window, options);
    XMapWindow(display, outer);
    return outer;
}

void Churn(Display* display, const Options& options)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(*options.churnMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const Window window = Open(display, options);
        XSync(display, False);
        XDestroyWindow(display, window);
    }
}

int Run(const Options& options)
{
    Display* display = XOpenDisplay(options.display);
    if (!display) {
        std::fprintf(stderr, "window_helper: cannot open the display\n");
        return 3;
    }
    Linger(display, options.openAfterMs);
    if (options.churnMs) {
        Churn(display, options);
    } else {
        const Window window = Open(display, options);
        XSync(display, False);  // mapped when this returns
        if (!options.readyFile.empty()) {
            if (std::FILE* ready = std::fopen(options.readyFile.c_str(), "w"))
                std::fclose(ready);
        }
        Linger(display, options.stayMs);
        XDestroyWindow(display, window);
    }
    XCloseDisplay(display);  // waits until the server has done it all
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: window_helper --title T [--open-after MS] [--stay MS] [--exit-after MS] "
                             "[--nest N] [--names both|wm|net] [--ready-file PATH] [--churn MS] [--display D]\n");
        return 2;
    }
    if (options.exitAfterMs) {
        const pid_t child = ::fork();
        if (child < 0)
            return 1;
        if (child > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(*options.exitAfterMs));
            return 0;
        }
    }
    return Run(options);
}
