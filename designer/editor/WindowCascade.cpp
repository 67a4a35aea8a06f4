/*
 * Derives each place from the last one given, so every call advances the cascade.
 */
#include "designer/editor/WindowCascade.h"

#include <algorithm>

namespace designer {

QPoint CWindowCascade::Place(QSize outer, QSize area, int step)
{
    QPoint at;
    if (!m_last) {
        // A window larger than the area starts at 0, keeping its top left corner inside.
        at = {std::max(0, area.width() / 2 - outer.width() / 2), std::max(0, area.height() / 2 - outer.height() / 2)};
    } else {
        at = *m_last + QPoint(step, step);
        if (at.x() + outer.width() > area.width() || at.y() + outer.height() > area.height())
            at = {0, 0};
    }
    m_last = at;
    return at;
}

}  // namespace designer
