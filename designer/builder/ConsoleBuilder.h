#pragma once

#include "designer/builder/BuildLocation.h"
#include "designer/builder/BuildMessage.h"
#include "designer/builder/ConsoleFonts.h"

#include "model/Failure.h"

#include <cstdint>
#include <string>
#include <vector>

class CConsoleFrame;
class CResourceCatalog;
class CSoundOutput;
struct ConsoleSettings;

namespace designer {

// The steps of a build that can fail, in the order they run; the disc
// image is written by the caller, after a build that went well.
enum class BuildStep { Archive, DataFile, Program, Bundle, Fonts, Autoplay, Place, DiscImage };

struct BuildFailure {
    BuildStep step;
    BuildMessage message;

    bool operator==(const BuildFailure&) const = default;
};

// Builds a console into its folder: keeps the location in the project's
// settings, then writes the resource archive, the data file (the project
// itself), a copy of the runtime under the program's name without its
// debug information, with the libraries it needs beyond a desktop's base
// in lib/ (CConsoleBundle), the fonts its texts are drawn in in lib/fonts
// (CConsoleFonts), autorun.inf and autorun.sh. They are all written into a
// staging folder inside the console folder (CConsoleStaging) and put in
// place by renames only when every one is whole: until then the console
// that was there stays as it was and plays, and a failed build leaves it
// so. A build that fails tells its first failure only.
class CConsoleBuilder {
public:
    // runtimePath: the runtime program that is copied ("omdev.bin" beside
    // the designer); sounds says which waves the player can play, and must
    // outlive the builder.
    CConsoleBuilder(std::string runtimePath, const CSoundOutput& sounds);

    // Where Qt's plugins are looked for (Qt's own plugins path); without
    // it, beside the Qt the runtime loads, as Debian lays it out.
    void SetPluginsFolder(std::string folder) { m_strPlugins = std::move(folder); }
    // Where the runtime's prepared libraries are kept between builds
    // (CBundleCache); without it every build prepares them anew.
    void SetCacheFolder(std::string folder) { m_strCache = std::move(folder); }

    // The build; its failure (none when it all went well, else the first
    // one). The location is kept in settings first, so that the data file
    // names it too; writing the data file empties the frames' undo
    // histories.
    std::vector<BuildFailure> Build(const BuildLocation& location, ConsoleSettings& settings,
                                    CResourceCatalog& catalog, const std::vector<CConsoleFrame*>& frames) const;

    // autorun.inf for a program: three lines, each ended with CR LF.
    static std::string AutorunText(const std::string& programName);
    // autorun.sh for a program: starts it from the script's own folder,
    // also from a medium mounted without execute permission.
    static std::string AutorunScript(const std::string& programName);

    // The size in bytes of the console the location holds: every file of
    // its folder, in all its subfolders.
    static std::uintmax_t ConsoleSize(const BuildLocation& location);

    // The designer's message for a failure of the archive writer.
    static BuildMessage ArchiveMessage(const Failure& failure);
    // The message for a bitmap of the project that does not load, which
    // a build refuses as it does an unreadable sound: the file and why.
    static BuildMessage BitmapMessage(const std::string& name);

    // The copy of the runtime at runtimePath as a console carries it (an
    // ELF program without its debug information), written to path; the
    // failures name target, where the copy is going.
    static std::vector<BuildFailure> WriteProgram(const std::string& runtimePath, const std::string& path,
                                                  const std::string& target);

private:
    // Each step writes into the staging folder stage; its messages name the
    // files where location puts them.
    std::vector<BuildFailure> WriteArchive(const BuildLocation& location, const std::string& stage,
                                           const ConsoleSettings& settings, CResourceCatalog& catalog,
                                           const std::vector<CConsoleFrame*>& frames) const;
    std::vector<BuildFailure> WriteDataFile(const BuildLocation& location, const std::string& stage,
                                            const ConsoleSettings& settings,
                                            const std::vector<CConsoleFrame*>& frames) const;
    std::vector<BuildFailure> CopyRuntime(const BuildLocation& location, const std::string& stage) const;

    std::vector<BuildFailure> WriteBundle(const BuildLocation& location, const std::string& stage) const;
    std::vector<BuildFailure> WriteFonts(const BuildLocation& location, const std::string& stage,
                                         const std::vector<FontRequest>& fonts) const;
    std::vector<BuildFailure> WriteAutorun(const BuildLocation& location, const std::string& stage) const;

    std::string m_strRuntime;
    const CSoundOutput& m_sounds;
    std::string m_strPlugins;
    std::string m_strCache;
};

}  // namespace designer
