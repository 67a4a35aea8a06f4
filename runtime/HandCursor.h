#pragma once

#include <QCursor>

namespace runtime {

// The hand shown over links that ask for it: the player's own cursor image.
QCursor HandCursor();

}  // namespace runtime
