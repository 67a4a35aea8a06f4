#pragma once

// The model's one failure type: Failure (one struct per kind, in
// namespace failure) and CFailureError.
// They are declared with the file layer so that imaging, below the model,
// reports its bitmaps with them too.
#include "platform/core/FailureError.h"
