#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The whole screen of an X server at one moment, so that the pixels looked
// at belong to the same picture even while programs repaint.
class CScreenShot {
public:
    // Empty (Width() 0) when the server cannot be read.
    explicit CScreenShot(const std::string& display);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The colour at (x, y) as 0xRRGGBB; 0xFFFFFFFF outside the screen.
    std::uint32_t Pixel(int x, int y) const;
    // How many pixels of colour rgb follow (x, y) in the direction (dx, dy),
    // (x, y) itself not counted.
    int Run(int x, int y, int dx, int dy, std::uint32_t rgb) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint32_t> m_pixels;
};
