#pragma once

#include "designer/builder/BuildMessage.h"

#include "model/Failure.h"

namespace designer {

// The designer's message for a failure of the model: its number in the
// designer's string table with its inserts, the text made where it is
// shown (Text()). In the Qt-free part of the designer, so that the shell,
// the build and omtool say the same.
BuildMessage MessageFor(const Failure& failure);

}  // namespace designer
