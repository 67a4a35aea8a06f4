/*
 * Draws small push-button pictures in code and shows the one that fits the button's state. A glyph
 * is a function that paints one symbol in a given colour and offset; Draw puts it on a raised or
 * sunken face, and DrawAll calls Draw once for each state. The button keeps the finished pixmaps,
 * so painting only picks one, copies it and adds the focus rectangle.
 */
#include "designer/properties/SheetBitmapButton.h"

#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace designer {

namespace {

const QColor kFace(192, 192, 192);
const QColor kShadow(128, 128, 128);
const QColor kDarkShadow(0, 0, 0);
const QColor kHighlight(255, 255, 255);

enum class Look { Up, Down, Disabled };

// A glyph drawn in the given colour, moved by offset; a disabled one in a
// flat colour only.
using Glyph = std::function<void(QPainter&, const QColor&, QPointF offset, bool enabled)>;

// The face of a button in the window system's classic look: raised, or
// sunken with its glyph pushed one pixel down and right; a disabled glyph
// is grey over a white emboss.
QPixmap Draw(QSize size, Look look, const QColor& glyphColor, const Glyph& glyph)
{
    QPixmap pixmap(size);
    pixmap.fill(kFace);
    QPainter p(&pixmap);
    const int w = size.width(), h = size.height();
    // Draws one bevel ring, inset pixels from the border. The top and left lines stop one pixel
    // short, so the two corners they share with the bottom and right lines take the darker colour:
    // at width 24 and inset 0 the top line runs from 0 to 22, and the right line stands at 23.
    const auto edge = [&](const QColor& topLeft, const QColor& bottomRight, int inset) {
        p.setPen(topLeft);
        p.drawLine(inset, inset, w - 2 - inset, inset);
        p.drawLine(inset, inset, inset, h - 2 - inset);
        p.setPen(bottomRight);
        p.drawLine(inset, h - 1 - inset, w - 1 - inset, h - 1 - inset);
        p.drawLine(w - 1 - inset, inset, w - 1 - inset, h - 1 - inset);
    };
    if (look == Look::Down) {
        p.setPen(kDarkShadow);
        // A one-pixel outline covers one pixel more than the size given, hence w - 1 to end on the
        // last column; the inner ring starts at 1 and therefore takes w - 3.
        p.drawRect(0, 0, w - 1, h - 1);
        p.setPen(kShadow);
        p.drawRect(1, 1, w - 3, h - 3);
    } else {
        edge(kHighlight, kDarkShadow, 0);
        edge(kFace, kShadow, 1);
    }
    // Switched on only now, so that the straight edge lines stay sharp and just the glyph is
    // smoothed.
    p.setRenderHint(QPainter::Antialiasing);
    switch (look) {
    case Look::Up: glyph(p, glyphColor, {0, 0}, true); break;
    case Look::Down: glyph(p, glyphColor, {1, 1}, true); break;
    case Look::Disabled:
        // The white copy must come first, since the grey one is painted over it and leaves only a
        // rim of white at the lower right.
        glyph(p, kHighlight, {1, 1}, false);
        glyph(p, kShadow, {0, 0}, false);
        break;
    }
    return pixmap;
}

// QPixmap needs the GUI application to exist, so the pictures cannot be made before it. The order
// of the three must match the members of Pictures.
CSheetBitmapButton::Pictures DrawAll(QSize size, const QColor& color, const Glyph& glyph)
{
    return {Draw(size, Look::Up, color, glyph), Draw(size, Look::Down, color, glyph),
            Draw(size, Look::Disabled, color, glyph)};
}

}  // namespace

CSheetBitmapButton::CSheetBitmapButton(Pictures pictures, QWidget* parent)
    : QAbstractButton(parent), m_pictures(std::move(pictures))
{
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

QSize CSheetBitmapButton::sizeHint() const
{
    return m_pictures.up.size();
}

void CSheetBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Disabled is tested first and so wins over the pressed state.
    const QPixmap& picture = !isEnabled() ? m_pictures.disabled : isDown() ? m_pictures.down : m_pictures.up;
    p.drawPixmap(0, 0, picture);
    if (hasFocus()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // Leaves three pixels free on each side: in a 24 pixel picture the outline runs from 3 to
        // 20.
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
}

CSheetBitmapButton::Pictures CSheetBitmapButton::QuestionMark()
{
    const Glyph mark = [](QPainter& p, const QColor& color, QPointF offset, bool enabled) {
        QFont font(QStringLiteral("Sans Serif"));
        font.setBold(true);
        font.setPixelSize(17);
        QPainterPath path;
        path.addText(0, 0, font, QStringLiteral("?"));
        const QRectF bounds = path.boundingRect();
        // Text is laid out from its baseline, so the glyph's real bounds are measured and their
        // centre moved to (12, 12), the middle of the 24 x 24 face, before the offset is added.
        path.translate(QPointF(12, 12) - bounds.center() + offset);
        // A dark outline keeps the yellow readable on the grey face.
        p.setPen(enabled ? QPen(QColor(96, 96, 0), 1) : QPen(Qt::NoPen));
        p.setBrush(color);
        p.drawPath(path);
    };
    return DrawAll({24, 24}, Qt::yellow, mark);
}

CSheetBitmapButton::Pictures CSheetBitmapButton::Speaker()
{
    const Glyph speaker = [](QPainter& p, const QColor& color, QPointF offset, bool) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        const QPolygonF body({{5, 9}, {8, 9}, {12, 5}, {12, 17}, {8, 13}, {5, 13}});
        p.drawPolygon(body.translated(offset));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(color, 1.3));
        // Two sound waves, with radius 3 and 7, around the point (12, 11). Qt counts arc angles in
        // sixteenths of a degree from three o'clock, so each spans from -50 to +50 degrees and
        // opens to the right.
        for (int r = 3; r <= 7; r += 4)
            p.drawArc(QRectF(12 - r, 11 - r, 2 * r, 2 * r).translated(offset), -50 * 16, 100 * 16);
    };
    return DrawAll({24, 22}, Qt::black, speaker);
}

}  // namespace designer
