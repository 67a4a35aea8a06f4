#pragma once

#include <optional>
#include <string>
#include <vector>

class CFileDialogs;
class CMessageBox;
class QWidget;

namespace designer {

class CBuildEnvironment;

// Gets bitmaps and wave files back from the archive of an earlier build:
// when a bitmap a project needs does not load (installed as the
// resolver's recovery) and on the Recover Resources command.
class CResourceRecovery {
public:
    // parent: the window the dialogs belong to, whose painting stops while
    // a recovery runs.
    CResourceRecovery(CBuildEnvironment& env, QWidget* parent);

    // The Resource Not Found flow: false when the user cancels or nothing
    // could be restored; otherwise restored is the file to load instead.
    bool RecoverMissing(const std::string& name, std::string& restored);
    // Recover Resources: lists an archive and restores the chosen entries.
    void RecoverResources();

    // Restores the named entries from the archive, in one pass in archive
    // order (names are matched regardless of letter case), each into a file
    // the user chooses. out: the path chosen for the last entry written,
    // else the name asked for when the last entry was read. Every failure
    // is shown; false when any occurred.
    static bool Restore(CMessageBox& boxes, CFileDialogs& dialogs, const std::string& archivePath,
                        const std::vector<std::string>& names, std::string& out);
    // Appends the names of the archive's entries in archive order; false,
    // showing nothing, when it is not an archive or is damaged.
    static bool ListNames(const std::string& archivePath, std::vector<std::string>& names);

    // The dialogs' "..." button: an existing archive chosen by the user,
    // starting from that file name.
    static std::optional<std::string> BrowseArchive(CFileDialogs& dialogs, const std::string& start);

    // What the dialogs show when no archive is chosen.
    static const std::string& Placeholder();
    // Whether path stands for no archive: empty, the placeholder, or the
    // path of a project never built.
    static bool IsNoArchive(const std::string& path);

private:
    CBuildEnvironment& m_env;
    QWidget* m_pParent;
};

}  // namespace designer
