#pragma once

#include "StringTable.h"

#include <string>
#include <vector>

namespace designer {

// A message of a build by its number in the designer's string table and
// its inserts, so that callers can tell messages apart and the text is
// made only where it is shown.
struct BuildMessage {
    int id = 0;
    std::vector<MessageInsert> inserts;

    // The text as the designer shows it.
    std::string Text() const;

    bool operator==(const BuildMessage&) const = default;
};

}  // namespace designer
