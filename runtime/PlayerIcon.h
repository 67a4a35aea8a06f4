#pragma once

#include <QIcon>

namespace runtime {

// The player's icon, for its window and its message boxes: its own picture,
// shared with the designer only as a file.
QIcon PlayerIcon();

}  // namespace runtime
