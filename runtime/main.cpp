// Ombrix: plays the console in the current folder.

#include "runtime/PlayerStartup.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    runtime::StartOptions options;
    options.endProcess = true;
    // Ends the process itself; for a return all the same (workers may
    // still wait for a program the console started), without waiting.
    const int status = runtime::RunPlayer(argc, argv, options);
    std::fflush(nullptr);
    ::_exit(status);
}
