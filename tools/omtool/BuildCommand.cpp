// omtool build PROJECT.omd [--into FOLDER] [--program NAME] [--runtime PATH]
// [--iso IMAGE.iso]: Build Console without its dialog, and a disc image of
// the console.

#include "tools/omtool/Commands.h"
#include "tools/omtool/DesignerOpen.h"

#include "platform/desktop/DriveRoot.h"
#include "platform/core/FileException.h"
#include "model/LoadingResolver.h"
#include "platform/gui/QtStoredText.h"
#include "model/ResourceCatalog.h"
#include "resources/StringTables.h"
#include "designer/builder/BuildPaths.h"
#include "designer/builder/BundleCache.h"
#include "designer/builder/ConsoleBuilder.h"
#include "designer/builder/DiscImage.h"
#include "designer/builder/FailureMessage.h"

#include <QFile>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>
#include <optional>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// Turns a command line into the choices a user would make in the build dialog, then builds the
// console. Parse collects the options, OpenProject loads the document, and CBuildPaths works out
// the target, which is settled before CConsoleBuilder is given it. Each stage must succeed before
// the next begins, and a failure ends the run with 1, or 2 for bad arguments. A disc image is made
// only from a finished build, and the size is printed last.
const char* const kUsage =
    "usage: omtool build PROJECT.omd [--into FOLDER] [--program NAME] [--runtime PATH] [--iso IMAGE.iso]";

std::string Path(const QString& s)
{
    return QFile::encodeName(s).toStdString();
}

QString Shown(const std::string& text)
{
    return QString::fromLocal8Bit(text);
}

// Gives "/a" and "/a/" the same form, "/a/". An empty folder becomes "/"; testing for it first
// matters because back() may not be called on an empty string.
std::string WithSeparator(std::string folder)
{
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

}  // namespace

// Prefers a sibling folder named designer when it holds the player program: from /b/omtool that is
// /b/designer. Otherwise the tool's own folder is taken. The check command uses this as well, so
// both derive their paths from the same place.
std::string DesignerFolder()
{
    const fs::path own = CDriveRoot::ProgramFolder();
    const fs::path buildTree = (own / ".." / "designer").lexically_normal();
    // With an error code exists() does not throw; a folder that cannot be looked into counts as
    // one without the player.
    std::error_code error;
    if (fs::exists(buildTree / DesignerStrings().Text(strings::designer::kPlayerProgramFileName), error))
        return WithSeparator(buildTree.string());
    return own.string();
}

namespace {

struct BuildArguments {
    std::string project;
    std::optional<std::string> into;
    std::optional<std::string> program;
    std::optional<std::string> runtime;
    std::optional<std::string> iso;
};

// Gives nothing for any command line it cannot take whole, and the caller then prints the usage.
// Options and the project may come in any order.
std::optional<BuildArguments> Parse(const QStringList& args)
{
    BuildArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Points at the field the option fills, so the four options share the checks below; null
        // means that the argument is not an option with a value.
        std::optional<std::string>* option = arg == "--into"      ? &parsed.into
                                             : arg == "--program" ? &parsed.program
                                             : arg == "--runtime" ? &parsed.runtime
                                             : arg == "--iso"     ? &parsed.iso
                                                                  : nullptr;
        if (option) {
            // Refuses an option that has no value after it or that was already given. The value
            // itself is not examined: in "--into --iso" the folder is named "--iso".
            if (i + 1 == args.size() || option->has_value())
                return std::nullopt;
            *option = Path(args[++i]);
        } else if (parsed.project.empty() && !arg.startsWith("--")) {
            // Reached only while no project is set, so a second plain argument falls through to
            // the refusal.
            parsed.project = Path(arg);
        } else {
            return std::nullopt;
        }
    }
    // Catches options without a project, and also a project given as an empty argument.
    if (parsed.project.empty())
        return std::nullopt;
    return parsed;
}

// The folder named on the command line as the dialog would take it: its
// last name is the new folder, made inside the folder that holds it.
void PlaceInto(CBuildPaths& paths, const std::string& folder)
{
    // Made absolute first, so that even "." has a name to split off: in /w/con it becomes /w/con/,
    // then /w/con, giving base /w and new folder con. The root has no relative part and is left
    // alone.
    fs::path path = fs::absolute(folder).lexically_normal();
    if (path.has_relative_path() && !path.has_filename())
        path = path.parent_path();  // "out/" is "out"
    paths.m_strBaseFolder = path.parent_path().string();
    paths.SetNewFolder(path.filename().string());
}

}  // namespace

int RunBuildCommand(const QStringList& args, CSoundOutput& sounds)
{
    const std::optional<BuildArguments> parsed = Parse(args);
    if (!parsed)
        return Fail(kUsage, 2);
    const auto project = OpenProject(parsed->project);
    if (!project)
        return 1;
    const std::unique_ptr<CConsole>& console = project->console;
    // A bitmap that did not load would be missing from the console.
    if (!project->resolver.FailedNames().empty())
        return Fail(Shown(CConsoleBuilder::BitmapMessage(project->resolver.FailedNames().front()).Text()), 1);

    const std::string designerFolder = DesignerFolder();
    // As the dialog opens: the project's build folder, or the first
    // proposal, with no new folder.
    CBuildPaths paths(console->m_settings, designerFolder);
    if (parsed->into)
        PlaceInto(paths, *parsed->into);
    else
        paths.SetBaseFolder(paths.m_strBuildDir);
    if (parsed->program)
        paths.m_strProgramFile = *parsed->program;

    // Must come before SettleFolder, which can create the folder: a refused name then leaves
    // nothing behind.
    if (const std::optional<BuildRefusal> refusal = paths.CheckNames())
        return Fail(Shown(refusal->message.Text()), 1);
    // An existing folder is built into, as when the user answers Yes; the
    // folder a project names is only while it holds nothing but a console.
    switch (paths.SettleFolder()) {
    case BuildFolderState::CannotCreate: return Fail(Shown(paths.CreateFailure().Text()), 1);
    case BuildFolderState::HoldsOthers:
        // Naming the folder with --into counts as consent to build among other files; a folder
        // that came from the project does not.
        if (!parsed->into)
            return Fail(Shown(paths.ForeignFilesRefusal().Text()), 1);
        break;
    case BuildFolderState::Created:
    case BuildFolderState::Empty:
    case BuildFolderState::HoldsConsole: break;
    }

    const std::string runtime =
        parsed->runtime.value_or(DesignerStrings().Format(strings::designer::kPlayerProgramPath, {designerFolder}));
    CConsoleBuilder builder(runtime, sounds);
    builder.SetPluginsFolder(Path(QLibraryInfo::path(QLibraryInfo::PluginsPath)));
    builder.SetCacheFolder(CBundleCache::FolderIn(Path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))));
    const std::vector<BuildFailure> failures =
        builder.Build(paths.Location(), console->m_settings, project->catalog, console->Frames());
    // Fail is called here for its printing alone. The status is returned once every failure has
    // been shown.
    for (const BuildFailure& failure : failures)
        Fail(Shown(failure.message.Text()), 1);
    if (!failures.empty())
        return 1;
    // The image is taken from the build folder, so it has to wait until the build has succeeded.
    // If writing it fails, the run ends with 1, though the built console is already in place.
    if (parsed->iso) {
        try {
            CDiscImage::Write(paths.Location().buildFolder, *parsed->iso,
                              FromStored(console->m_settings.m_strDefaultTitle).toStdString());
        } catch (const CFailureError& error) {
            return Fail(Shown(MessageFor(error.GetFailure()).Text()), 1);
        }
    }
    // Measured on the finished folder. A megabyte is 1024 * 1024 bytes here, so 1572864 bytes
    // print as 1.5 MB.
    const std::uintmax_t size = CConsoleBuilder::ConsoleSize(paths.Location());
    std::printf("console size: %ju bytes (%.1f MB)\n", size, static_cast<double>(size) / (1024.0 * 1024.0));
    return 0;
}
