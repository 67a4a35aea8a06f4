#include "runtime/PlayerIcon.h"

#include <QPixmap>

#include "resources/icons/player.xpm"

namespace runtime {

QIcon PlayerIcon()
{
    return QIcon(QPixmap(kPlayerIcon));
}

}  // namespace runtime
