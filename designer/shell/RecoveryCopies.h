#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace designer {

// Which designer wrote a recovery copy, and of which project: kept in a
// small file beside the copy, so that the copy itself stays a document.
struct RecoveryOwner {
    std::string projectPath;  // empty: an untitled project
    std::int64_t pid = 0;
    std::string host;
    // The process's start (in clock ticks after boot), so that a process
    // id used again by another program is not taken for the designer.
    std::string started;
    bool operator==(const RecoveryOwner&) const = default;

    // This designer, for projectPath.
    static RecoveryOwner Self(const std::string& projectPath);
};

// The folder of recovery copies: whole documents written while a project
// has unsaved changes, each beside its owner file (NAME.omd.owner). The
// owner file is written before the copy and removed after it, so that a
// copy without one is a damaged copy, and an owner file without a copy is
// a leftover. Its members may be used from any thread.
class CRecoveryCopies {
public:
    explicit CRecoveryCopies(std::string folder) : m_strFolder(std::move(folder)) {}
    // "recovery" in the designer's data folder.
    static std::string DefaultFolder();
    const std::string& Folder() const { return m_strFolder; }

    // Where this owner's copy goes: the project's file name (or
    // "Untitled"), a digest of its path and the process id, so that two
    // designers never share a copy.
    std::string CopyPathFor(const RecoveryOwner& owner) const;
    static std::string OwnerPathOf(const std::string& copyPath) { return copyPath + ".owner"; }

    // Writes the owner file, then the copy, each through the safe writer,
    // so that no half copy ever looks whole. Raises CFileException.
    void Write(const std::string& copyPath, const RecoveryOwner& owner,
               std::span<const std::span<const std::uint8_t>> pieces) const;
    // Removes the copy and then its owner file; a missing one is no failure.
    static void Remove(const std::string& copyPath);

    // The owner file's content; nothing when it is missing or damaged.
    static std::optional<RecoveryOwner> ReadOwner(const std::string& copyPath);
    // The designer that wrote the copy is running: the same host, its
    // process alive and started when it was. Of another host nothing can
    // be known, so it counts as running.
    static bool IsRunning(const RecoveryOwner& owner);

    struct Found {
        std::string copyPath;
        std::optional<RecoveryOwner> owner;  // nothing: the owner file cannot be read
    };
    // The copies no running designer writes, by name; owner files left
    // without a copy are removed on the way.
    std::vector<Found> Orphans() const;

private:
    std::string m_strFolder;
};

}  // namespace designer
