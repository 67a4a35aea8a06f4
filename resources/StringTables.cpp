/*
 * Builds each table from its byte array at the first call, once even when threads race, and
 * returns that same object afterwards. The view copies nothing; the arrays last as long as the
 * process.
 */
#include "resources/StringTables.h"

#include <cstddef>
#include <string_view>

extern const unsigned char kDesignerStrings[];
extern const std::size_t kDesignerStringsSize;
extern const unsigned char kRuntimeStrings[];
extern const std::size_t kRuntimeStringsSize;

namespace {
std::string_view View(const unsigned char* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}
}  // namespace

const CStringTable& DesignerStrings()
{
    static const CStringTable table(View(kDesignerStrings, kDesignerStringsSize));
    return table;
}

const CStringTable& RuntimeStrings()
{
    static const CStringTable table(View(kRuntimeStrings, kRuntimeStringsSize));
    return table;
}
