#pragma once

#include "platform/core/Font.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QStaticText>

#include <cstdint>
#include <string>

class QPaintDevice;

// One text laid out in one font: its lines (CR LF, CR and LF each end one)
// and what they measure.
struct CQtTextBlock {
    QList<QStaticText> lines;
    int width = 0;       // the widest line's advance
    int lineHeight = 0;  // ascent + descent
};

// A text drawn once onto a transparent image; offset is where the image's
// top-left lies from the text's top-left.
struct CQtTextPixels {
    QImage image;
    QPoint offset;
};

// Laid-out, measured and drawn texts, kept between paints: a frame shows
// the same texts at every paint, and laying a line out or measuring it costs
// far more than drawing it. Entries are found by what makes them (the
// font's key, the text's bytes, the colour), never by an object's address,
// so a changed text or font finds or makes another entry and none can be
// stale; the least recently used go when a cache is full. A frame's paint
// says how much of the caches it needs, and they grow to hold the largest
// frame painted and still have their own room beside it: a frame's texts
// that did not all fit would all be made again at every paint, as each
// paint pushes out the ones the next paint needs first. Thread-safe.
class CQtTextLayouts {
public:
    // The room beside what the largest frame painted needs.
    static constexpr int kMaxBlocks = 4096;
    static constexpr qsizetype kMaxPixelBytes = qsizetype(16) << 20;

    // A key that names font as device measures it: equal keys, equal
    // layouts. The stored font when there is one, else Qt's own key.
    static QByteArray FontKey(const LOGFONT* stored, const QFont& font, const QPaintDevice* device);

    // The layout of text (stored bytes) in font on device; fontKey is
    // FontKey of the same.
    static CQtTextBlock Block(const QByteArray& fontKey, const QFont& font, const QPaintDevice* device,
                              std::string_view text);
    // block, the layout of text in the font fontKey names, drawn in colour
    // without antialiasing of shapes. Only for fonts drawn without
    // antialiasing: their pixels are either the colour or untouched, so
    // drawing the image gives exactly the pixels drawing the glyphs gives.
    // heldBytes: the pixels a frame's paint drew before this text, which
    // stay kept while this one is added.
    static CQtTextPixels Pixels(const QByteArray& fontKey, std::string_view text, const CQtTextBlock& block,
                                const QFont& font, const QPaintDevice* device, QRgb colour, qsizetype heldBytes = 0);
    // A frame's paint lays out count texts: they are kept, kMaxBlocks more
    // beside them.
    static void HoldBlocks(qsizetype count);

    // Empties the caches, back to their first sizes.
    static void Clear();
    static int BlockCount();
    static int PixelsCount();
    static qsizetype PixelBytes();
    // How many layouts and pixel images were made, since the start.
    static std::uint64_t BlocksMade();
    static std::uint64_t PixelsMade();
};
