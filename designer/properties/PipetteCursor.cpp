#include "designer/properties/PipetteCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace designer {

QCursor PipetteCursor()
{
    constexpr int kSize = 32;
    const QPoint tip(10, 19);
    QPixmap picture(kSize, kSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The glass tube runs up and to the right from the tip, the rubber bulb
    // sits on its far end: drawn along the tube's axis and then turned.
    painter.translate(tip);
    painter.rotate(-45);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::white);
    QPainterPath tube;
    tube.moveTo(0, 0);
    tube.lineTo(3, -2);
    tube.lineTo(13, -2);
    tube.lineTo(13, 2);
    tube.lineTo(3, 2);
    tube.closeSubpath();
    painter.drawPath(tube);
    painter.setBrush(Qt::black);
    painter.drawRect(QRect(13, -4, 2, 8));  // the collar
    painter.drawRoundedRect(QRect(15, -3, 7, 6), 3, 3);  // the bulb
    painter.end();
    return QCursor(picture, tip.x(), tip.y());
}

}  // namespace designer
