#include "SafeFileWriter.h"

#include "FileException.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string ParentFolder(const std::string& path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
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

// The replaced file keeps its permissions; a new one gets the usual
// 0666 less the umask (mkstemp alone would make it owner-only).
mode_t ModeForTarget(const std::string& target)
{
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0)
        return st.st_mode & 07777;
    return 0666 & ~CurrentUmask();
}

void SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

CSafeFileWriter::CSafeFileWriter(const std::string& targetPath) : m_strTarget(targetPath)
{
    const auto name = std::filesystem::path(targetPath).filename().string();
    std::string pattern = ParentFolder(targetPath) + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const int fd = ::mkostemp(buffer.data(), O_CLOEXEC);
    if (fd < 0)
        throw CFileException::FromErrno(targetPath, errno);
    m_strTemp = buffer.data();
    Attach(fd, targetPath);
}

CSafeFileWriter::~CSafeFileWriter()
{
    if (!m_bCommitted)
        Discard();
}

void CSafeFileWriter::Commit()
{
    RequireOpen();
    if (::fchmod(Descriptor(), ModeForTarget(m_strTarget)) != 0)
        ThrowErrno();
    Flush();
    CFile::Close();
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        ThrowErrno();
    m_bCommitted = true;
    SyncFolder(ParentFolder(m_strTarget));
}

void CSafeFileWriter::Discard() noexcept
{
    try {
        CFile::Close();
    } catch (const CFileException&) {
    }
    ::unlink(m_strTemp.c_str());
}
