#pragma once

#include <QPoint>
#include <QSize>

#include <optional>

namespace designer {

// Where editor windows open in the workspace: the first in the middle,
// each next one a step right of and below the last, and back at the top
// left once it would reach out of the workspace, so that no window opens
// on top of the one before.
class CWindowCascade {
public:
    // The top left of a window of size outer opening in area; step is the
    // height of a window's caption.
    QPoint Place(QSize outer, QSize area, int step);
    // The next window opens in the middle again (a project replaced the
    // frames).
    void Restart() { m_last.reset(); }

private:
    std::optional<QPoint> m_last;
};

}  // namespace designer
