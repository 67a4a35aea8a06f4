// omtool build: Build Console from the command line, with the dialog's
// folder and checks, run as the real program with the runtime the build
// tree keeps beside the designer.

#include "ProjectFixture.h"
#include "XvfbServer.h"

#include "Console.h"
#include "DocumentFormat.h"
#include "LinkObject.h"
#include "LoadingResolver.h"
#include "ResourceCatalog.h"
#include "StringTables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <filesystem>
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
    const std::string forbidden = DesignerStrings().Text(61283) + "\n\\/:*?\"<>|";
    const std::string plain = DesignerStrings().Text(61410);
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

TEST_F(BuildToolTest, EveryStepRunsAndEachFailureIsPrinted)
{
    const std::string missing = m_out.File("nowhere/omdev.bin");
    const ToolResult r = Omtool({"build", Q(m_strProject), "--into", Q(m_out.File("Disc1")), "--runtime", Q(missing)});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "omtool: " + DesignerStrings().Format(61287, {"omdev.bin", m_out.File("nowhere/")}) + "\n");
    for (const char* name : {"Ombrix.dat", "Ombrix.omr", "autorun.inf", "autorun.sh"})
        EXPECT_TRUE(fs::exists(Folder() + name)) << name;
    EXPECT_FALSE(fs::exists(Folder() + "Ombrix"));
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
