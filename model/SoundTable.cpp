#include "SoundTable.h"

#include "ArchiveEntry.h"
#include "File.h"
#include "FileException.h"
#include "StringTables.h"
#include "WavePlayer.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A file created here must be new: never opened through a name that
// something else put there first (a link, say).
int CreateExclusive(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

CSoundTable::CSoundTable(std::string folder) : m_strFolder(std::move(folder)) {}

CSoundTable::~CSoundTable()
{
    CWavePlayer::Instance().Stop();
    for (const auto& [name, path] : m_paths)
        ::unlink(path.c_str());
    if (m_bOwnFolder)
        ::rmdir(m_strFolder.c_str());
}

bool CSoundTable::EnsureFolder()
{
    if (!m_strFolder.empty())
        return true;
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/ombrix-sounds-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))  // made with owner-only permissions
        return false;
    m_strFolder = buffer.data();
    m_bOwnFolder = true;
    return true;
}

std::string CSoundTable::CandidatePath(int k) const
{
    return m_strFolder + "/" + RuntimeStrings().Format(61274, {std::int64_t(k)});
}

bool CSoundTable::Extract(CFile& archive, const ArchiveEntry& entry)
{
    if (!EnsureFolder())
        return false;
    int k = GetCount();
    while (Exists(CandidatePath(k)))
        ++k;
    const std::string path = CandidatePath(k);
    const int fd = CreateExclusive(path);
    if (fd < 0)
        throw CFileException::FromErrno(path, errno);
    std::string& recorded = m_paths[entry.name];
    if (!recorded.empty())
        ::unlink(recorded.c_str());  // a name met twice keeps only its last file
    recorded = path;
    CFile out;
    out.Attach(fd, path);
    if (archive.CopyTo(out, std::uint64_t(entry.dataOffset), std::uint64_t(entry.dataLength)) !=
        std::uint64_t(entry.dataLength))
        throw CFileException(archive.GetFilePath(), "the archive ends inside a sound");
    out.Close();
    return true;
}

bool CSoundTable::Play(const std::string& name) const
{
    const std::string* path = PathFor(name);
    return path && CWavePlayer::Instance().PlayAsync(*path);
}

const std::string* CSoundTable::PathFor(const std::string& name) const
{
    const auto it = m_paths.find(name);
    return it == m_paths.end() ? nullptr : &it->second;
}
