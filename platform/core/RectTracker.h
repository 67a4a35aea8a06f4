#pragma once

#include "platform/core/Geometry.h"

class CDrawingContext;

// A rectangle with resize handles, as the editors show a selected link:
// it draws itself in the styles asked for and tells which part of it a
// point hits. The handles are squares inside the rectangle at the four
// corners and the four edge midpoints.
class CRectTracker {
public:
    enum Style : unsigned {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        hatchInside = 32,
    };

    // Hit codes.
    enum Hit : int {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    static constexpr int kHandleSize = 7;  // side of a handle square, pixels
    static constexpr int kBorderWidth = 4;  // width of the hatched border band, pixels

    CRectTracker(const RECT& rect, unsigned style) : m_rect(rect), m_nStyle(style) {}

    int HitTest(POINT point) const;
    void Draw(CDrawingContext& dc) const;

    // The square of handle (0 to 7) for the current rectangle.
    RECT HandleRect(int handle) const;

    RECT m_rect;
    unsigned m_nStyle;
};
