#include "designer/builder/BuildPaths.h"

#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace designer {

namespace {

namespace fs = std::filesystem;

const std::string& Text(int id)
{
    return DesignerStrings().Text(id);
}

bool EndsWithSeparator(const std::string& path)
{
    return !path.empty() && path.back() == '/';
}

std::string WithSeparator(std::string path)
{
    if (!EndsWithSeparator(path))
        path += '/';
    return path;
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(path, error);
}

std::string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return "/";
}

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

}  // namespace

CBuildPaths::CBuildPaths(const ConsoleSettings& settings, const std::string& designerFolder)
    : m_strDataFile(settings.m_strDataFilePath),
      m_strBuildDir(settings.m_strBuildFolder),
      m_strArchiveFile(settings.m_strArchivePath),
      m_strProgramDir(settings.m_strProgramFolder),
      m_strProgramFile(settings.m_strProgramName),
      m_strAutoplayFile(settings.m_strBuildFolder + Text(strings::designer::kAutorunFileName)),
      m_strDataName(Text(strings::designer::kConsoleDataFileName)),
      m_strArchiveName(Text(strings::designer::kConsoleArchiveFileName)),
      m_strAutorunName(Text(strings::designer::kAutorunFileName))
{
    if (m_strBuildDir.empty())
        m_strBuildDir = FirstProposal(designerFolder);
    if (m_strProgramFile.empty())
        m_strProgramFile = Text(strings::designer::kConsoleProgramName);
    // The other stored paths are not read: a project that names a file
    // elsewhere as its data file or archive must not have it replaced by
    // a build into the folder the dialog shows.
    m_strBaseFolder = m_strBuildDir;
    Compose();
}

std::string CBuildPaths::FirstProposal(const std::string& designerFolder)
{
    // An installed designer lives in a folder only the administrator may
    // write to; the user's builds then start from home.
    const bool writable = !designerFolder.empty() && IsDirectory(designerFolder) &&
                          ::access(designerFolder.c_str(), W_OK | X_OK) == 0;
    const std::string folder = WithSeparator(writable ? designerFolder : HomeFolder());
    // A file of that name is no place to build into.
    const std::string builds = folder + Text(strings::designer::kDefaultBuildFolder);
    return IsDirectory(builds) ? builds + '/' : folder;
}

void CBuildPaths::Compose()
{
    m_strBuildDir = WithSeparator(WithSeparator(m_strBaseFolder) + m_strNewFolder);
    m_strDataFile = m_strBuildDir + m_strDataName;
    m_strProgramDir = m_strBuildDir;
    m_strArchiveFile = m_strBuildDir + m_strArchiveName;
    m_strAutoplayFile = m_strBuildDir + m_strAutorunName;
}

void CBuildPaths::SetNewFolder(const std::string& name)
{
    m_strNewFolder = name;
    Compose();
}

void CBuildPaths::SetBaseFolder(const std::string& folder)
{
    m_strBaseFolder = folder;
    Compose();
}

std::optional<BuildRefusal> CBuildPaths::CheckNames() const
{
    if (m_strProgramFile.empty())
        return BuildRefusal{{61281, {}}, BuildField::ProgramFile};
    const std::string& forbidden = Text(strings::designer::kForbiddenNameCharacters);
    const bool inFolder = m_strNewFolder.find_first_of(forbidden) != std::string::npos;
    if (inFolder || m_strProgramFile.find_first_of(forbidden) != std::string::npos)
        return BuildRefusal{{61283, {}}, inFolder ? BuildField::NewFolder : BuildField::ProgramFile};
    // No new folder builds into the base folder itself.
    if (!m_strNewFolder.empty() && !IsPlainName(m_strNewFolder))
        return BuildRefusal{{61410, {}}, BuildField::NewFolder};
    if (!IsPlainName(m_strProgramFile))
        return BuildRefusal{{61410, {}}, BuildField::ProgramFile};
    // The program copy would replace a file the build has just written,
    // or be replaced by it.
    // The bundled libraries' folder and Qt's configuration are the build's too.
    for (const std::string& name : {m_strDataName, m_strArchiveName, m_strAutorunName, std::string(kAutorunScriptName),
                                     std::string("lib"), std::string("qt.conf")})
        if (SameIgnoringCase(m_strProgramFile, name))
            return BuildRefusal{{61365, {m_strProgramFile}}, BuildField::ProgramFile};
    return std::nullopt;
}

std::string CBuildPaths::Folder() const
{
    std::string folder = m_strBuildDir;
    if (folder.size() > 1 && EndsWithSeparator(folder))
        folder.pop_back();
    return folder;
}

bool CBuildPaths::IsPlainName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.front() == '.' || name.front() == '-')
        return false;
    return std::none_of(name.begin(), name.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

bool CBuildPaths::FolderExists() const
{
    return IsDirectory(Folder());
}

BuildFolderState CBuildPaths::FolderContents() const
{
    const fs::path folder = Folder();
    std::error_code error;
    if (fs::directory_iterator(folder, error) == fs::directory_iterator() && !error)
        return BuildFolderState::Empty;
    // The files themselves, not links that lead elsewhere.
    const auto isFile = [&folder](const std::string& name) {
        std::error_code missing;
        return fs::is_regular_file(fs::symlink_status(folder / name, missing));
    };
    return isFile(m_strDataName) && isFile(m_strArchiveName) ? BuildFolderState::HoldsConsole
                                                             : BuildFolderState::HoldsOthers;
}

BuildFolderState CBuildPaths::SettleFolder() const
{
    if (FolderExists())
        return FolderContents();
    // One level only: a new folder inside a base folder that is not there
    // is refused rather than made with its parents.
    return ::mkdir(Folder().c_str(), 0777) == 0 ? BuildFolderState::Created : BuildFolderState::CannotCreate;
}

BuildMessage CBuildPaths::OverwriteQuestion() const
{
    return {61284, {Folder()}};
}

BuildMessage CBuildPaths::ForeignFilesQuestion() const
{
    return {61411, {Folder()}};
}

BuildMessage CBuildPaths::CreateFailure() const
{
    return {61280, {Folder()}};
}

BuildMessage CBuildPaths::ForeignFilesRefusal() const
{
    return {61412, {Folder()}};
}

BuildLocation CBuildPaths::Location() const
{
    // Composed again from the one folder, whatever the fields were set to.
    return {m_strBuildDir, m_strBuildDir + m_strArchiveName, m_strBuildDir, m_strProgramFile,
            m_strBuildDir + m_strDataName};
}

}  // namespace designer
