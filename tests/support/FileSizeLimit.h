#pragma once

#include "platform/core/FileException.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs write in a child process whose files may grow to limit bytes (a
// write past it fails rather than ending the process): whether it raised a
// CFileException naming path.
inline ::testing::AssertionResult FailsNamingTheFile(rlim_t limit, const std::string& path,
                                                     const std::function<void()>& write)
{
    const pid_t child = ::fork();
    if (child < 0)
        return ::testing::AssertionFailure() << "no child process";
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limits{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &limits);
        int status = 3;  // written whole
        try {
            write();
        } catch (const CFileException& e) {
            status = e.FileName() == path ? 0 : 4;
        }
        ::_exit(status);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return ::testing::AssertionFailure() << "the child did not end by itself";
    if (WEXITSTATUS(status) != 0)
        return ::testing::AssertionFailure() << "the write should fail with the file's name (status "
                                             << WEXITSTATUS(status) << ")";
    return ::testing::AssertionSuccess();
}
