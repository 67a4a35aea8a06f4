#pragma once

// Facts about the screen that shared code needs without a window system.
// The programs set them from the primary screen at start-up.
class CScreenMetrics {
public:
    // Logical pixels per inch, vertically (96 until a program sets it).
    static int LogicalPixelsPerInchY();
    static void SetLogicalPixelsPerInchY(int pixelsPerInch);
};
