/*
 * Records a regular file's size, time and a checksum of its two ends, so that two snapshots can be
 * compared with ==.
 */
#include "designer/shell/FileSnapshot.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include <sys/stat.h>

namespace designer {

namespace {

constexpr std::uint64_t kPage = 4096;

// FNV-1a: quick, and a change of any byte read changes it.
void Mix(std::uint64_t& hash, const char* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        hash ^= std::uint8_t(bytes[i]);
        hash *= 1099511628211ull;
    }
}

}  // namespace

std::optional<CFileSnapshot> CFileSnapshot::Take(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    CFileSnapshot snapshot;
    snapshot.m_nSize = std::uint64_t(info.st_size);
    snapshot.m_nTime = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    std::uint64_t hash = 14695981039346656037ull;
    std::vector<char> page(kPage);
    in.read(page.data(), std::streamsize(kPage));
    Mix(hash, page.data(), std::size_t(in.gcount()));
    if (snapshot.m_nSize > kPage) {
        // A file that shrank since the stat call can leave the stream failed, and seekg would then
        // do nothing.
        in.clear();
        // The second read starts no earlier than byte 4096, so no byte is mixed twice: a file of
        // 10000 bytes is read from 5904, one of 5000 from 4096. Bytes between the two pages go
        // unread, and only size or time shows a change there.
        in.seekg(std::streamoff(snapshot.m_nSize - std::min(kPage, snapshot.m_nSize - kPage)));
        in.read(page.data(), std::streamsize(kPage));
        Mix(hash, page.data(), std::size_t(in.gcount()));
    }
    snapshot.m_nChecksum = hash;
    return snapshot;
}

}  // namespace designer
