#pragma once

#include <cstdint>
#include <string>

// Reads pixels off an X server's screen (kept apart: X11's macros clash
// with the test framework's names).
class CScreenReader {
public:
    explicit CScreenReader(const std::string& display);
    ~CScreenReader();
    CScreenReader(const CScreenReader&) = delete;
    CScreenReader& operator=(const CScreenReader&) = delete;

    bool IsOpen() const { return m_pDisplay != nullptr; }
    // The colour at (x, y) of the screen as 0xRRGGBB.
    std::uint32_t Pixel(int x, int y) const;

private:
    void* m_pDisplay;
};
