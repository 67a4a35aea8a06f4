#pragma once

#include "model/Failure.h"

#include <string>

namespace runtime {

// The player's text for a failure of the model. The player loads two
// files, the archive and the data file, each by its bare name; a failure
// names its file, and each file has its own texts.
std::string MessageFor(const Failure& failure);

}  // namespace runtime
