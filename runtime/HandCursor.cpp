#include "runtime/HandCursor.h"

#include <QPixmap>

#include "resources/cursors/hand.xpm"

namespace runtime {

QCursor HandCursor()
{
    return QCursor(QPixmap(kHandCursor), 5, 0);
}

}  // namespace runtime
