#include "tests/e2e/ScreenShot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

CScreenShot::CScreenShot(const std::string& display)
{
    Display* connection = XOpenDisplay(display.c_str());
    if (!connection)
        return;
    const int width = DisplayWidth(connection, DefaultScreen(connection));
    const int height = DisplayHeight(connection, DefaultScreen(connection));
    if (XImage* image = XGetImage(connection, DefaultRootWindow(connection), 0, 0, unsigned(width), unsigned(height),
                                  AllPlanes, ZPixmap)) {
        m_nWidth = width;
        m_nHeight = height;
        m_pixels.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                m_pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    std::uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
        XDestroyImage(image);
    }
    XCloseDisplay(connection);
}

std::uint32_t CScreenShot::Pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight)
        return 0xFFFFFFFFu;
    return m_pixels[std::size_t(y) * std::size_t(m_nWidth) + std::size_t(x)];
}

int CScreenShot::Run(int x, int y, int dx, int dy, std::uint32_t rgb) const
{
    int n = 0;
    while (Pixel(x + (n + 1) * dx, y + (n + 1) * dy) == rgb)
        ++n;
    return n;
}
