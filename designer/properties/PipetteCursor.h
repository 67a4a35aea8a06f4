#pragma once

#include <QCursor>

namespace designer {

// The colour chooser's eyedropper over its colour cells: 32 x 32, its tip
// (the hot spot) at 10, 19, drawn here so that nothing is loaded.
QCursor PipetteCursor();

}  // namespace designer
