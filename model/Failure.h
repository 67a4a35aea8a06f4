#pragma once

// The model's one failure type: Failure, FailureKind and CFailureError.
// They are declared with the file layer so that imaging, below the model,
// reports its bitmaps with them too.
#include "FailureError.h"
