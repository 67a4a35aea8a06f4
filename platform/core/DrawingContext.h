#pragma once

#include "Color.h"
#include "Geometry.h"

#include <cstddef>
#include <cstdint>

// The surface that pictures, texts and marks are drawn on: a window's
// paint surface or an off-screen image. Model and imaging code draw only
// through this, so they stay free of any window-system library.
class CDrawingContext {
public:
    virtual ~CDrawingContext();

    // Draws a top-down image of 0xFFRRGGBB pixels, unscaled, with its
    // top-left corner at (x, y). strideInPixels is the distance between rows.
    // Returns the number of rows drawn (0 on failure).
    virtual int DrawImage(int x, int y, int width, int height, const std::uint32_t* pixels,
                          std::ptrdiff_t strideInPixels) = 0;

    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
};
