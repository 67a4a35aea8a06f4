#pragma once

#include "resources/StringNumbers.h"
#include "platform/core/StringTable.h"

// The two programs' string tables. Some numbers mean different texts in
// the two programs, so each has its own table.
const CStringTable& DesignerStrings();
const CStringTable& RuntimeStrings();
