#pragma once

#include "designer/builder/BuildLocation.h"
#include "designer/builder/BuildMessage.h"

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
    Created,       // made now (one level)
    Empty,         // there already, with nothing in it
    HoldsConsole,  // there already with a console's data file and archive
    HoldsOthers,   // there already with files that are not a console
    CannotCreate   // neither; the message names the folder
};

// The paths of the build dialog, "Data File Location": where the build
// goes, proposed from the project's last build or, for a project never
// built, from the designer's folder, and composed from a base folder and
// the name of a new folder to make in it. Every file of the build lies in
// that one folder: the paths a project keeps of its last build only
// propose the folder. No window here, so that the command line builds
// exactly as the dialog does.
class CBuildPaths {
public:
    // From the project's settings, composed with no new folder inside the
    // folder of the last build; designerFolder (ending with "/") is where
    // the first build of a project is proposed.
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

    // The build folder and every path in it from the base folder and the
    // new folder's name.
    void Compose();
    // A new folder name typed, or a base folder chosen: composed anew.
    void SetNewFolder(const std::string& name);
    void SetBaseFolder(const std::string& folder);

    // Build's checks of the names typed, in order: a program file name,
    // no forbidden character in it or in the new folder, both plain names
    // (IsPlainName), and not the name of a file the build writes itself.
    std::optional<BuildRefusal> CheckNames() const;
    // The build folder without its trailing "/" ("/" itself stays).
    std::string Folder() const;
    // Build's look at the folder: there already (and what it holds), or
    // created now.
    BuildFolderState SettleFolder() const;
    // The question for a folder that exists, as it holds a console or
    // nothing, or other files; the message for one that cannot be made;
    // the command line's refusal of a folder holding other files that it
    // was not told to build into.
    BuildMessage OverwriteQuestion() const;
    BuildMessage ForeignFilesQuestion() const;
    BuildMessage CreateFailure() const;
    BuildMessage ForeignFilesRefusal() const;

    // A name that stays one file in the folder and is taken for no option
    // or hidden file: not empty, not "." or "..", beginning with neither
    // "." nor "-", without control characters (a line break in the
    // program's name would add lines to autorun.inf).
    static bool IsPlainName(const std::string& name);

    // The paths as the project keeps them after the build.
    BuildLocation Location() const;

private:
    bool FolderExists() const;
    BuildFolderState FolderContents() const;
};

}  // namespace designer
