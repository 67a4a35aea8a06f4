#include "HandCursor.h"

#include <QPixmap>

#include "../resources/cursors/hand.xpm"

QCursor HandCursor()
{
    return QCursor(QPixmap(kHandCursor), 5, 0);
}
