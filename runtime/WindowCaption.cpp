#include "runtime/WindowCaption.h"

#include <QGuiApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace runtime {

namespace {

// On X11 only, and only once the window has its native window.
void EmptyX11Title(QWidget& window)
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display || !window.testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = ::Window(window.winId());
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const unsigned char nothing = 0;
    XChangeProperty(display, id, XInternAtom(display, "_NET_WM_NAME", False), utf8, 8, PropModeReplace, &nothing, 0);
    XChangeProperty(display, id, XA_WM_NAME, XA_STRING, 8, PropModeReplace, &nothing, 0);
    XFlush(display);
}

}  // namespace

void CWindowCaption::Set(QWidget& window, const QString& caption)
{
    window.setWindowTitle(caption);
    Reapply(window);
}

void CWindowCaption::Reapply(QWidget& window)
{
    if (window.windowTitle().isEmpty())
        EmptyX11Title(window);
}

}  // namespace runtime
