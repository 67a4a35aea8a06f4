#pragma once

#include "platform/core/StringTable.h"

#include <string>
#include <utility>
#include <vector>

namespace designer {

// A message of a build by its number in the designer's string table and
// its inserts, so that callers can tell messages apart and the text is
// made only where it is shown.
struct BuildMessage {
    BuildMessage() = default;
    BuildMessage(int number, std::vector<MessageInsert> values, std::string why = {})
        : id(number), inserts(std::move(values)), reason(std::move(why))
    {
    }

    int id = 0;
    std::vector<MessageInsert> inserts;
    // The system's reason for a failed file ("No space left on device"),
    // shown as the last line of the text; empty when there is none.
    std::string reason;

    // The text as the designer shows it.
    std::string Text() const;

    bool operator==(const BuildMessage&) const = default;
};

}  // namespace designer
