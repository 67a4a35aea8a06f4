#pragma once

#include "tests/support/TempDir.h"
#include "designer/shell/ProjectLock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

// A process id that no process has: a child that has ended and been reaped.
inline std::int64_t DeadPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// A live process other than this one.
inline std::int64_t LivePid()
{
    return ::getppid();
}

// Writes a lock file beside project as another designer would.
inline void WriteLock(const std::string& project, const std::string& text)
{
    std::ofstream(designer::CProjectLock::PathFor(project), std::ios::binary) << text;
}

inline void WriteLock(const std::string& project, const designer::CProjectLock::Holder& holder)
{
    WriteLock(project, designer::CProjectLock::Format(holder));
}

inline std::string LockText(const std::string& project)
{
    return CTempDir::ReadText(designer::CProjectLock::PathFor(project));
}

// A folder nothing can be written into while it lives: without write
// permission, or, for root, immutable. Usable() false where neither holds.
class CReadOnlyFolder {
public:
    explicit CReadOnlyFolder(const std::filesystem::path& path) : m_path(path)
    {
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        if (!Writable())
            return;
        // Root writes regardless of permissions: the immutable flag holds it.
        m_fd = ::open(m_path.c_str(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_bImmutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    ~CReadOnlyFolder()
    {
        if (m_bImmutable) {
            int flags = 0;
            ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags);
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
        }
        if (m_fd >= 0)
            ::close(m_fd);
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all);
    }
    CReadOnlyFolder(const CReadOnlyFolder&) = delete;
    CReadOnlyFolder& operator=(const CReadOnlyFolder&) = delete;

    bool Usable() const { return !Writable(); }

private:
    bool Writable() const
    {
        const std::string probe = (m_path / ".probe").string();
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
    }

    std::filesystem::path m_path;
    int m_fd = -1;
    bool m_bImmutable = false;
};
