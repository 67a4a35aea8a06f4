#include "platform/desktop/ProcessLauncher.h"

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

// File actions that start the program in a folder of its own.
class CSpawnActions {
public:
    CSpawnActions() { ::posix_spawn_file_actions_init(&m_actions); }
    ~CSpawnActions() { ::posix_spawn_file_actions_destroy(&m_actions); }
    CSpawnActions(const CSpawnActions&) = delete;
    CSpawnActions& operator=(const CSpawnActions&) = delete;

    int ChangeFolder(const std::string& folder) { return ::posix_spawn_file_actions_addchdir_np(&m_actions, folder.c_str()); }
    const posix_spawn_file_actions_t* Get() const { return &m_actions; }

private:
    posix_spawn_file_actions_t m_actions;
};

int Spawn(const std::vector<std::string>& argv, const std::string& workingFolder, pid_t& pid)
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
    CSpawnActions actions;
    if (!workingFolder.empty()) {
        if (workingFolder.find('\0') != std::string::npos)
            return EINVAL;
        if (const int error = actions.ChangeFolder(workingFolder))
            return error;
    }
    return ::posix_spawnp(&pid, argv[0].c_str(), workingFolder.empty() ? nullptr : actions.Get(), attributes.Get(),
                          pointers.data(), environ);
}

}  // namespace

std::optional<CProcess> CProcessLauncher::Start(const std::vector<std::string>& argv, std::error_code* pError)
{
    return StartIn(std::string(), argv, pError);
}

std::optional<CProcess> CProcessLauncher::StartIn(const std::string& workingFolder, const std::vector<std::string>& argv,
                                                  std::error_code* pError)
{
    pid_t pid = -1;
    const int error = Spawn(argv, workingFolder, pid);
    if (pError)
        *pError = std::error_code(error, std::generic_category());
    if (error != 0)
        return std::nullopt;
    return CProcess(pid);
}
