#pragma once

#include <sys/resource.h>

#include <string>

// A limit on the address space of a program a test starts, so that one
// asking for gigabytes fails that allocation at once instead of taking the
// machine's memory: what it must not allocate shows as a failure, never as
// time. AddressSanitizer maps terabytes of shadow memory before main, so
// under it no limit is set.
namespace address_space {

constexpr rlim_t kLimit = rlim_t(1) << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLimited = false;
#else
constexpr bool kLimited = true;
#endif

// For the child, between fork and exec.
inline void LimitThisProcess()
{
    if (!kLimited)
        return;
    const rlimit limit{kLimit, kLimit};
    ::setrlimit(RLIMIT_AS, &limit);
}

// The same as a shell's words to run before a command: "ulimit -v KB; ".
inline std::string ShellPrefix()
{
    return kLimited ? "ulimit -v " + std::to_string(kLimit / 1024) + "; " : std::string();
}

}  // namespace address_space
