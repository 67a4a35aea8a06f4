#include "model/SoundTable.h"

#include "model/ArchiveEntry.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "platform/core/SoundOutput.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <unistd.h>

CSoundTable::~CSoundTable()
{
    m_output.Stop();
    Clear();
}

void CSoundTable::Add(CFile& archive, const ArchiveEntry& entry)
{
    Sound sound;
    sound.offset = std::uint64_t(std::uint32_t(entry.dataOffset));
    sound.length = std::uint64_t(std::uint32_t(entry.dataLength));
    if (archive.NativeDescriptor() < 0) {
        // No file to come back to: the bytes are in memory already.
        std::vector<std::uint8_t> bytes;
        if (sound.length <= CSoundOutput::kMaxWaveBytes) {
            bytes.resize(std::size_t(sound.length));
            archive.Seek(std::int64_t(sound.offset), CFile::SeekFrom::Begin);
            bytes.resize(archive.Read(bytes.data(), bytes.size()));
        }
        sound.held = std::move(bytes);
    } else if (m_nArchive < 0) {
        // Our own descriptor: read with pread only, it never moves the
        // caller's position, and programs the player starts do not get it.
        m_nArchive = ::fcntl(archive.NativeDescriptor(), F_DUPFD_CLOEXEC, 0);
        if (m_nArchive < 0)
            throw CFileException::FromErrno(archive.GetFilePath(), errno);
    }
    m_sounds[entry.name] = std::move(sound);
}

void CSoundTable::Clear()
{
    m_sounds.clear();
    if (m_nArchive >= 0)
        ::close(m_nArchive);
    m_nArchive = -1;
}

bool CSoundTable::Play(const std::string& name) const
{
    const auto it = m_sounds.find(name);
    if (it == m_sounds.end())
        return false;
    try {
        const Sound& sound = it->second;
        std::vector<std::uint8_t> read;
        if (!sound.held && !ReadSound(sound, read))
            return false;
        return m_output.PlayWaveAsync(sound.held ? *sound.held : read) == CSoundOutput::Outcome::kPlaying;
    } catch (const std::bad_alloc&) {
        return false;  // a sound this machine cannot hold just does not play
    }
}

bool CSoundTable::ReadSound(const Sound& sound, std::vector<std::uint8_t>& bytes) const
{
    if (m_nArchive < 0 || sound.length > CSoundOutput::kMaxWaveBytes)
        return false;
    bytes.resize(std::size_t(sound.length));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(m_nArchive, bytes.data() + done, bytes.size() - done, off_t(sound.offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;  // a read error, or the archive has shrunk since it was loaded
        done += std::size_t(n);
    }
    return true;
}
