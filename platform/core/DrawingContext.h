#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CFont;

// The surface that pictures, texts and marks are drawn on: a window's
// paint surface or an off-screen image. Model and imaging code draw only
// through this, so they stay free of any window-system library.
//
// Like a paint's device context it keeps a current text colour and font;
// text is always drawn with a transparent background.
class CDrawingContext {
public:
    enum class LineStyle { Solid, Dotted };

    virtual ~CDrawingContext();

    // Draws a top-down image of 0xFFRRGGBB pixels, unscaled, with its
    // top-left corner at (x, y). strideInPixels is the distance between rows.
    // Returns the number of rows drawn (0 on failure).
    virtual int DrawImage(int x, int y, int width, int height, const std::uint32_t* pixels,
                          std::ptrdiff_t strideInPixels) = 0;

    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;

    // Sets the text colour; returns the previous one.
    virtual COLORREF SetTextColor(COLORREF color) = 0;
    virtual COLORREF GetTextColor() const = 0;
    // Selects a font for text (null: the context's own default font);
    // returns the previously selected one. The font must outlive its use.
    virtual const CFont* SelectFont(const CFont* font) = 0;

    // rect with its right and bottom set to fit text in the current font,
    // left and top kept: no word wrap; CR LF, CR and LF each break a line;
    // the height is lines x (ascent + descent).
    virtual RECT CalcTextRect(std::string_view text, const RECT& rect) = 0;
    // Draws text with its first line's top-left at rect's left and top,
    // left-aligned, no wrap, in the current colour and font.
    virtual void DrawText(std::string_view text, const RECT& rect) = 0;

    // One-pixel outline just inside rect.
    virtual void DrawRectOutline(const RECT& rect, LineStyle style, COLORREF color) = 0;
    // Diagonal hatching over rect (the background between the lines shows).
    virtual void FillHatchedRect(const RECT& rect, COLORREF color) = 0;

    // A frame's paint is about to draw its count texts, the same ones at
    // every paint of it: a context that keeps texts laid out between paints
    // keeps at least that many. Nothing by default.
    virtual void ExpectFrameTexts(std::size_t count);
};
