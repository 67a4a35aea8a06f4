// The libraries a console carries: found as the loader finds them for the
// real runtime, copied into lib/ with their packages and licences, and
// found there by the copied program.

#include "tests/support/TempDir.h"

#include "designer/builder/BaseLibraries.h"
#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleBuilder.h"
#include "designer/builder/ConsoleBundle.h"
#include "designer/builder/ProgramRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// The libraries ldd resolves for file, as name -> path.
std::vector<std::pair<std::string, std::string>> Ldd(const std::string& file)
{
    std::vector<std::pair<std::string, std::string>> found;
    // LD_LIBRARY_PATH is taken out of the environment because it could lead the loader to other
    // libraries than the file's own search path and the system's folders do.
    std::istringstream lines(ProgramRun::Of({"env", "-u", "LD_LIBRARY_PATH", "ldd", file}).out);
    for (std::string line; std::getline(lines, line);) {
        // Lines without an arrow, such as the one for the loader itself, name no library that was
        // searched for.
        const std::size_t arrow = line.find(" => ");
        if (arrow == std::string::npos)
            continue;
        std::string name = line.substr(0, arrow);
        name.erase(0, name.find_first_not_of(" \t"));
        const std::string where = line.substr(arrow + 4);
        // The address in brackets is cut off: "libc.so.6 => /lib/libc.so.6 (0x7f00)" gives the
        // name and "/lib/libc.so.6". A missing library has no bracket, so its place reads "not
        // found".
        found.emplace_back(name, where.substr(0, where.find(" (")));
    }
    return found;
}

TEST(BaseLibrariesTest, TheMachinesOwnLibrariesAreBaseAndWhatMayBeMissingIsNot)
{
    struct Case {
        const char* name;
        bool base;
    };
    // The names carry versions of different length, as in libX11.so.6.4.0, and the version must
    // not matter. libxcb-shm is base but libxcb-icccm is not, so the start of a name is not enough
    // to decide by.
    const Case cases[] = {
        {"libc.so.6", true},          {"ld-linux-x86-64.so.2", true}, {"libX11.so.6.4.0", true},
        {"libxcb.so.1", true},        {"libxcb-shm.so.0", true},      {"libGLX_mesa.so.0", true},
        {"libasound.so.2", true},
        // A newer compiler's runtime may be needed than the machine has.
        {"libstdc++.so.6", false},    {"libgcc_s.so.1", false},
        // xcb-util's helpers are not part of libxcb.
        {"libxcb-icccm.so.4", false}, {"libxcb-cursor.so.0", false},
        {"libQt6Core.so.6", false},   {"libSDL2-2.0.so.0", false},    {"libfontconfig.so.1", false},
        {"libcairo.so.2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBaseLibrary(c.name), c.base) << c.name;
}

// The real runtime's bundle, found once for all tests.
class BundleTest : public ::testing::Test {
protected:
    // The tests share this one bundle. That works because they only read its libraries and write
    // it into a folder of their own, neither of which changes it.
    static void SetUpTestSuite() { s_bundle = new CConsoleBundle(CConsoleBundle::For(OMDEV_RUNTIME_PATH)); }
    static void TearDownTestSuite()
    {
        delete s_bundle;
        s_bundle = nullptr;
    }

    // A console folder with a copy of the runtime and the bundle written.
    std::string WriteConsole()
    {
        const std::string program = m_dir.File("Start");
        // The bundle is written for a copy, since it is the program in the console folder that has
        // to find its libraries in lib/ there. The runtime itself is left alone.
        fs::copy_file(OMDEV_RUNTIME_PATH, program);
        s_bundle->WriteInto(m_dir.Path().string(), program);
        return program;
    }

    static CConsoleBundle* s_bundle;
    CTempDir m_dir;
};

CConsoleBundle* BundleTest::s_bundle = nullptr;

TEST_F(BundleTest, CarriesEveryLibraryThePlayerNeedsBeyondTheBaseAndItsPlatformPlugin)
{
    // Targets are paths within lib/. Libraries lie directly in it, so their targets equal the bare
    // names ldd prints, which the last check of this test relies on; the platform plugin lies
    // deeper.
    std::set<std::string> targets;
    for (const BundledLibrary& library : s_bundle->Libraries()) {
        targets.insert(library.target);
        // A target may have folders in front, and the test for base libraries goes by the file
        // name alone.
        EXPECT_FALSE(IsBaseLibrary(fs::path(library.target).filename().string())) << library.target;
        EXPECT_TRUE(fs::exists(library.source)) << library.source;
        EXPECT_FALSE(library.package.empty()) << library.source;
        EXPECT_FALSE(library.version.empty()) << library.source;
    }
    for (const char* needed : {"libQt6Core.so.6", "libQt6Gui.so.6", "libQt6Widgets.so.6", "libSDL2-2.0.so.0",
                               "libstdc++.so.6", "libQt6XcbQpa.so.6", "plugins/platforms/libqxcb.so"})
        EXPECT_TRUE(targets.count(needed)) << needed;
    // Everything the loader resolves for the program and its plugin is
    // either base or carried.
    const auto plugin = std::find_if(s_bundle->Libraries().begin(), s_bundle->Libraries().end(),
                                     [](const BundledLibrary& l) { return l.target == "plugins/platforms/libqxcb.so"; });
    // The iterator is dereferenced further down for the plugin's source, so a missing plugin has
    // to stop the test here.
    ASSERT_NE(plugin, s_bundle->Libraries().end());
    // The player does not link SDL but loads it for its sounds: carried all
    // the same, with what it needs.
    for (const auto& [name, where] : Ldd(OMDEV_RUNTIME_PATH))
        EXPECT_NE(name, "libSDL2-2.0.so.0") << "linked, at " << where;
    const auto sdl = std::find_if(s_bundle->Libraries().begin(), s_bundle->Libraries().end(),
                                  [](const BundledLibrary& l) { return l.target == "libSDL2-2.0.so.0"; });
    // As with the plugin, its source is read below and the iterator must be valid.
    ASSERT_NE(sdl, s_bundle->Libraries().end());
    // ldd also lists what the libraries need in turn, so checking these three files covers the
    // whole chain below each. Asking for the plugin and SDL separately is needed because the
    // program's own list does not lead to them.
    for (const std::string& file : {std::string(OMDEV_RUNTIME_PATH), plugin->source, sdl->source})
        for (const auto& [name, where] : Ldd(file))
            EXPECT_TRUE(IsBaseLibrary(name) || targets.count(name)) << name << " of " << file;
}

TEST_F(BundleTest, TheCopiedProgramAndPluginFindTheirLibrariesInTheConsoleFolder)
{
    const std::string program = WriteConsole();
    const fs::path lib = m_dir.Path() / CConsoleBundle::kFolder;
    // The copies are asked, not the originals, so what ldd answers depends on where they lie now
    // and on the search paths they carry.
    for (const std::string& file :
         {program, (lib / "plugins/platforms/libqxcb.so").string(), (lib / "libSDL2-2.0.so.0").string()}) {
        const auto resolved = Ldd(file);
        // An empty answer would let the loop below pass without having checked a library.
        ASSERT_FALSE(resolved.empty()) << file;
        for (const auto& [name, where] : resolved) {
            if (IsBaseLibrary(name))
                continue;
            // Both paths are made canonical first, since the loader may give one with ".." or
            // through a link. rfind from position 0 compares the start, so any folder below lib/
            // will do. For a library that is not found canonical throws, which fails the test too.
            EXPECT_EQ(fs::canonical(where).parent_path().string().rfind(fs::canonical(lib).string(), 0), 0u)
                << name << " of " << file << " is found at " << where;
        }
    }
    // Qt reads this file from the program's folder and takes the path in it relative to there, so
    // the plugins are found wherever the console folder is moved.
    EXPECT_EQ(CTempDir::ReadText(m_dir.Path() / "qt.conf"), "[Paths]\nPlugins=lib/plugins\n");
    // The program keeps its permissions; the libraries need none to run.
    EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(BundleTest, RecordsEachLibrarysPackageAndShipsEachPackagesLicence)
{
    WriteConsole();
    const fs::path lib = m_dir.Path() / CConsoleBundle::kFolder;
    const std::string list = CTempDir::ReadText(lib / "LIBRARIES.txt");
    // The file must be the very text the bundle gives, so the searches below hold for both.
    EXPECT_EQ(list, s_bundle->ListText());
    for (const BundledLibrary& library : s_bundle->Libraries()) {
        EXPECT_TRUE(fs::is_regular_file(lib / library.target)) << library.target;
        // The tab after the version makes the field end there; without it "1.2" would also be
        // found in "1.20".
        EXPECT_NE(list.find(library.target + '\t' + library.package + '\t' + library.version + '\t'),
                  std::string::npos)
            << library.target;
        // A package may be recorded with its architecture, but the licence file goes without it:
        // "libqt6core6:amd64" becomes "libqt6core6". With no colon the name stays whole.
        const std::string package = library.package.substr(0, library.package.find(':'));
        EXPECT_TRUE(fs::is_regular_file(lib / "licences" / (package + ".copyright"))) << package;
    }
    // Qt's licence text is among them, and the README says how to replace
    // a library.
    EXPECT_NE(CTempDir::ReadText(lib / "licences/libqt6core6.copyright").find("LGPL"), std::string::npos);
    EXPECT_NE(CTempDir::ReadText(lib / "README.txt").find("same file name"), std::string::npos);
}

TEST_F(BundleTest, ARebuildLeavesNoLibraryOfTheLastBuildBehind)
{
    fs::create_directories(m_dir.Path() / "lib");
    // This stands for a library that an earlier build carried and the present bundle does not
    // know, so it goes only if lib/ is cleared and not just written over.
    std::ofstream(m_dir.File("lib/libold.so.1")) << "old";
    WriteConsole();
    EXPECT_FALSE(fs::exists(m_dir.File("lib/libold.so.1")));
    EXPECT_TRUE(fs::exists(m_dir.File("lib/libQt6Core.so.6")));
}

TEST(ConsoleBundleTest, AProgramThatIsNotADynamicProgramCarriesNothing)
{
    CTempDir dir;
    const std::string script = dir.File("Start");
    // A shell script has no list of needed libraries, so there is nothing for the bundle to find,
    // and that is not an error.
    std::ofstream(script) << "#!/bin/sh\nexit 0\n";
    // The script is made executable like a real program, so its contents and not its permissions
    // decide the outcome.
    fs::permissions(script, fs::perms(0755));
    const CConsoleBundle bundle = CConsoleBundle::For(script);
    EXPECT_TRUE(bundle.Libraries().empty());
    // Writing an empty bundle must leave the folder as it was, with neither lib/ nor a qt.conf
    // pointing to plugins that are not there.
    bundle.WriteInto(dir.Path().string(), script);
    EXPECT_FALSE(fs::exists(dir.File("lib")));
    EXPECT_FALSE(fs::exists(dir.File("qt.conf")));
}

TEST(ConsoleBundleTest, ALibraryMissingOnTheMachineIsAnError)
{
    CTempDir dir;
    const std::string program = dir.File("Start");
    // patchelf changes a file in place, so it is given a copy of the runtime.
    fs::copy_file(OMDEV_RUNTIME_PATH, program);
    // The program now asks for a library that no folder has, which the loader reports as not
    // found. The status is asserted, since without the added entry the bundle would rightly
    // succeed.
    ASSERT_EQ(ProgramRun::Of({"patchelf", "--add-needed", "libnowhere-ombrix.so.1", program}).status, 0);
    try {
        // The result is dropped because the call is expected to throw; coming to the next line is
        // the failure.
        CConsoleBundle::For(program);
        FAIL() << "a missing library was not noticed";
    } catch (const CBundleError& error) {
        // The message has to name the library, or the user could not tell what to install.
        EXPECT_NE(std::string(error.what()).find("libnowhere-ombrix.so.1"), std::string::npos) << error.what();
    }
}

TEST(ConsoleSizeTest, CountsEveryFileOfTheConsoleFolderAndItsSubfolders)
{
    CTempDir dir;
    fs::create_directories(dir.Path() / "lib/plugins");
    // Three files at three depths with sizes of their own: 100 + 2000 + 30 = 2130. A level left
    // out would show in the sum. Each stream closes with its statement, so the bytes are on disk
    // before they are counted.
    std::ofstream(dir.File("Ombrix.dat")) << std::string(100, 'd');
    std::ofstream(dir.File("lib/libA.so.1")) << std::string(2000, 'a');
    std::ofstream(dir.File("lib/plugins/libB.so")) << std::string(30, 'b');
    BuildLocation location;
    location.buildFolder = dir.Path().string() + "/";
    EXPECT_EQ(CConsoleBuilder::ConsoleSize(location), 2130u);
    // A folder that does not exist has the size 0 and raises no error.
    location.buildFolder = dir.File("missing/");
    EXPECT_EQ(CConsoleBuilder::ConsoleSize(location), 0u);
}

}  // namespace
