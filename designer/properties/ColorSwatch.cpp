/*
 * Keeps one colour and shows it as a filled bitmap inside the frame; SetColor only stores the
 * colour and schedules the painting, which builds the bitmap afresh each time.
 */
#include "designer/properties/ColorSwatch.h"

#include "imaging/Dib.h"
#include "platform/gui/QtDrawingContext.h"

#include <QPainter>

namespace designer {

CColorSwatch::CColorSwatch(QWidget* parent) : QFrame(parent) {}

void CColorSwatch::SetColor(COLORREF color)
{
    m_crColor = color;
    update();
}

void CColorSwatch::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const QRect inside = contentsRect();
    if (inside.isEmpty())
        return;
    // Painted as the console paints: a bitmap of palette indices.
    CDib dib;
    if (!dib.CreateBlank(inside.width(), inside.height()))
        return;
    dib.Fill(inside.width(), inside.height(), m_crColor);
    QPainter painter(this);
    // The bitmap is drawn at (0, 0), so the origin moves inside the frame's edge.
    painter.translate(inside.topLeft());
    CQtDrawingContext dc(painter);
    dib.Draw(dc, 0, 0);
}

}  // namespace designer
