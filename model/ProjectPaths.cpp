#include "model/ProjectPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool IsFile(const std::string& path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string Normal(const std::string& path)
{
    return fs::path(path).lexically_normal().generic_string();
}

// A path of the other system the designer's projects came from: on a drive
// letter or a network share. Never within this folder, and kept as it is
// unless its file is found here.
bool IsForeignAbsolute(const std::string& path)
{
    const bool drive = path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
                       (path[2] == '\\' || path[2] == '/');
    return drive || path.rfind("\\\\", 0) == 0;
}

std::string AsFolder(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

CProjectPaths CProjectPaths::ForProject(const std::string& projectFile)
{
    std::error_code error;
    fs::path file = fs::absolute(projectFile, error);
    if (error)
        return {};
    const std::string folder = AsFolder(file.lexically_normal().parent_path().generic_string());
    const fs::path canonical = fs::weakly_canonical(folder, error);
    return CProjectPaths(folder, error ? folder : AsFolder(canonical.lexically_normal().generic_string()));
}

std::optional<std::string> CProjectPaths::Below(const std::string& path, const std::string& folder)
{
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return std::nullopt;
    return path.substr(folder.size());
}

std::string CProjectPaths::Within(const std::string& relative) const
{
    return Normal(m_strFolder + relative);
}

std::string CProjectPaths::Store(const std::string& path) const
{
    if (path.empty() || m_strFolder.empty() || path.front() != '/')
        return path;
    const std::string normal = Normal(path);
    if (auto below = Below(normal, m_strFolder))
        return *below;
    // The same folder by another way (a link to it, or one of its links
    // followed): within the project all the same.
    const std::size_t slash = normal.rfind('/');
    const std::string canonical = CanonicalFolder(normal.substr(0, slash + 1)) + normal.substr(slash + 1);
    if (auto below = Below(canonical, m_strCanonicalFolder))
        return *below;
    return normal;
}

std::string CProjectPaths::CanonicalFolder(const std::string& folder) const
{
    {
        const std::lock_guard<std::mutex> hold(m_pFolders->lock);
        if (const auto it = m_pFolders->canonical.find(folder); it != m_pFolders->canonical.end())
            return it->second;
    }
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(folder, error);
    const std::string found = error ? folder : AsFolder(canonical.lexically_normal().generic_string());
    const std::lock_guard<std::mutex> hold(m_pFolders->lock);
    m_pFolders->canonical.emplace(folder, found);
    return found;
}

std::optional<std::string> CProjectPaths::Resolve(const std::string& stored) const
{
    if (stored.empty())
        return std::nullopt;
    if (IsForeignAbsolute(stored)) {
        // Its folders as this system writes them, below a root.
        std::string path = stored.substr(stored[1] == ':' ? 2 : 1);
        std::replace(path.begin(), path.end(), '\\', '/');
        return Tail(path);
    }
    if (stored.front() != '/') {
        if (m_strFolder.empty())
            return IsFile(stored) ? std::optional(stored) : std::nullopt;
        const std::string path = Within(stored);
        return IsFile(path) ? std::optional(path) : std::nullopt;
    }
    if (IsFile(stored))
        return Normal(stored);
    return Tail(stored);
}

std::optional<std::string> CProjectPaths::Tail(const std::string& absolute) const
{
    if (m_strFolder.empty())
        return std::nullopt;
    // Moved from another machine: the tail of the old path, within the
    // folder, longest first, down to the file's bare name.
    const std::string normal = Normal(absolute);
    for (std::size_t slash = normal.find('/'); slash != std::string::npos; slash = normal.find('/', slash + 1)) {
        const std::string tail = normal.substr(slash + 1);
        if (tail.empty())
            break;
        const std::string path = Within(tail);
        if (IsFile(path))
            return path;
    }
    return std::nullopt;
}

std::string CProjectPaths::Expand(const std::string& stored) const
{
    if (stored.empty() || !m_pFolders)
        return Expanded(stored);
    {
        const std::lock_guard<std::mutex> hold(m_pFolders->lock);
        if (const auto it = m_pFolders->expanded.find(stored); it != m_pFolders->expanded.end())
            return it->second;
    }
    std::string expanded = Expanded(stored);
    const std::lock_guard<std::mutex> hold(m_pFolders->lock);
    m_pFolders->expanded.emplace(stored, expanded);
    return expanded;
}

std::string CProjectPaths::Expanded(const std::string& stored) const
{
    if (auto found = Resolve(stored))
        return *found;
    if (stored.empty() || stored.front() == '/' || m_strFolder.empty() || IsForeignAbsolute(stored))
        return stored;
    return Within(stored);
}
