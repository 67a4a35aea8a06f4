#include "QtDrawingContext.h"

#include <QColor>
#include <QImage>
#include <QPainter>

int CQtDrawingContext::DrawImage(int x, int y, int width, int height, const std::uint32_t* pixels,
                                 std::ptrdiff_t strideInPixels)
{
    if (width <= 0 || height <= 0 || !pixels)
        return 0;
    // Wraps the caller's pixels without copying them; the painter converts
    // nothing, as 0xFFRRGGBB is the display's native layout.
    const QImage image(reinterpret_cast<const uchar*>(pixels), width, height,
                       qsizetype(strideInPixels * qsizetype(sizeof(std::uint32_t))), QImage::Format_RGB32);
    m_painter.drawImage(QPoint(x, y), image);
    return height;
}

void CQtDrawingContext::FillSolidRect(const RECT& rect, COLORREF color)
{
    if (rect.IsEmpty())
        return;
    m_painter.fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()),
                       QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
}
