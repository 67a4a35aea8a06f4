#pragma once

#include "platform/core/File.h"

#include <chrono>

// Writes a file so that a failure never destroys the one it replaces: the
// bytes go to a temporary file in the same folder, and only Commit() flushes
// it to disk and puts it in the target's place. Destroyed without a commit,
// it removes the temporary file and leaves the target as it was.
//
// The target is the file a symbolic link names (the link stays a link);
// the new file keeps the old one's mode and, where the system lets this
// process, its owner and group. A target with more than one hard link is
// rewritten in place at Commit(), so that every name sees the new bytes.
// Asked to, it refuses a read-only target (see IsReadOnly); otherwise
// it replaces what the system lets it (root: any file).
//
// The temporary names are short (a fixed prefix and six characters), so a
// target may have the longest name the system allows. Temporary files of
// a writer that did not end (killed) are removed by the next writer in
// that folder once they are an hour old.
class CSafeFileWriter : public CFile {
public:
    // Keep: the version replaced stays beside it as NAME~. It is moved
    // there only once the new one is in place, so a failed write leaves
    // both the target and the old NAME~ as they were.
    enum class Backup { None, Keep };
    // Refuse: a read-only target raises a CFileException naming it before
    // anything is written.
    enum class ReadOnly { Replace, Refuse };

    explicit CSafeFileWriter(const std::string& targetPath, Backup backup = Backup::None,
                             ReadOnly readOnly = ReadOnly::Replace);
    ~CSafeFileWriter() override;

    void Commit();

    const std::string& TargetPath() const { return m_strTarget; }

    // Whether path names a file this writer would refuse to replace (links
    // followed): its mode grants nobody write permission, this process may
    // not write it, or it lies on a read-only file system.
    static bool IsReadOnly(const std::string& path);
    // The backup's name for a target path.
    static std::string BackupPath(const std::string& targetPath);
    // Whether a file name is one this writer gives its temporary files.
    static bool IsTemporaryName(const std::string& name);
    // How old a temporary file must be before a later writer removes it.
    static constexpr std::chrono::seconds kStaleAge{3600};

private:
    void CommitByRename(bool keepBackup);
    void CommitInPlace(const std::string& held);
    void Discard() noexcept;

    std::string m_strTarget;  // as given: the name failures carry
    std::string m_strWrite;   // the file written: links followed
    std::string m_strTemp;
    Backup m_backup;
    bool m_bInPlace = false;
    bool m_bCommitted = false;
};
