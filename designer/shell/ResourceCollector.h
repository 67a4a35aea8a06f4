#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace designer {

class CDesignerApp;
class CFramesTree;
class CFrameWorkspace;

// File > Collect Resources: every bitmap and sound the project uses is
// copied into the folders "pictures" and "sounds" beside the project, and
// the project is pointed at the copies, one undo step per frame. A copy
// never replaces a different file of the same name: it takes a new name.
class CResourceCollector {
public:
    CResourceCollector(CDesignerApp& app, CFramesTree& tree, CFrameWorkspace& workspace);

    // Collects into the project's folder. An untitled project has none:
    // the user is told to save it first. Every file that cannot be copied
    // is named; the ones copied are used all the same. The number of
    // files copied.
    int Collect();
    // Whether the project uses a file that is not within folder (where a
    // project saved there would not find it after a move).
    bool UsesFilesOutside(const std::filesystem::path& folder) const;

    // file's copy in folder: file's own name, or a file there with the
    // same bytes, or the name with "-2", "-3"... before its extension.
    // Raises std::filesystem::filesystem_error.
    static std::filesystem::path CopyInto(const std::filesystem::path& file, const std::filesystem::path& folder);

private:
    enum class Kind { Picture, Sound };
    // Every file the project uses, with its kind.
    std::map<std::string, Kind> UsedFiles() const;

    CDesignerApp& m_app;
    CFramesTree& m_tree;
    CFrameWorkspace& m_workspace;
};

}  // namespace designer
