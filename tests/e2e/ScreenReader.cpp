#include "tests/e2e/ScreenReader.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

CScreenReader::CScreenReader(const std::string& display) : m_pDisplay(XOpenDisplay(display.c_str())) {}

CScreenReader::~CScreenReader()
{
    if (m_pDisplay)
        XCloseDisplay(static_cast<Display*>(m_pDisplay));
}

std::uint32_t CScreenReader::Pixel(int x, int y) const
{
    auto* display = static_cast<Display*>(m_pDisplay);
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0xFFFFFFFFu;
    const std::uint32_t pixel = std::uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}
