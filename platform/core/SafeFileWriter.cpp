#include "platform/core/SafeFileWriter.h"

#include "platform/core/FileException.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

// Short, so that the longest target name still leaves room, and fixed, so
// that a later writer knows the files a killed one left.
constexpr std::string_view kTempPrefix = ".omtmp";
constexpr std::size_t kTempRandom = 6;  // mkostemp's XXXXXX
// How many symbolic links are followed, as the kernel does (ELOOP).
constexpr int kMaxLinks = 40;

std::string ParentFolder(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// The file a chain of symbolic links ends at (which need not exist yet).
std::string FollowLinks(const std::string& path)
{
    std::string at = path;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::vector<char> buffer(PATH_MAX);
        const ssize_t n = ::readlink(at.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return at;  // not a link, or nothing there
        const std::string to(buffer.data(), std::size_t(n));
        at = !to.empty() && to.front() == '/' ? to : ParentFolder(at) + "/" + to;
    }
    throw CFileException::FromErrno(path, ELOOP);
}

// The process's umask, read without setting it (umask() can only be
// read by changing it, which races with other threads creating files).
mode_t CurrentUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("Umask:", 0) == 0)
            return mode_t(std::stoul(line.substr(6), nullptr, 8));
    return 022;  // kernels before 4.7 do not tell: the usual mask
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A new temporary file in folder, opened for writing; its name in name.
int MakeTemporary(const std::string& folder, std::string& name)
{
    std::string pattern = folder + "/" + std::string(kTempPrefix) + std::string(kTempRandom, 'X');
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0)
        name = pattern;
    return fd;
}

// Removes what writers killed in this folder left: files of our names,
// our own, and old enough that no running writer still fills them.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    const std::time_t now = std::time(nullptr);
    const uid_t self = ::geteuid();
    while (const dirent* entry = ::readdir(dir)) {
        if (!CSafeFileWriter::IsTemporaryName(entry->d_name))
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(st.st_mode) && st.st_uid == self &&
            now - st.st_mtime >= CSafeFileWriter::kStaleAge.count())
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

// Whether NAME~ fits beside NAME on its file system.
bool BackupNameFits(const std::string& path)
{
    const long limit = ::pathconf(ParentFolder(path).c_str(), _PC_NAME_MAX);
    const std::size_t length = std::filesystem::path(path).filename().string().size() + 1;
    return length <= std::size_t(limit > 0 ? limit : NAME_MAX);
}

// Keeps the old version of path under a temporary name until the new one
// is in place: a second hard link where the file system has them and the
// file may keep its inode, otherwise a copy. Empty when it cannot be kept.
std::string HoldOldVersion(const std::string& path, bool copy)
{
    const std::string folder = ParentFolder(path);
    std::string held;
    if (!copy) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            const int fd = MakeTemporary(folder, held);
            if (fd < 0)
                return {};
            ::close(fd);
            ::unlink(held.c_str());  // the name only: link() makes it again
            if (::link(path.c_str(), held.c_str()) == 0)
                return held;
            if (errno != EEXIST)
                break;  // no hard links here: copy
        }
    }
    try {
        CFile old(path, CFile::Mode::Read);
        struct stat st {};
        if (::fstat(old.NativeDescriptor(), &st) != 0)
            return {};
        const int fd = MakeTemporary(folder, held);
        if (fd < 0)
            return {};
        CFile out;
        out.Attach(fd, held);
        try {
            old.CopyTo(out, 0, std::uint64_t(st.st_size));
            ::fchmod(fd, st.st_mode & 07777);
            out.Flush();
            out.Close();
        } catch (const CFileException&) {
            ::unlink(held.c_str());
            return {};
        }
        return held;
    } catch (const CFileException&) {
        return {};
    }
}

// Moves the held old version to NAME~; a failure here leaves the old
// NAME~ as it was (the save itself has succeeded).
void SettleBackup(const std::string& held, const std::string& path)
{
    if (held.empty())
        return;
    if (::rename(held.c_str(), CSafeFileWriter::BackupPath(path).c_str()) != 0)
        ::unlink(held.c_str());
}

}  // namespace

CSafeFileWriter::CSafeFileWriter(const std::string& targetPath, Backup backup, ReadOnly readOnly)
    : m_strTarget(targetPath), m_strWrite(FollowLinks(targetPath)), m_backup(backup)
{
    if (readOnly == ReadOnly::Refuse && IsReadOnly(m_strWrite))
        throw CFileException(targetPath, "the file is read-only");
    struct stat st {};
    m_bInPlace = ::stat(m_strWrite.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink > 1;
    const std::string folder = ParentFolder(m_strWrite);
    RemoveStaleTemporaries(folder);
    const int fd = MakeTemporary(folder, m_strTemp);
    if (fd < 0)
        throw CFileException::FromErrno(targetPath, errno);
    Attach(fd, targetPath);
}

CSafeFileWriter::~CSafeFileWriter()
{
    if (!m_bCommitted)
        Discard();
}

bool CSafeFileWriter::IsReadOnly(const std::string& path)
{
    const std::string file = FollowLinks(path);
    struct statvfs fs {};
    if (::statvfs(ParentFolder(file).c_str(), &fs) == 0 && (fs.f_flag & ST_RDONLY))
        return true;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;  // nothing there yet
    // The mode bits, not access(): root may write anything, yet a file
    // that grants nobody write permission was made read-only on purpose.
    if ((st.st_mode & 0222) == 0)
        return true;
    return ::access(file.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS);
}

std::string CSafeFileWriter::BackupPath(const std::string& targetPath)
{
    return targetPath + "~";
}

bool CSafeFileWriter::IsTemporaryName(const std::string& name)
{
    if (name.size() != kTempPrefix.size() + kTempRandom || name.rfind(kTempPrefix, 0) != 0)
        return false;
    for (std::size_t i = kTempPrefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

void CSafeFileWriter::Commit()
{
    RequireOpen();
    struct stat old {};
    const bool replacing = ::stat(m_strWrite.c_str(), &old) == 0;
    if (!m_bInPlace) {
        // Owner and group first: changing them clears the set-id bits
        // that the mode then puts back. Either may be refused to a user
        // who does not own the old file's group; the file is still theirs.
        if (replacing && ::fchown(Descriptor(), old.st_uid, old.st_gid) != 0)
            (void)::fchown(Descriptor(), uid_t(-1), old.st_gid);
        if (::fchmod(Descriptor(), replacing ? old.st_mode & 07777 : 0666 & ~CurrentUmask()) != 0)
            ThrowErrno();
    }
    Flush();
    const bool keep = m_backup == Backup::Keep && replacing && S_ISREG(old.st_mode) && BackupNameFits(m_strWrite);
    if (m_bInPlace)
        CommitInPlace(keep ? HoldOldVersion(m_strWrite, true) : std::string());
    else
        CommitByRename(keep);
}

void CSafeFileWriter::CommitByRename(bool keep)
{
    CFile::Close();
    // The cheapest backup: the new file and the old one trade names in one
    // step, then the old one takes the backup's. The folder is flushed
    // before that second rename, which the system then writes out with its
    // next changes: a save with a backup waits for no more than one
    // without (a crash in between leaves the old version under its
    // temporary name, and the old backup). Where the file system cannot
    // trade names, the old version is held by a second name first.
    std::string held;
    if (keep) {
        if (::renameat2(AT_FDCWD, m_strTemp.c_str(), AT_FDCWD, m_strWrite.c_str(), RENAME_EXCHANGE) == 0) {
            m_bCommitted = true;
            SyncFolder(ParentFolder(m_strWrite));
            SettleBackup(m_strTemp, m_strWrite);
            return;
        }
        if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != ENOENT)
            throw CFileException::FromErrno(m_strTarget, errno);
        held = HoldOldVersion(m_strWrite, false);
    }
    if (::rename(m_strTemp.c_str(), m_strWrite.c_str()) != 0) {
        const int error = errno;
        if (!held.empty())
            ::unlink(held.c_str());
        throw CFileException::FromErrno(m_strTarget, error);
    }
    m_bCommitted = true;
    SettleBackup(held, m_strWrite);
    SyncFolder(ParentFolder(m_strWrite));
}

// Every name of the file sees the new bytes only if its inode is
// rewritten. The whole new version is on disk before the old one is
// touched; if rewriting fails, the old one is still there as the backup.
void CSafeFileWriter::CommitInPlace(const std::string& held)
{
    try {
        CFile target;
        const int fd = ::open(m_strWrite.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            throw CFileException::FromErrno(m_strTarget, errno);
        target.Attach(fd, m_strTarget);
        const std::uint64_t length = GetLength();
        if (::ftruncate(fd, 0) != 0)
            throw CFileException::FromErrno(m_strTarget, errno);
        if (CopyTo(target, 0, length) != length)
            throw CFileException(m_strTarget, "the new version could not be read back");
        target.Flush();
        target.Close();
    } catch (const CFileException&) {
        SettleBackup(held, m_strWrite);
        throw;
    }
    Discard();
    m_bCommitted = true;
    SettleBackup(held, m_strWrite);
    SyncFolder(ParentFolder(m_strWrite));
}

void CSafeFileWriter::Discard() noexcept
{
    try {
        CFile::Close();
    } catch (const CFileException&) {
    }
    ::unlink(m_strTemp.c_str());
}
