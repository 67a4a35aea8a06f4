#pragma once

#include <string>

struct ConsoleSettings;

namespace designer {

// The script beside autorun.inf that starts the program from a medium on
// systems that run shell scripts rather than reading autorun.inf.
inline constexpr char kAutorunScriptName[] = "autorun.sh";

// Where a build puts the console: the five paths a project keeps of its
// last build.
struct BuildLocation {
    std::string buildFolder;    // ends with "/"
    std::string archivePath;    // buildFolder + "Ombrix.omr"
    std::string programFolder;  // the build folder
    std::string programName;    // the program file, without a folder
    std::string dataFilePath;   // buildFolder + "Ombrix.dat"

    // The location a project keeps, and keeping one in a project.
    static BuildLocation Of(const ConsoleSettings& settings);
    void StoreIn(ConsoleSettings& settings) const;

    bool operator==(const BuildLocation&) const = default;
};

}  // namespace designer
