#pragma once

#include "platform/desktop/Process.h"

#include <optional>
#include <string>
#include <system_error>
#include <vector>

// Starts programs directly, never through a shell: each argument reaches the
// program exactly as given, whatever quotes, ";", "$(...)" or "*" it holds.
class CProcessLauncher {
public:
    // Starts argv[0] with the arguments argv[1...]. argv[0] is looked up on
    // PATH when it holds no slash and used as a path otherwise. The program
    // gets our environment, current folder, stdin, stdout and stderr, an
    // empty signal mask and SIGPIPE at its default action (the caller may
    // block or ignore signals for its own reasons; the program should not
    // inherit that).
    //
    // nullopt when the program cannot be started: missing, not executable,
    // not in a format the system runs (a script without "#!" is not handed to
    // a shell), argv empty, or an argument holding a NUL byte. The reason
    // then goes to *pError when it is given.
    static std::optional<CProcess> Start(const std::vector<std::string>& argv, std::error_code* pError = nullptr);
    // The same, with workingFolder as the program's current folder (ours
    // when empty). A folder that does not exist is a start failure.
    static std::optional<CProcess> StartIn(const std::string& workingFolder, const std::vector<std::string>& argv,
                                           std::error_code* pError = nullptr);
};
