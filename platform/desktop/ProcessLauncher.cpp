#include "ProcessLauncher.h"

#include <cerrno>
#include <csignal>
#include <spawn.h>

// glibc reports a failed exec through posix_spawn's result since 2.24; before,
// a missing program looked like one that exited with 127.
#if defined(__GLIBC__) && (__GLIBC__ < 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 24))
#error "posix_spawn of glibc 2.24 or later is needed to see start failures"
#endif

extern char** environ;

namespace {

// Spawn attributes that give the program a clean signal state.
class CSpawnAttributes {
public:
    CSpawnAttributes()
    {
        ::posix_spawnattr_init(&m_attr);
        sigset_t none;
        sigemptyset(&none);
        sigset_t defaults;
        sigemptyset(&defaults);
        sigaddset(&defaults, SIGPIPE);
        ::posix_spawnattr_setsigmask(&m_attr, &none);
        ::posix_spawnattr_setsigdefault(&m_attr, &defaults);
        ::posix_spawnattr_setflags(&m_attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~CSpawnAttributes() { ::posix_spawnattr_destroy(&m_attr); }
    CSpawnAttributes(const CSpawnAttributes&) = delete;
    CSpawnAttributes& operator=(const CSpawnAttributes&) = delete;

    const posix_spawnattr_t* Get() const { return &m_attr; }

private:
    posix_spawnattr_t m_attr;
};

int Spawn(const std::vector<std::string>& argv, pid_t& pid)
{
    if (argv.empty())
        return EINVAL;
    std::vector<char*> pointers;
    pointers.reserve(argv.size() + 1);
    for (const std::string& argument : argv) {
        if (argument.find('\0') != std::string::npos)
            return EINVAL;  // it would arrive cut short
        pointers.push_back(const_cast<char*>(argument.c_str()));
    }
    pointers.push_back(nullptr);
    const CSpawnAttributes attributes;
    return ::posix_spawnp(&pid, argv[0].c_str(), nullptr, attributes.Get(), pointers.data(), environ);
}

}  // namespace

std::optional<CProcess> CProcessLauncher::Start(const std::vector<std::string>& argv, std::error_code* pError)
{
    pid_t pid = -1;
    const int error = Spawn(argv, pid);
    if (pError)
        *pError = std::error_code(error, std::generic_category());
    if (error != 0)
        return std::nullopt;
    return CProcess(pid);
}
