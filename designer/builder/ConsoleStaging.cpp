#include "designer/builder/ConsoleStaging.h"

#include "platform/core/FileException.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace designer {

namespace {

namespace fs = std::filesystem;

std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// Whether the build whose staging folder has this name still runs: the
// name holds its process number.
bool BuildRuns(std::string_view name)
{
    name.remove_prefix(std::string_view(CConsoleStaging::kPrefix).size());
    const std::string digits(name.substr(0, name.find('-')));
    char* end = nullptr;
    const long pid = std::strtol(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || pid <= 0)
        return true;  // not one of ours: left alone
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

// Removes the staging folders that killed builds left in folder.
void RemoveLeftovers(const std::string& folder)
{
    std::error_code error;
    for (auto it = fs::directory_iterator(folder, error); !error && it != fs::directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(CConsoleStaging::kPrefix, 0) == 0 && it->is_directory(error) && !it->is_symlink(error) &&
            !BuildRuns(name))
            fs::remove_all(it->path(), error);
    }
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool IsFolder(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

CConsoleStaging::CConsoleStaging(const std::string& consoleFolder) : m_strConsole(WithSeparator(consoleFolder))
{
    RemoveLeftovers(m_strConsole);
    std::string pattern = m_strConsole + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw CFileException::FromErrno(m_strConsole, errno);
    m_strFolder = pattern + "/";
}

CConsoleStaging::~CConsoleStaging()
{
    std::error_code error;
    fs::remove_all(m_strFolder, error);
}

void CConsoleStaging::PutInPlace(const std::vector<std::string>& names) const
{
    // A file where a folder goes, or a folder where a file goes, would
    // stop the renames half way: refused before the first one.
    for (const std::string& name : names) {
        const std::string source = m_strFolder + name;
        const std::string target = m_strConsole + name;
        if (Exists(source) && Exists(target) && IsFolder(source) != IsFolder(target))
            throw CFileException::FromErrno(target, IsFolder(target) ? EISDIR : ENOTDIR);
    }
    for (const std::string& name : names) {
        const std::string source = m_strFolder + name;
        const std::string target = m_strConsole + name;
        if (!Exists(source))
            continue;
        if (IsFolder(source) && IsFolder(target)) {
            // One step: there is always a whole lib/ in the console. The
            // old one ends up here, and goes with the staging folder.
            if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                throw CFileException::FromErrno(target, errno);
            // A file system that cannot exchange: the old folder is moved
            // aside first, so the console is without it for one rename.
            if (::rename(target.c_str(), (m_strFolder + ".old-" + name).c_str()) != 0)
                throw CFileException::FromErrno(target, errno);
        }
        if (::rename(source.c_str(), target.c_str()) != 0)
            throw CFileException::FromErrno(target, errno);
    }
}

}  // namespace designer
