#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

// How a project names its files. A file inside the project's folder is
// stored relative to the project file (with "/"), so that a project copied
// with its folder finds its files; any other file is stored absolute. A
// stored text is read back into the path of an existing file: a relative
// text within the folder, an absolute one as it is or, when that file is
// gone (a project copied from another machine), as the same path within the
// folder with its leading folders dropped one at a time (also a path of a
// drive, from a project made on another system). Programs hold
// absolute paths while they work; only the document stores the other form.
class CProjectPaths {
public:
    // An untitled project: no folder, every path stays absolute.
    CProjectPaths() = default;
    // The paths of the project whose document is at projectFile.
    static CProjectPaths ForProject(const std::string& projectFile);

    // The project's folder, absolute and ending in "/"; empty when untitled.
    const std::string& Folder() const { return m_strFolder; }

    // The text a document stores for path: relative within the folder
    // (".." resolved; a path that only leaves the folder stays absolute),
    // absolute outside it. A path reaching the folder through a symbolic
    // link counts as within it. Empty stays empty.
    std::string Store(const std::string& path) const;
    // The existing file a stored text names; nothing when there is none.
    std::optional<std::string> Resolve(const std::string& stored) const;
    // What a program holds for a stored text: the file Resolve finds, or
    // else the absolute path the text names (so that a missing file is
    // offered to recovery under a full name, and saved as it was read).
    // Each text is looked up once in the life of these paths: a document
    // names the same files many times over.
    std::string Expand(const std::string& stored) const;

private:
    explicit CProjectPaths(std::string folder, std::string canonicalFolder)
        : m_strFolder(std::move(folder)), m_strCanonicalFolder(std::move(canonicalFolder)),
          m_pFolders(std::make_shared<Folders>())
    {
    }
    // folder (absolute and normal) with every symbolic link followed.
    std::string CanonicalFolder(const std::string& folder) const;
    // path below folder (both absolute and normal, folder ending in "/"),
    // as stored; nothing when it is not below it.
    static std::optional<std::string> Below(const std::string& path, const std::string& folder);
    std::string Within(const std::string& relative) const;
    std::string Expanded(const std::string& stored) const;
    // An absolute path gone from here, looked for within the folder.
    std::optional<std::string> Tail(const std::string& absolute) const;

    std::string m_strFolder;
    std::string m_strCanonicalFolder;  // with every symbolic link followed
    // The folders of the files stored outside the folder, with their links
    // followed: a save stores thousands of names from a few folders, and
    // following a folder's links looks at each of its parents. Shared by
    // the threads that make a document's pieces.
    struct Folders {
        std::mutex lock;
        std::unordered_map<std::string, std::string> canonical;
        std::unordered_map<std::string, std::string> expanded;
    };
    std::shared_ptr<Folders> m_pFolders;
};
