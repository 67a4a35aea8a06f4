#pragma once

#include <map>
#include <string>

class CFile;
struct ArchiveEntry;

// The runtime's wave files, extracted from the archive into temporary files
// so that they can be played by name. The files live in a folder of their
// own, readable by the owner only, and go when the table goes.
class CSoundTable {
public:
    // folder: where to put the files; empty makes a private folder in the
    // system's temporary folder (removed again with the table).
    explicit CSoundTable(std::string folder = {});
    ~CSoundTable();
    CSoundTable(const CSoundTable&) = delete;
    CSoundTable& operator=(const CSoundTable&) = delete;

    // Copies the entry's data into a new temporary file under the entry's
    // name ("omtempver1__N.wav"). false when no folder can be made; a file
    // error raises CFileException.
    bool Extract(CFile& archive, const ArchiveEntry& entry);
    // Plays the name's file asynchronously (cutting off what plays); false
    // when the name has no file or it cannot be played.
    bool Play(const std::string& name) const;

    const std::string* PathFor(const std::string& name) const;
    int GetCount() const { return int(m_paths.size()); }
    const std::string& Folder() const { return m_strFolder; }

private:
    bool EnsureFolder();
    std::string CandidatePath(int k) const;

    std::string m_strFolder;
    bool m_bOwnFolder = false;
    std::map<std::string, std::string> m_paths;
};
