/*
 * Runs a program to its end and collects its standard output through a pipe. The order matters:
 * spawn, close the parent's write end, read until end of file, then wait for the exit status.
 */
#include "designer/builder/ProgramRun.h"

#include "designer/builder/BundleError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace designer {

ProgramRun ProgramRun::Of(const std::vector<std::string>& argv)
{
    int pipeEnds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child; the copy made on descriptor
    // 1 stays open there.
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw CBundleError("cannot start " + argv.front() + ": " + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, args.front(), &actions, nullptr, args.data(), environ);
    // The write end must be closed here too, or the read below would never see end of file.
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0) {
        ::close(pipeEnds[0]);
        // posix_spawnp returns its error number, so errno is not used.
        throw CBundleError("cannot start " + argv.front() + ": " + std::strerror(spawned));
    }
    ProgramRun run;
    char buffer[65536];
    // Reading comes before waitpid because a child that fills the pipe blocks until it is drained.
    for (;;) {
        const ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got > 0)
            run.out.append(buffer, static_cast<std::size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeEnds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace designer
