/*
 * Draws the sample text over what QFrame paints. The two setters store a value and queue a repaint
 * with update(), so a font and a colour set in succession normally cost one painting.
 */
#include "designer/properties/FontSample.h"

#include "resources/StringTables.h"

#include <QPainter>

namespace designer {

CFontSample::CFontSample(QWidget* parent) : QFrame(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void CFontSample::SetSampleFont(const QFont& font)
{
    m_font = font;
    update();
}

void CFontSample::SetTextColor(COLORREF color)
{
    m_crText = color;
    update();
}

void CFontSample::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setFont(m_font);
    // COLORREF keeps red in its low byte, so 0x0000FF becomes QColor(255, 0, 0).
    painter.setPen(QColor(GetRValue(m_crText), GetGValue(m_crText), GetBValue(m_crText)));
    painter.drawText(rect().adjusted(3, 3, -3, -3), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::fromStdString(DesignerStrings().Text(strings::designer::kFontSampleText)));
}

}  // namespace designer
