#include "platform/core/ProgramVersion.h"

#ifndef OMBRIX_VERSION
#define OMBRIX_VERSION ""
#endif

std::optional<std::string> CProgramVersion::FileVersionOf(std::string_view projectVersion)
{
    if (projectVersion.empty())
        return std::nullopt;
    std::string fields;
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = projectVersion.find('.');
        const std::string_view field = projectVersion.substr(0, dot);
        projectVersion = dot == std::string_view::npos ? std::string_view{} : projectVersion.substr(dot + 1);
        if (i > 0)
            fields += ", ";
        fields += field.empty() ? std::string_view("0") : field;
    }
    return fields;
}

std::optional<std::string> CProgramVersion::CompiledFileVersion()
{
    return FileVersionOf(OMBRIX_VERSION);
}

std::string CProgramVersion::Dotted()
{
    std::string dotted;
    for (const char c : CompiledFileVersion().value_or(""))
        if (c != ' ')
            dotted += c == ',' ? '.' : c;
    return dotted;
}
