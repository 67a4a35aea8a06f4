#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <variant>

// One insert of a formatted message: text for %s, a number for %d.
using MessageInsert = std::variant<std::string, std::int64_t>;

// A program's numbered user-interface texts, parsed from its table data:
// one "NUMBER<TAB>TEXT" or "NUMBER<TAB>Name<TAB>TEXT" line per string,
// C-style escapes in the text, '#' comment lines and blank lines ignored.
class CStringTable {
public:
    CStringTable() = default;
    explicit CStringTable(std::string_view data);

    bool Has(int id) const { return m_texts.count(id) != 0; }
    // The text of string id; throws std::out_of_range for an unknown number.
    const std::string& Text(int id) const;
    // The text with its %s and %d replaced by the inserts in order.
    std::string Format(int id, std::initializer_list<MessageInsert> inserts) const;
    std::size_t Size() const { return m_texts.size(); }

private:
    std::map<int, std::string> m_texts;
};

// Replaces %s and %d in pattern by the inserts in order; "%%" gives "%".
// A placeholder without an insert is kept as it stands.
std::string FormatMessageText(std::string_view pattern, std::initializer_list<MessageInsert> inserts);
