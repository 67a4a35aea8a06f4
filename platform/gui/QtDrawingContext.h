#pragma once

#include "platform/core/DrawingContext.h"
#include "platform/core/Font.h"
#include "platform/gui/QtTextLayouts.h"

#include <QByteArray>
#include <QFont>

#include <optional>
#include <string>

class QPainter;

// Draws through a QPainter: onto a widget while it paints, or onto a QImage.
// Text takes the painter's font at construction as the default font.
class CQtDrawingContext : public CDrawingContext {
public:
    explicit CQtDrawingContext(QPainter& painter);

    int DrawImage(int x, int y, int width, int height, const std::uint32_t* pixels,
                  std::ptrdiff_t strideInPixels) override;
    void FillSolidRect(const RECT& rect, COLORREF color) override;

    COLORREF SetTextColor(COLORREF color) override;
    COLORREF GetTextColor() const override { return m_crText; }
    const CFont* SelectFont(const CFont* font) override;

    RECT CalcTextRect(std::string_view text, const RECT& rect) override;
    void DrawText(std::string_view text, const RECT& rect) override;

    void DrawRectOutline(const RECT& rect, LineStyle style, COLORREF color) override;
    void FillHatchedRect(const RECT& rect, COLORREF color) override;
    void ExpectFrameTexts(std::size_t count) override;

    QPainter& Painter() { return m_painter; }
    // The Qt font text is drawn in now.
    const QFont& CurrentFont() const { return m_font; }

private:
    // The layout of text in the current font, from the shared cache; the
    // last one is kept, as a text is measured and then drawn.
    const CQtTextBlock& BlockFor(std::string_view text);
    // Whether text drawn now may come from cached pixels, the same pixels
    // as its glyphs would give.
    bool DrawsCachedPixels() const;

    QPainter& m_painter;
    QFont m_fontDefault;
    QFont m_font;
    const CFont* m_pFont = nullptr;
    QByteArray m_fontKey;  // CQtTextLayouts::FontKey of m_font; empty until needed for the default font
    QByteArray m_fontDefaultKey;
    std::optional<LOGFONT> m_lastStored;  // the last stored font converted, and what it gave
    QFont m_lastStoredFont;
    QByteArray m_lastStoredKey;
    COLORREF m_crText = 0;
    QByteArray m_lastBlockFont;
    std::string m_strLastBlock;
    CQtTextBlock m_lastBlock;
    // In a frame's paint: the bytes of the cached pixels it drew so far,
    // which the cache keeps room for.
    bool m_bFramePaint = false;
    qsizetype m_nFramePixelBytes = 0;
};
