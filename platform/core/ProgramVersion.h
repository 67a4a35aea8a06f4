#pragma once

#include <optional>
#include <string>
#include <string_view>

// The version of the programs, from the project's version: the about box
// shows it and every program's --version prints it.
class CProgramVersion {
public:
    // The file version of a dotted project version: four fields, the missing
    // ones 0 ("1.0" gives "1, 0, 0, 0"); none for an empty one.
    static std::optional<std::string> FileVersionOf(std::string_view projectVersion);
    // The file version of the version the programs were built with.
    static std::optional<std::string> CompiledFileVersion();
    // The compiled file version with its fields joined by periods ("1.0.0.0").
    static std::string Dotted();
};
