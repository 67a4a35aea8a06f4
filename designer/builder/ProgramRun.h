#pragma once

#include <string>
#include <vector>

namespace designer {

// What a helper program (ldd, dpkg, patchelf) printed, and how it ended.
struct ProgramRun {
    int status = 0;   // its exit status; -1 when a signal ended it
    std::string out;  // its standard output; its errors are dropped

    // Runs argv[0], looked up in PATH, with no input; throws CBundleError
    // when it cannot be started.
    static ProgramRun Of(const std::vector<std::string>& argv);
};

}  // namespace designer
