#include "platform/core/FileDialogs.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The non-empty pieces of text between any of the separators, trimmed.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> pieces;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of(separators), text.size());
        if (const std::string_view piece = Trimmed(text.substr(0, end)); !piece.empty())
            pieces.push_back(piece);
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return pieces;
}

// Patterns match names without regard to case: a name showing "*.BMP"
// shows the pattern "*.bmp".
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool SamePatterns(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    return std::ranges::equal(a, b, SameIgnoringCase);
}

// The name without the patterns it shows in parentheses at its end
// ("Images (*.bmp;*.dib)", also with ',' or ' ' between them); the name as
// it is when it shows other text or none there.
std::string_view WithoutShownPatterns(std::string_view name, const std::vector<std::string_view>& patterns)
{
    const std::size_t open = name.rfind('(');
    if (name.empty() || name.back() != ')' || open == std::string_view::npos)
        return name;
    const std::string_view shown = name.substr(open + 1, name.size() - open - 2);
    return SamePatterns(Pieces(shown, "; ,"), patterns) ? Trimmed(name.substr(0, open)) : name;
}

}  // namespace

CFileDialogs::~CFileDialogs() = default;

std::vector<std::string> CFileDialogs::NameFilters(const std::string& filter)
{
    std::vector<std::string> entries;
    std::string_view rest = filter;
    while (!rest.empty()) {
        const std::size_t nameEnd = rest.find('|');
        if (nameEnd == std::string_view::npos)
            break;  // a name without patterns
        const std::string_view name = Trimmed(rest.substr(0, nameEnd));
        rest.remove_prefix(nameEnd + 1);
        const std::size_t patternsEnd = std::min(rest.find('|'), rest.size());
        const std::vector<std::string_view> patterns = Pieces(rest.substr(0, patternsEnd), ";");
        rest.remove_prefix(std::min(patternsEnd + 1, rest.size()));
        if (name.empty() || patterns.empty())
            break;  // the end: "||"

        std::string shown;
        for (const std::string_view pattern : patterns) {
            if (!shown.empty())
                shown += ' ';
            shown += pattern == "*.*" ? "*" : pattern;  // names without a dot too
        }
        const std::string_view base = WithoutShownPatterns(name, patterns);
        entries.push_back(base.empty() ? "(" + shown + ")" : std::string(base) + " (" + shown + ")");
    }
    return entries;
}

std::string CFileDialogs::WithDefaultExtension(const std::string& path, const std::string& defaultExtension)
{
    const std::size_t nameStart = path.find_last_of('/') + 1;  // 0 without a folder
    if (defaultExtension.empty() || nameStart == path.size() || path.find('.', nameStart) != std::string::npos)
        return path;
    return path + "." + defaultExtension;
}
