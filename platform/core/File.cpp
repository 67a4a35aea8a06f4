#include "platform/core/File.h"

#include "platform/core/FileException.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

CFile::CFile(const std::string& path, Mode mode)
{
    if (!Open(path, mode))
        ThrowErrno();
}

CFile::~CFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFile::Open(const std::string& path, Mode mode)
{
    Close();
    m_strPath = path;
    const int flags = mode == Mode::Read            ? O_RDONLY
                      : mode == Mode::CreateReplace ? (O_WRONLY | O_CREAT | O_TRUNC)
                                                    : (O_WRONLY | O_CREAT | O_EXCL);
    m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    return m_fd >= 0;
}

void CFile::Attach(int fd, std::string path)
{
    Close();
    m_fd = fd;
    m_strPath = std::move(path);
}

void CFile::ThrowErrno() const
{
    throw CFileException::FromErrno(m_strPath, errno);
}

void CFile::RequireOpen() const
{
    if (m_fd < 0)
        throw CFileException(m_strPath, "file is not open");
}

std::size_t CFile::Read(void* buffer, std::size_t count)
{
    RequireOpen();
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        done += std::size_t(n);
    }
    return done;
}

void CFile::Write(const void* buffer, std::size_t count)
{
    RequireOpen();
    const auto* in = static_cast<const char*>(buffer);
    while (count > 0) {
        const ssize_t n = ::write(m_fd, in, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        in += n;
        count -= std::size_t(n);
    }
}

void CFile::WritePieces(std::span<const std::span<const std::uint8_t>> pieces)
{
    RequireOpen();
    std::vector<iovec> rest;
    rest.reserve(pieces.size());
    for (const std::span<const std::uint8_t> piece : pieces)
        if (!piece.empty())
            rest.push_back({const_cast<std::uint8_t*>(piece.data()), piece.size()});
    std::size_t first = 0;
    while (first < rest.size()) {
        const ssize_t n = ::writev(m_fd, rest.data() + first, int(std::min<std::size_t>(rest.size() - first, IOV_MAX)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno();
        }
        // Past the pieces written whole, then into the one written in part.
        std::size_t written = std::size_t(n);
        while (first < rest.size() && written >= rest[first].iov_len)
            written -= rest[first++].iov_len;
        if (written > 0) {
            rest[first].iov_base = static_cast<char*>(rest[first].iov_base) + written;
            rest[first].iov_len -= written;
        }
    }
}

std::uint64_t CFile::Seek(std::int64_t offset, SeekFrom from)
{
    RequireOpen();
    const int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_fd, off_t(offset), whence);
    if (pos < 0)
        ThrowErrno();
    return std::uint64_t(pos);
}

std::uint64_t CFile::GetPosition() const
{
    RequireOpen();
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno();
    return std::uint64_t(pos);
}

std::uint64_t CFile::GetLength() const
{
    RequireOpen();
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno();
    return std::uint64_t(st.st_size);
}

std::uint64_t CFile::CopyTo(CFile& destination, std::uint64_t offset, std::uint64_t length)
{
    const int to = destination.NativeDescriptor();
    const int from = NativeDescriptor();
    std::uint64_t copied = 0;
    if (from >= 0 && to >= 0) {
        loff_t in = loff_t(offset);
        while (copied < length) {
            const ssize_t n = ::copy_file_range(from, &in, to, nullptr, std::size_t(length - copied), 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL) && copied == 0)
                break;  // not between these two: copy through memory below
            if (n < 0)
                destination.ThrowErrno();
            if (n == 0)
                return copied;
            copied += std::uint64_t(n);
        }
        if (copied == length)
            return copied;
    }
    Seek(std::int64_t(offset + copied), SeekFrom::Begin);
    std::vector<char> buffer(std::size_t(std::min<std::uint64_t>(length - copied, 1 << 16)));
    while (copied < length) {
        const std::size_t n = Read(buffer.data(), std::size_t(std::min<std::uint64_t>(length - copied, buffer.size())));
        if (n == 0)
            break;
        destination.Write(buffer.data(), n);
        copied += n;
    }
    return copied;
}

void CFile::Flush()
{
    RequireOpen();
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS)
        ThrowErrno();
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno();
}
