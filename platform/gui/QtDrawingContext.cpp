#include "QtDrawingContext.h"

#include "QtTextLayouts.h"

#include "Font.h"
#include "QtFontFactory.h"
#include "QtStoredText.h"

#include <QBrush>
#include <QColor>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace {

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

QRect ToQRect(const RECT& rect)
{
    return QRect(rect.left, rect.top, rect.Width(), rect.Height());
}

// The lines of text: CR LF, CR and LF each end one; a break at the end
// leaves an empty last line, and no text is one empty line.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines << text.mid(start, i - start);
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lines << text.mid(start);
    return lines;
}

// Fills rect with a one-bit pattern: only the pattern's set pixels are
// painted, whatever the caller left as the background mode.
void FillPattern(QPainter& painter, const QRect& rect, COLORREF color, Qt::BrushStyle pattern)
{
    const Qt::BGMode mode = painter.backgroundMode();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.fillRect(rect, QBrush(ToQColor(color), pattern));
    painter.setBackgroundMode(mode);
}

}  // namespace

CQtDrawingContext::CQtDrawingContext(QPainter& painter)
    : m_painter(painter), m_fontDefault(painter.font()), m_font(m_fontDefault)
{
}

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
    m_painter.fillRect(ToQRect(rect), ToQColor(color));
}

COLORREF CQtDrawingContext::SetTextColor(COLORREF color)
{
    return std::exchange(m_crText, color);
}

const CFont* CQtDrawingContext::SelectFont(const CFont* font)
{
    // Converted here once rather than at every text operation.
    m_font = font ? CQtFontFactory::FontFor(font->GetLogFont()) : m_fontDefault;
    return std::exchange(m_pFont, font);
}

RECT CQtDrawingContext::CalcTextRect(const std::string& text, const RECT& rect)
{
    const QFontMetrics metrics(m_font, m_painter.device());
    const QStringList lines = SplitLines(FromStored(text));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, CQtTextLayouts::Advance(m_font, metrics, line));
    const int height = int(lines.size()) * (metrics.ascent() + metrics.descent());
    return {rect.left, rect.top, rect.left + width, rect.top + height};
}

void CQtDrawingContext::DrawText(const std::string& text, const RECT& rect)
{
    const QFontMetrics metrics(m_font, m_painter.device());
    const int lineHeight = metrics.ascent() + metrics.descent();
    const QStringList lines = SplitLines(FromStored(text));

    m_painter.save();
    m_painter.setFont(m_font);
    m_painter.setPen(ToQColor(m_crText));
    m_painter.setBackgroundMode(Qt::TransparentMode);
    if (m_font.styleStrategy() & QFont::NoAntialias)
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    int top = rect.top;
    for (const QString& line : lines) {
        m_painter.drawStaticText(QPoint(rect.left, top), CQtTextLayouts::For(m_font, line));
        top += lineHeight;
    }
    m_painter.restore();
}

void CQtDrawingContext::DrawRectOutline(const RECT& rect, LineStyle style, COLORREF color)
{
    if (rect.IsEmpty())
        return;
    // Four one-pixel bands rather than a pen: they land on exactly the
    // pixels inside rect. A dotted one is a checkerboard anchored at the
    // brush origin, not at rect, so its dots alternate along every side and
    // round the corners.
    const QRect r = ToQRect(rect);
    const QRect bands[] = {
        QRect(r.left(), r.top(), r.width(), 1),
        QRect(r.left(), r.bottom(), r.width(), 1),
        QRect(r.left(), r.top(), 1, r.height()),
        QRect(r.right(), r.top(), 1, r.height()),
    };
    for (const QRect& band : bands) {
        if (style == LineStyle::Solid)
            m_painter.fillRect(band, ToQColor(color));
        else
            FillPattern(m_painter, band, color, Qt::Dense4Pattern);
    }
}

void CQtDrawingContext::FillHatchedRect(const RECT& rect, COLORREF color)
{
    if (rect.IsEmpty())
        return;
    // The pattern is anchored at the brush origin too, so that hatched
    // areas drawn side by side join up.
    FillPattern(m_painter, ToQRect(rect), color, Qt::BDiagPattern);
}
