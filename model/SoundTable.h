#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class CFile;
class CSoundOutput;
struct ArchiveEntry;

// The runtime's wave files, played by name straight from the resource
// archive. Loading only notes where each sound lies; a play reads that
// range and hands its bytes to the sound output. Nothing is copied out or
// written anywhere, so start-up costs the same however much sound a console
// holds, and only the sound being played is in memory.
class CSoundTable {
public:
    // output plays the sounds and must outlive the table, which stops it
    // when it goes.
    explicit CSoundTable(CSoundOutput& output) : m_output(output) {}
    ~CSoundTable();
    CSoundTable(const CSoundTable&) = delete;
    CSoundTable& operator=(const CSoundTable&) = delete;

    // Notes the entry's sound under the entry's exact name (a name met
    // twice keeps its last sound). Every sound added since the last Clear
    // comes from the one archive: the table keeps a descriptor of its own
    // on that file, so the caller may close it; the sounds of an archive
    // held in memory keep their bytes here. Raises CFileException when the
    // file cannot be held open.
    void Add(CFile& archive, const ArchiveEntry& entry);
    // Forgets every sound, and the archive.
    void Clear();

    // Plays the name's sound asynchronously (cutting off what plays); false
    // when the name has no sound, or its bytes cannot be read or are not a
    // wave that can be played.
    bool Play(const std::string& name) const;

    int GetCount() const { return int(m_sounds.size()); }

private:
    struct Sound {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        std::optional<std::vector<std::uint8_t>> held;  // from an archive in memory
    };

    bool ReadSound(const Sound& sound, std::vector<std::uint8_t>& bytes) const;

    CSoundOutput& m_output;
    int m_nArchive = -1;  // our own descriptor of the archive's file
    std::map<std::string, Sound> m_sounds;
};
