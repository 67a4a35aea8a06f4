// omtool build: Build Console from the command line, with the dialog's
// folder and checks, run as the real program with the runtime the build
// tree keeps beside the designer.

#include "tests/designer/ProjectFixture.h"
#include "tests/support/XvfbServer.h"

#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"
#include "resources/StringTables.h"
#include "tests/support/WaveFixture.h"
#include "tests/support/WaitFor.h"
#include "designer/builder/ProgramRun.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

struct ToolResult {
    int status;
    std::string out;
    std::string err;
};

// omtool with args, with or without a display.
ToolResult Omtool(const QStringList& args, const std::string& display = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    if (!display.empty())
        env.insert("DISPLAY", QString::fromStdString(display));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(OMTOOL_PATH, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput().toStdString(),
            p.readAllStandardError().toStdString()};
}

QString Q(const std::string& s)
{
    return QString::fromStdString(s);
}

class BuildToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_strImage = m_project.Bitmap("picture.bmp", 16, 8, 40);
        CConsoleFrame& frame = m_project.AddFrame("Frame 1", 2, "Welcome");
        m_project.AddImage(frame, {10, 20}, m_strImage);
        CLinkObject& link = m_project.AddLink(frame, {5, 5, 60, 40}, kQuit);
        link.m_bHasClickSound = true;
        link.m_strClickSound = OMBRIX_TEST_DATA "/wav/kick.wav";
        m_strProject = m_project.Write();
        m_projectBytes = CTempDir::Read(m_strProject);
    }

    std::string Folder() const { return m_out.Path().string() + "/Disc1/"; }

    // The project's five build settings as the data file in folder holds them.
    std::vector<std::string> StoredLocation(const std::string& dataFile) const
    {
        CResourceCatalog catalog;
        CLoadingResolver resolver(catalog);
        const auto console = CDocumentFormat::Read(dataFile, resolver);
        const ConsoleSettings& s = console->m_settings;
        return {s.m_strBuildFolder, s.m_strArchivePath, s.m_strProgramFolder, s.m_strProgramName, s.m_strDataFilePath};
    }

    void ExpectProjectUnchanged() const { EXPECT_EQ(CTempDir::Read(m_strProject), m_projectBytes); }

    CProjectFixture m_project;
    CTempDir m_out;
    std::vector<std::map<std::string, std::string>> m_killedFiles;
    std::string m_strImage;
    std::string m_strProject;
    std::vector<std::uint8_t> m_projectBytes;
};

TEST_F(BuildToolTest, BuildsAConsoleThePlayerLoadsWithoutADisplay)
{
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1")), "--program", "Start"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("console size: ", 0), 0u) << r.out;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(StoredLocation(Folder() + "Ombrix.dat"),
              (std::vector<std::string>{Folder(), Folder() + "Ombrix.omr", Folder(), "Start", Folder() + "Ombrix.dat"}));
    ExpectProjectUnchanged();
    // The runtime kept beside the designer, copied and runnable; its run
    // path now names the console's own lib folder, so it differs in that.
    const std::vector<std::uint8_t> copy = CTempDir::Read(Folder() + "Start");
    ASSERT_GE(copy.size(), 4u);
    EXPECT_TRUE(copy[0] == 0x7F && copy[1] == 'E' && copy[2] == 'L' && copy[3] == 'F');
    EXPECT_TRUE(std::filesystem::is_directory(Folder() + "lib"));
    struct stat st {};
    ASSERT_EQ(::stat((Folder() + "Start").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    std::ifstream inf(Folder() + "autorun.inf", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(inf), {}), "[autorun]\r\nOPEN=Start /UPDATE\r\nICON=Start,1\r\n");
    // The player loads the folder as built.
    const ToolResult render = Omtool({"render", Q(Folder()), Q(m_out.File("frame.png"))});
    EXPECT_EQ(render.status, 0) << render.err;
}

TEST_F(BuildToolTest, BuildsWithADisplayToo)
{
    CXvfbServer server;
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}, server.DisplayName());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(StoredLocation(Folder() + "Ombrix.dat")[3], "Ombrix");
    EXPECT_TRUE(fs::exists(Folder() + "Ombrix"));
}

// Without --into the folder is the project's, which the user did not
// choose here: it is built into only while it is missing, empty or a
// console's; a folder of other files is refused, with what to do.
struct StoredFolderCase {
    const char* name;
    bool exists;
    std::vector<std::string> files;
    bool into;  // the same folder named with --into
    bool builds;
};

void PrintTo(const StoredFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredFolderTest : public BuildToolTest, public ::testing::WithParamInterface<StoredFolderCase> {};

TEST_P(StoredFolderTest, TheProjectsFolderIsBuiltIntoOnlyWhenItHoldsNoOtherFiles)
{
    const StoredFolderCase& c = GetParam();
    if (c.exists)
        fs::create_directory(Folder());
    for (const std::string& name : c.files)
        std::ofstream(Folder() + name) << "old";
    m_project.Settings().m_strBuildFolder = Folder();
    m_project.Settings().m_strProgramName = "Setup";
    m_strProject = m_project.Write();
    m_projectBytes = CTempDir::Read(m_strProject);
    QStringList args = {"build", Q(m_strProject)};
    if (c.into)
        args << "--into" << Q(Folder());
    const ToolResult r = Omtool(args);
    ExpectProjectUnchanged();
    if (!c.builds) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "omtool: The build folder stored in the project, " + m_out.File("Disc1") +
                             ", holds files that are not a console. Pass --into FOLDER to build there.\n");
        for (const std::string& name : c.files)
            EXPECT_EQ(CTempDir::ReadText(Folder() + name), "old") << name;
        EXPECT_FALSE(fs::exists(Folder() + "Setup"));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(StoredLocation(Folder() + "Ombrix.dat"),
              (std::vector<std::string>{Folder(), Folder() + "Ombrix.omr", Folder(), "Setup", Folder() + "Ombrix.dat"}));
    EXPECT_TRUE(fs::exists(Folder() + "Setup"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, StoredFolderTest,
    ::testing::Values(StoredFolderCase{"Missing", false, {}, false, true},
                      StoredFolderCase{"Empty", true, {}, false, true},
                      StoredFolderCase{"Console", true, {"Ombrix.dat", "Ombrix.omr"}, false, true},
                      StoredFolderCase{"OtherFiles", true, {".bashrc", "notes.txt"}, false, false},
                      StoredFolderCase{"DataFileOnly", true, {"Ombrix.dat"}, false, false},
                      StoredFolderCase{"OtherFilesNamedWithInto", true, {".bashrc"}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildToolTest, ARelativeFolderIsTakenFromTheCurrentFolder)
{
    QProcess p;
    p.setWorkingDirectory(Q(m_out.Path().string()));
    p.start(OMTOOL_PATH, {"build", Q(m_strProject), "--into", "Disc1/"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(StoredLocation(Folder() + "Ombrix.dat")[0], Folder());
}

struct RefusedCase {
    std::vector<std::string> options;
    std::string message;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    for (const std::string& option : c.options)
        *os << '"' << option << "\" ";
}

class BuildToolRefusalTest : public BuildToolTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(BuildToolRefusalTest, ARefusedNameBuildsNothing)
{
    QStringList args = {"build", Q(m_strProject)};
    for (const std::string& option : GetParam().options)
        args << (option == "OUT"                           ? Q(m_out.File("Disc1"))
                 : option.rfind("INSIDE_OUT/", 0) == 0 ? Q(m_out.File(option.substr(11)))
                                                         : Q(option));
    const ToolResult r = Omtool(args);
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "omtool: " + GetParam().message + "\n");
    EXPECT_TRUE(fs::is_empty(m_out.Path())) << "nothing is made";
    ExpectProjectUnchanged();
}

std::vector<RefusedCase> RefusedCases()
{
    const std::string forbidden =
        DesignerStrings().Text(strings::designer::kForbiddenNameCharactersMessage) + "\n\\/:*?\"<>|";
    const std::string plain = DesignerStrings().Text(strings::designer::kUnsafeFileName);
    std::vector<RefusedCase> cases = {
        {{"--into", "OUT", "--program", ""}, "You must supply a program file name."},
        {{"--into", "OUT", "--program", "Start?.exe"}, forbidden},
        {{"--into", "OUT", "--program", "sub/Start"}, forbidden},
        {{"--into", "OUT", "--program", "AutoRun.Inf"},
         "The program file cannot be named AutoRun.Inf: the build writes a file of that name itself."},
        {{"--into", "OUT", "--program", "ombrix.dat"},
         "The program file cannot be named ombrix.dat: the build writes a file of that name itself."},
    };
    // Names that are no plain file name, as the program's or as the new
    // folder's (the last name of --into).
    for (const char* name : {".", "..", ".bashrc", "-rf", "Start\r\nOPEN=evil", "Tab\tName"})
        cases.push_back({{"--into", "OUT", "--program", name}, plain});
    for (const char* name : {".hidden", "-rf", "Disc\n1"})
        cases.push_back({{"--into", "INSIDE_OUT/" + std::string(name)}, plain});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, BuildToolRefusalTest, ::testing::ValuesIn(RefusedCases()));

TEST_F(BuildToolTest, AFolderInsideOneThatIsNotThereIsNotMade)
{
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("a/Disc1"))});
    EXPECT_NE(r.status, 0);
    EXPECT_EQ(r.err, "omtool: Failed to create directory: " + m_out.File("a/Disc1") + "\n");
    EXPECT_TRUE(fs::is_empty(m_out.Path()));
}

TEST_F(BuildToolTest, AFailedStepPrintsOneMessageAndPutsNothingInPlace)
{
    const std::string missing = m_out.File("nowhere/omdev.bin");
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1")), "--runtime", Q(missing)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "omtool: " +
                         DesignerStrings().Format(strings::designer::kCannotWriteProgramFile,
                                                  {"omdev.bin", m_out.File("nowhere/")}) +
                         "\nNo such file or directory\n");
    EXPECT_TRUE(fs::is_empty(Folder())) << "a console without its program is not put in place";
}

// Every file of a folder, by its path inside it, with the SHA-256 of its
// bytes (folders with none).
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string& digest = files[fs::relative(entry.path(), folder).string()];
        if (entry.is_regular_file() && !entry.is_symlink()) {
            const std::vector<std::uint8_t> bytes = CTempDir::Read(entry.path().string());
            digest = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                              QCryptographicHash::Sha256)
                         .toHex()
                         .toStdString();
        }
    }
    return files;
}

// A bitmap the project names that is missing or is no bitmap stops the
// build as a sound does: the message names the file and why, and the
// console already in the folder stays as it was.
TEST_F(BuildToolTest, ABitmapThatDoesNotLoadStopsTheBuild)
{
    ASSERT_EQ(Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}).status, 0);
    const auto built = FolderFiles(Folder());
    struct Case {
        const char* name;
        std::function<void()> damage;
        std::string reason;
    };
    const Case cases[] = {
        {"Missing", [&] { fs::remove(m_strImage); }, "No such file or directory"},
        {"NotABitmap", [&] { std::ofstream(m_strImage, std::ios::trunc) << "not a picture"; },
         "not a bitmap a console can show"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "omtool: " + DesignerStrings().Format(strings::designer::kCannotLoadImage, {m_strImage}) +
                             "\n" + c.reason + "\n");
        EXPECT_EQ(FolderFiles(Folder()), built);
    }
}

// A folder where the build puts a file stops the build before any file
// is replaced: the console is never left half old, half new.
TEST_F(BuildToolTest, AFolderInTheWayOfAFileReplacesNothing)
{
    ASSERT_EQ(Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}).status, 0);
    fs::remove(Folder() + "autorun.sh");
    fs::create_directory(Folder() + "autorun.sh");
    const auto built = FolderFiles(Folder());
    m_project.Settings().m_strDefaultTitle = "Second";
    m_strProject = m_project.Write();
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "omtool: Failed to save file: " + Folder() + "autorun.sh\nIs a directory\n");
    EXPECT_EQ(FolderFiles(Folder()), built);
}

// The program a console carries is the runtime without its debug
// information, which is most of its size.
TEST_F(BuildToolTest, TheProgramCopyCarriesNoDebugInformation)
{
    const std::string runtime = OMDEV_RUNTIME_PATH;
    const auto debugSections = [](const std::string& file) {
        const designer::ProgramRun run = designer::ProgramRun::Of({"readelf", "-S", "-W", file});
        EXPECT_EQ(run.status, 0) << file;
        return run.out.find(".debug_") != std::string::npos;
    };
    ASSERT_TRUE(debugSections(runtime)) << "the runtime beside the designer keeps them";
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(debugSections(Folder() + "Ombrix"));
    // How much smaller depends on the build's flags (an instrumented
    // program is mostly code).
    EXPECT_LT(fs::file_size(Folder() + "Ombrix"), fs::file_size(runtime));
    EXPECT_EQ(Omtool({"render", Q(Folder()), Q(m_out.File("frame.png"))}).status, 0) << "and it still plays";
}

// Without objcopy the program cannot be copied as a console carries it:
// the build says so and puts nothing in place.
TEST_F(BuildToolTest, AMachineWithoutObjcopyIsToldSo)
{
    // This machine's programs, all but objcopy.
    CTempDir tools;
    for (const auto& entry : fs::directory_iterator("/usr/bin"))
        if (entry.path().filename() != "objcopy")
            fs::create_symlink(entry.path(), tools.Path() / entry.path().filename());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", Q(tools.Path().string()));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(OMTOOL_PATH, {"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(
        p.readAllStandardError().toStdString(),
        "omtool: " +
            DesignerStrings().Format(strings::designer::kCannotCopyProgramStripped, {std::string(OMDEV_RUNTIME_PATH)}) +
            "\nobjcopy (from binutils) is not installed\n");
    EXPECT_TRUE(fs::is_empty(Folder()));
}

// A build under a file size limit fails writing as on a full disk: one
// message with the system's reason, and the console already there stays.
TEST_F(BuildToolTest, ABuildThatRunsOutOfRoomLeavesThePreviousConsole)
{
    ASSERT_EQ(Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}).status, 0);
    const auto built = FolderFiles(Folder());
    // SIGXFSZ ignored: a write past the limit fails with EFBIG instead.
    QProcess p;
    p.start("/bin/sh", {"-c", "trap '' XFSZ; ulimit -f 8; exec \"$0\" \"$@\"", OMTOOL_PATH, "build", Q(m_strProject),
                        "--into", Q(m_out.File("Disc1"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    const std::string err = p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(err, "omtool: Failed to save file: " + Folder() + "Ombrix.omr\nFile too large\n");
    EXPECT_EQ(FolderFiles(Folder()), built);
}

// kill -9 at several moments of a rebuild: the folder always holds a
// whole console that plays, each of its files the old build's or the new
// one's, and the next build clears what the killed ones left.
TEST_F(BuildToolTest, ARebuildKilledAtAnyMomentLeavesAConsoleThatPlays)
{
    // A long sound, so that the archive takes a while to write.
    CTempDir sources;
    const std::string longSound = sources.Write("long.wav", WaveOfSize(48u << 20, 3));
    m_project.Settings().m_bStartupSound = true;
    m_project.Settings().m_strStartupSound = longSound;
    m_strProject = m_project.Write();
    ASSERT_EQ(Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}).status, 0);
    const auto old = FolderFiles(Folder());
    ASSERT_EQ(Omtool({"render", Q(Folder()), Q(m_out.File("old.png"))}).status, 0);

    // The next version of the project: another title and picture.
    m_project.Bitmap("picture.bmp", 16, 8, 90);
    m_project.Settings().m_strDefaultTitle = "Second";
    m_strProject = m_project.Write();

    // What a build has got to, from what exists in the folder and in any
    // folder it made there.
    const auto found = [this](const std::string& prefix, int fromDepth) {
        std::error_code error;
        for (auto it = fs::recursive_directory_iterator(Folder(), error); !error && it != fs::recursive_directory_iterator();
             it.increment(error)) {
            const bool inLib = it->path().parent_path() == fs::path(Folder() + "lib");
            if (it.depth() >= 1)
                it.disable_recursion_pending();
            if (it.depth() >= fromDepth && !inLib && it->path().filename().string().rfind(prefix, 0) == 0)
                return true;
        }
        return false;
    };
    const auto inFolderMade = [&found](const std::string& prefix) { return found(prefix, 1); };
    const auto libFiles = [this](const std::string& folder) {
        std::error_code error;
        std::size_t count = 0;
        for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            ++count;
        return count;
    };
    const std::size_t oldLib = libFiles(Folder() + "lib");
    const auto newEntry = [&] {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(Folder(), error))
            if (!old.count(entry.path().filename().string()))
                return true;
        return false;
    };
    struct Moment {
        const char* name;
        std::function<bool()> reached;
    };
    const Moment moments[] = {
        {"FirstNewFile", newEntry},
        // The safe writer's temporaries: the archive (the long part) and
        // the program copy are under way in the staging folder.
        {"ArchiveBegun", [&] { return inFolderMade(".omtmp"); }},
        {"LibrariesBegun",
         [&] { return libFiles(Folder() + "lib") < oldLib || (inFolderMade("lib") && inFolderMade(".omtmp")); }},
        // The archive is whole in the staging folder: the data file is next.
        {"DataFileBegun", [&] { return inFolderMade("Ombrix.omr"); }},
    };
    int killed = 0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        QProcess build;
        build.start(OMTOOL_PATH, {"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))});
        ASSERT_TRUE(build.waitForStarted(10000));
        // Waiting on the build itself, a millisecond a time, catches the moment soon after it comes.
        WaitFor(
            [&] {
                build.waitForFinished(1);
                return m.reached() || build.state() != QProcess::Running;
            },
            std::chrono::seconds(20), std::chrono::milliseconds(0));
        if (build.state() == QProcess::Running) {
            ::kill(pid_t(build.processId()), SIGKILL);
            ++killed;
        }
        ASSERT_TRUE(build.state() == QProcess::NotRunning || build.waitForFinished(20000));
        ASSERT_EQ(Omtool({"render", Q(Folder()), Q(m_out.File("frame.png"))}).status, 0) << "the console plays";
        for (const auto& [name, bytes] : FolderFiles(Folder())) {
            if (name.rfind(".build-", 0) != 0 && name.rfind("lib/", 0) != 0) {
                EXPECT_TRUE(old.count(name)) << name << " is not a console file";
            }
        }
        for (const auto& [name, bytes] : old)
            EXPECT_TRUE(fs::exists(Folder() + name)) << name << " went missing";
        m_killedFiles.push_back(FolderFiles(Folder()));
    }
    EXPECT_GE(killed, 2) << "the kills came too late to test anything";

    // The rebuild that runs to its end: every file is new or as it was.
    ASSERT_EQ(Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1"))}).status, 0);
    const auto now = FolderFiles(Folder());
    EXPECT_NE(now.at("Ombrix.dat"), old.at("Ombrix.dat"));
    for (const auto& files : m_killedFiles)
        for (const auto& [name, bytes] : files) {
            if (name.rfind(".build-", 0) == 0)
                continue;
            EXPECT_TRUE((old.count(name) && old.at(name) == bytes) || (now.count(name) && now.at(name) == bytes))
                << name << " is neither the old build's nor the new one's";
        }
    for (const auto& [name, bytes] : now)
        EXPECT_NE(name.rfind(".build-", 0), 0u) << "left by a killed build: " << name;
}

TEST_F(BuildToolTest, AProjectThatCannotBeReadBuildsNothing)
{
    const ToolResult r = Omtool({"build", Q(m_out.File("missing.omd")), "--into", Q(m_out.File("Disc1"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "omtool: Failed to open the file: " + m_out.File("missing.omd") + "\n");
    EXPECT_TRUE(fs::is_empty(m_out.Path()));
    EXPECT_EQ(Omtool({"build"}).status, 2);
    EXPECT_EQ(Omtool({"build", Q(m_strProject), "--into"}).status, 2);
}

}  // namespace
