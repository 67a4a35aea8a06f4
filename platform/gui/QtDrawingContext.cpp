#include "platform/gui/QtDrawingContext.h"

#include "platform/gui/QtTextLayouts.h"

#include "platform/core/Font.h"
#include "platform/gui/QtFontFactory.h"

#include <QBrush>
#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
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
    // Converted here once rather than at every text operation. The key is
    // made from the font's value, as a font can change in place; the last
    // stored font converted is kept, as the texts of a frame mostly share
    // one font and each selects it in turn.
    if (!font) {
        m_font = m_fontDefault;
        m_fontKey = QByteArray();
    } else {
        if (!m_lastStored || !(*m_lastStored == font->GetLogFont())) {
            m_lastStored = font->GetLogFont();
            m_lastStoredFont = CQtFontFactory::FontFor(*m_lastStored);
            m_lastStoredKey = CQtTextLayouts::FontKey(&*m_lastStored, m_lastStoredFont, m_painter.device());
        }
        m_font = m_lastStoredFont;
        m_fontKey = m_lastStoredKey;
    }
    return std::exchange(m_pFont, font);
}

const CQtTextBlock& CQtDrawingContext::BlockFor(std::string_view text)
{
    if (m_fontKey.isEmpty()) {
        // The default font's key costs far more to make: once per context.
        if (m_fontDefaultKey.isEmpty())
            m_fontDefaultKey = CQtTextLayouts::FontKey(nullptr, m_fontDefault, m_painter.device());
        m_fontKey = m_fontDefaultKey;
    }
    if (text != m_strLastBlock || m_fontKey != m_lastBlockFont || m_lastBlock.lines.isEmpty()) {
        m_lastBlock = CQtTextLayouts::Block(m_fontKey, m_font, m_painter.device(), text);
        m_strLastBlock = text;
        m_lastBlockFont = m_fontKey;
    }
    return m_lastBlock;
}

bool CQtDrawingContext::DrawsCachedPixels() const
{
    // Antialiased glyphs blend with what lies below them (by subpixel and
    // gamma where the target allows), which an image drawn over it cannot
    // repeat; one-bit glyphs only cover pixels, at whole-pixel places.
    const QTransform& transform = m_painter.worldTransform();
    return (m_font.styleStrategy() & QFont::NoAntialias) && !m_painter.testRenderHint(QPainter::Antialiasing) &&
           m_painter.compositionMode() == QPainter::CompositionMode_SourceOver && m_painter.opacity() == 1.0 &&
           transform.type() <= QTransform::TxTranslate && transform.dx() == std::trunc(transform.dx()) &&
           transform.dy() == std::trunc(transform.dy()) && m_painter.device() &&
           m_painter.device()->devicePixelRatio() == 1.0;
}

void CQtDrawingContext::ExpectFrameTexts(std::size_t count)
{
    m_bFramePaint = true;
    m_nFramePixelBytes = 0;
    CQtTextLayouts::HoldBlocks(qsizetype(count));
}

RECT CQtDrawingContext::CalcTextRect(std::string_view text, const RECT& rect)
{
    const CQtTextBlock& block = BlockFor(text);
    return {rect.left, rect.top, rect.left + block.width, rect.top + int(block.lines.size()) * block.lineHeight};
}

void CQtDrawingContext::DrawText(std::string_view text, const RECT& rect)
{
    const CQtTextBlock& block = BlockFor(text);
    if (DrawsCachedPixels()) {
        const CQtTextPixels pixels = CQtTextLayouts::Pixels(m_fontKey, text, block, m_font, m_painter.device(),
                                                            ToQColor(m_crText).rgb(), m_nFramePixelBytes);
        if (m_bFramePaint)
            m_nFramePixelBytes += pixels.image.sizeInBytes();
        m_painter.drawImage(QPoint(rect.left, rect.top) + pixels.offset, pixels.image);
        return;
    }

    m_painter.save();
    m_painter.setFont(m_font);
    m_painter.setPen(ToQColor(m_crText));
    m_painter.setBackgroundMode(Qt::TransparentMode);
    if (m_font.styleStrategy() & QFont::NoAntialias)
        m_painter.setRenderHint(QPainter::TextAntialiasing, false);
    int top = rect.top;
    for (const QStaticText& line : block.lines) {
        m_painter.drawStaticText(QPoint(rect.left, top), line);
        top += block.lineHeight;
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
