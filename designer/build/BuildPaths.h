#pragma once

#include "designer/build/BuildLocation.h"
#include "designer/build/BuildMessage.h"

#include <optional>
#include <string>

struct ConsoleSettings;

namespace designer {

// The box of the build dialog that a refusal sends the user back to.
enum class BuildField { ProgramFile, NewFolder };

// Why Build refuses what was typed.
struct BuildRefusal {
    BuildMessage message;
    BuildField focus;
};

// What Build finds, or makes, of the build folder.
enum class BuildFolderState {
    Exists,       // there already: ask before files are overwritten
    Created,      // made now (one level)
    CannotCreate  // neither; the message names the folder
};

// The paths of the build dialog, "Data File Location": where the build
// goes, proposed from the project's last build or, for a project never
// built, from the designer's folder, and composed from a base folder and
// the name of a new folder to make in it. No window here, so that the
// command line builds exactly as the dialog does.
class CBuildPaths {
public:
    // From the project's settings; designerFolder (ending with "/") is
    // where the first build of a project is proposed.
    CBuildPaths(const ConsoleSettings& settings, const std::string& designerFolder);

    // The first proposal of a project never built: the designer's folder
    // when the user may write there, otherwise the home folder; and its
    // "My Builds" folder instead when there is one.
    static std::string FirstProposal(const std::string& designerFolder);

    // The dialog's fields, in the order it shows them.
    std::string m_strDataFile;
    std::string m_strBuildDir;
    std::string m_strArchiveFile;
    std::string m_strProgramDir;
    std::string m_strNewFolder;
    std::string m_strProgramFile;
    std::string m_strAutoplayFile;
    std::string m_strDataName;
    std::string m_strArchiveName;
    std::string m_strBaseFolder;
    std::string m_strAutorunName;

    // What the dialog does when it is shown: a project never built gets
    // its paths composed with no new folder.
    void OnShow();
    // The build folder and every path in it from the base folder and the
    // new folder's name.
    void Compose();
    // A new folder name typed, or a base folder chosen: composed anew.
    void SetNewFolder(const std::string& name);
    void SetBaseFolder(const std::string& folder);

    // Build's checks of the names typed, in order: a program file name,
    // no forbidden character in it or in the new folder, and not the name
    // of a file the build writes itself.
    std::optional<BuildRefusal> CheckNames() const;
    // The build folder without its trailing "/" ("/" itself stays).
    std::string Folder() const;
    // Build's look at the folder: there already, or created now.
    BuildFolderState SettleFolder() const;
    // The question for a folder that exists, and the message for one that
    // cannot be made.
    BuildMessage OverwriteQuestion() const;
    BuildMessage CreateFailure() const;

    // The paths as the project keeps them after the build.
    BuildLocation Location() const;

private:
    bool FolderExists() const;
};

}  // namespace designer
