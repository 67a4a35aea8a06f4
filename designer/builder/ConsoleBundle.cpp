#include "designer/builder/ConsoleBundle.h"

#include "designer/builder/BaseLibraries.h"
#include "designer/builder/BundleError.h"
#include "designer/builder/PackageOwners.h"
#include "designer/builder/ProgramRun.h"
#include "designer/builder/RuntimeLoadedLibraries.h"

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <thread>

namespace designer {

namespace {

namespace fs = std::filesystem;

// The one Qt plugin a console's player loads on X11. The xcb platform's
// OpenGL integrations are not carried: the player paints without OpenGL,
// and they would bring Qt's OpenGL and EGL libraries along.
const char kPlatformPlugin[] = "platforms/libqxcb.so";

const char kReadme[] =
    "The libraries in this folder are carried by the console so that it runs\n"
    "on machines that do not have them. LIBRARIES.txt lists each one with the\n"
    "Debian package and version it was taken from; licences/ holds the\n"
    "copyright and licence text of each of those packages. Qt is under the\n"
    "GNU LGPL version 3, SDL under the zlib licence.\n"
    "\n"
    "Replacing a library: put your own build of it into this folder under the\n"
    "same file name (for example libQt6Core.so.6), replacing the one here.\n"
    "The program looks for its libraries in this folder first (its run path\n"
    "is $ORIGIN/lib), so it then uses yours; Qt's plugins are looked for in\n"
    "plugins/, as qt.conf beside the program says. To use the machine's own\n"
    "copy instead, delete the file here.\n"
    "\n"
    "The C library, the X client libraries, OpenGL and ALSA are never carried:\n"
    "they are the machine's own. Font configuration is the machine's too;\n"
    "fonts/ holds the font files the console's texts are drawn in (listed in\n"
    "fonts/FONTS.txt), used only when the machine has no font of that name.\n";

// How many patchelf runs go at once.
constexpr unsigned kPatchWorkers = 4;

const char kQtConf[] = "[Paths]\nPlugins=lib/plugins\n";

// The libraries ldd lists for file, as file name -> where the loader
// found it; none for a file that is not a dynamic program or library.
std::map<std::string, std::string> Resolved(const std::string& file)
{
    const ProgramRun run = ProgramRun::Of({"ldd", file});
    std::map<std::string, std::string> found;
    if (run.status != 0)
        return found;  // a script or a statically linked program
    std::istringstream lines(run.out);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t arrow = line.find(" => ");
        if (arrow == std::string::npos)
            continue;  // the loader itself and the kernel's vDSO: no search
        std::string name = line.substr(0, arrow);
        name.erase(0, name.find_first_not_of(" \t"));
        std::string where = line.substr(arrow + 4);
        if (where.rfind("not found", 0) == 0)
            throw CBundleError(name + ", needed by " + file + ", is not on this machine");
        where = where.substr(0, where.find(" ("));
        found.emplace(name, where);
    }
    return found;
}

// Where the dynamic loader finds the library fileName here, as the
// player's dlopen() would (less the console's own lib/, which comes first
// there). Asked of the loader itself: ldconfig's cache alone would miss
// LD_LIBRARY_PATH, which ldd follows for the rest.
std::string LoaderPath(const std::string& fileName)
{
    // RTLD_LAZY: nothing of it is called; closed again at once.
    void* library = ::dlopen(fileName.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (!library)
        throw CBundleError(fileName + ", which the player loads, is not on this machine");
    link_map* map = nullptr;
    std::string where;
    if (::dlinfo(library, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name)
        where = map->l_name;
    ::dlclose(library);
    if (where.empty())
        throw CBundleError("the loader does not say where " + fileName + " is");
    return where;
}

void WriteText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out)
        throw CBundleError("cannot write " + path.string());
}

void SetRunPath(const std::string& file, const std::string& runPath)
{
    if (ProgramRun::Of({"patchelf", "--force-rpath", "--set-rpath", runPath, file}).status != 0)
        throw CBundleError("patchelf could not set the run path of " + file);
}

}  // namespace

CConsoleBundle CConsoleBundle::For(const std::string& program, const std::string& pluginsFolder)
{
    CConsoleBundle bundle;
    std::map<std::string, std::string> targets;  // target -> source
    const auto carry = [&targets](const std::map<std::string, std::string>& libraries) {
        for (const auto& [name, where] : libraries)
            if (!IsBaseLibrary(name))
                targets.emplace(name, where);
    };
    const std::map<std::string, std::string> needed = Resolved(program);
    carry(needed);
    // What the player opens itself later (RuntimeLoadedLibraries), and what
    // that needs. A file ldd does not take for a program needs none of it.
    if (!needed.empty()) {
        for (const RuntimeLoadedLibrary& loaded : RuntimeLoadedLibraries()) {
            const std::string name(loaded.fileName);
            const std::string where = LoaderPath(name);
            carry({{name, where}});
            carry(Resolved(where));
        }
    }
    const auto gui = needed.find("libQt6Gui.so.6");
    if (gui != needed.end()) {
        fs::path plugins = pluginsFolder;
        if (plugins.empty())
            plugins = fs::path(gui->second).parent_path() / "qt6" / "plugins";
        if (!fs::exists(plugins / kPlatformPlugin))
            throw CBundleError("Qt's xcb platform plugin is not in " + plugins.string());
        targets.emplace(std::string("plugins/") + kPlatformPlugin, (plugins / kPlatformPlugin).string());
        carry(Resolved((plugins / kPlatformPlugin).string()));
    }
    if (targets.empty())
        return bundle;

    // Which package each library came from.
    std::vector<std::string> sources;
    for (const auto& [target, source] : targets)
        sources.push_back(source);
    const std::map<std::string, PackageOwner> owners = CPackageOwners::Of(sources);
    for (const auto& [target, source] : targets) {
        BundledLibrary library{source, target, {}, {}};
        if (const auto owner = owners.find(source); owner != owners.end()) {
            library.package = owner->second.package;
            library.version = owner->second.version;
        }
        bundle.m_libraries.push_back(library);
    }
    return bundle;
}

std::string CConsoleBundle::ListText() const
{
    std::string text = kListHeader;
    for (const BundledLibrary& library : m_libraries)
        text += library.target + '\t' + (library.package.empty() ? "-" : library.package) + '\t' +
                (library.version.empty() ? "-" : library.version) + '\t' + library.source + '\n';
    return text;
}

void CConsoleBundle::WriteInto(const std::string& consoleFolder, const std::string& programCopy) const
{
    if (m_libraries.empty())
        return;
    WriteLibraries((fs::path(consoleFolder) / kFolder).string());
    UseLibraries(consoleFolder, programCopy);
}

void CConsoleBundle::WriteLibraries(const std::string& libFolder) const
{
    const fs::path folder = libFolder;
    try {
        // A new build's libraries replace the last one's whole: a library
        // the program no longer needs must not stay behind.
        fs::remove_all(folder);
        fs::create_directories(folder / "licences");
        for (const BundledLibrary& library : m_libraries) {
            const fs::path target = folder / library.target;
            fs::create_directories(target.parent_path());
            // The file itself under the name the loader looks for, not the
            // machine's symbolic link to it.
            fs::copy_file(library.source, target, fs::copy_options::overwrite_existing);
            fs::permissions(target, fs::perms(0644));
            if (library.package.empty())
                continue;
            const fs::path copyright = fs::path("/usr/share/doc") / CPackageOwners::BaseName(library.package) / "copyright";
            const fs::path licence = folder / "licences" / (CPackageOwners::BaseName(library.package) + ".copyright");
            if (fs::exists(copyright) && !fs::exists(licence))
                fs::copy_file(copyright, licence);
        }
        WriteText(folder / kListFile, ListText());
        WriteText(folder / "README.txt", kReadme);
    } catch (const fs::filesystem_error& error) {
        throw CBundleError(error.what());
    }
    // A library with a run path of its own (libpulse names the machine's
    // pulseaudio folder) would have its dependencies found there and in
    // the machine's folders, not beside it: each one looks in lib/ first.
    // patchelf rewrites each file whole: several at once.
    std::atomic<std::size_t> next{0};
    const auto patch = [&] {
        for (std::size_t i; (i = next++) < m_libraries.size();) {
            const std::string& target = m_libraries[i].target;
            const auto depth = std::count(target.begin(), target.end(), '/');
            std::string up;
            for (std::ptrdiff_t level = 0; level < depth; ++level)
                up += "/..";
            SetRunPath((folder / target).string(), "$ORIGIN" + up);
        }
    };
    std::vector<std::future<void>> workers;
    for (unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, kPatchWorkers); n > 1; --n)
        workers.push_back(std::async(std::launch::async, patch));
    patch();
    for (std::future<void>& worker : workers)
        worker.get();  // the first failure, after all have ended
}

void CConsoleBundle::UseLibraries(const std::string& consoleFolder, const std::string& programCopy)
{
    WriteText(fs::path(consoleFolder) / "qt.conf", kQtConf);
    // DT_RPATH rather than DT_RUNPATH: it is also searched for the
    // libraries' own dependencies and for those of the plugins Qt opens.
    SetRunPath(programCopy, "$ORIGIN/lib");
}

}  // namespace designer
