#include "platform/core/StringTable.h"

#include <charconv>
#include <stdexcept>

namespace {

std::string Unescape(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        default: out += text[i]; break;  // \\ and \" stand for themselves
        }
    }
    return out;
}

std::string InsertText(const MessageInsert& insert)
{
    if (const auto* text = std::get_if<std::string>(&insert))
        return *text;
    return std::to_string(std::get<std::int64_t>(insert));
}

}  // namespace

CStringTable::CStringTable(std::string_view data)
{
    int lineNumber = 0;
    while (!data.empty()) {
        ++lineNumber;
        const auto end = data.find('\n');
        std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view{} : data.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const auto tab = line.find('\t');
        int id = 0;
        const auto [ptr, ec] = std::from_chars(line.data(), line.data() + std::min(tab, line.size()), id);
        if (tab == std::string_view::npos || ec != std::errc{} || ptr != line.data() + tab)
            throw std::invalid_argument("string table line " + std::to_string(lineNumber) + " is not NUMBER<TAB>TEXT");
        // A text holds no raw TAB (it writes \t), so a second TAB ends the
        // optional name column, which only the build reads.
        std::string_view text = line.substr(tab + 1);
        if (const auto nameEnd = text.find('\t'); nameEnd != std::string_view::npos)
            text.remove_prefix(nameEnd + 1);
        if (!m_texts.emplace(id, Unescape(text)).second)
            throw std::invalid_argument("string table repeats number " + std::to_string(id));
    }
}

const std::string& CStringTable::Text(int id) const
{
    const auto it = m_texts.find(id);
    if (it == m_texts.end())
        throw std::out_of_range("no string " + std::to_string(id));
    return it->second;
}

std::string CStringTable::Format(int id, std::initializer_list<MessageInsert> inserts) const
{
    return FormatMessageText(Text(id), inserts);
}

std::string FormatMessageText(std::string_view pattern, std::initializer_list<MessageInsert> inserts)
{
    std::string out;
    auto next = inserts.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const char following = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        if (c == '%' && following == '%') {
            out += '%';
            ++i;
        } else if (c == '%' && (following == 's' || following == 'd') && next != inserts.end()) {
            out += InsertText(*next++);
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
