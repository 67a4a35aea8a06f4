#pragma once

#include "DrawingContext.h"

class QPainter;

// Draws through a QPainter: onto a widget while it paints, or onto a QImage.
class CQtDrawingContext : public CDrawingContext {
public:
    explicit CQtDrawingContext(QPainter& painter) : m_painter(painter) {}

    int DrawImage(int x, int y, int width, int height, const std::uint32_t* pixels,
                  std::ptrdiff_t strideInPixels) override;
    void FillSolidRect(const RECT& rect, COLORREF color) override;

    QPainter& Painter() { return m_painter; }

private:
    QPainter& m_painter;
};
