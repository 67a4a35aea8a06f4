#include "designer/builder/BuildMessage.h"

#include "resources/StringTables.h"

namespace designer {

namespace {

// The message that names forbidden characters shows them on a line of
// their own.
constexpr int kForbiddenCharactersMessage = 61283;
constexpr int kForbiddenCharacters = strings::designer::kForbiddenNameCharacters;

}  // namespace

std::string BuildMessage::Text() const
{
    const std::string& pattern = DesignerStrings().Text(id);
    std::string text;
    switch (inserts.size()) {
    case 0: text = FormatMessageText(pattern, {}); break;
    case 1: text = FormatMessageText(pattern, {inserts[0]}); break;
    default: text = FormatMessageText(pattern, {inserts[0], inserts[1]}); break;
    }
    if (id == kForbiddenCharactersMessage)
        text += "\n" + DesignerStrings().Text(kForbiddenCharacters);
    if (!reason.empty())
        text += "\n" + reason;
    return text;
}

}  // namespace designer
