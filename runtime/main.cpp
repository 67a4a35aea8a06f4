// Ombrix: plays the console in the current folder.

#include "runtime/PlayerStartup.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    const int status = runtime::RunPlayer(argc, argv);
    // Workers may still wait for a program the console started; they hold
    // nothing that needs cleaning, so the process ends without waiting.
    std::fflush(nullptr);
    ::_exit(status);
}
