// Build Console and Test Console in the designer: every file of a build,
// the settings it keeps, a runtime that is missing, a second build into
// the same folder, a build whose archive fails, and the test run.

#include "tests/designer/BuildFixture.h"

#include "tests/tools/OmtoolRun.h"

#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ImageObject.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"
#include "resources/StringTables.h"
#include "designer/build/BuiltPrograms.h"
#include "designer/builder/ProgramRun.h"
#include "designer/shell/FramesTree.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <sys/stat.h>

using namespace designer;

namespace {

namespace fs = std::filesystem;

QString Sha256Of(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return QString::fromLatin1(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex());
}

// Waits (at most ten seconds) for a file that a started program writes.
bool WaitForFile(const std::string& path)
{
    return QTest::qWaitFor(
        [&] {
            const std::string text = fs::exists(path) ? ReadText(path) : std::string();
            return !text.empty() && text.back() == '\n';
        },
        10000);
}

// The paths of the files and folders an ISO image holds ("/lib"), as
// xorriso lists them.
std::set<std::string> ImagePaths(const std::string& image)
{
    std::set<std::string> paths;
    std::istringstream lines(ProgramRun::Of({"xorriso", "-indev", image, "-find", "/", "-exec", "lsdl"}).out);
    for (std::string line; std::getline(lines, line);)
        if (const std::size_t open = line.find(" '/"); open != std::string::npos && line.back() == '\'')
            paths.insert(line.substr(open + 2, line.size() - open - 3));
    return paths;
}

class BuildConsoleTest : public BuildTest {
protected:
    std::string Folder() const { return BuildsFolder() + "Disc1/"; }
    std::string Image() const { return BuildsFolder() + "Disc1.iso"; }

    // Build Console into Disc1 with the disc image box as checked says.
    void BuildWithImage(bool checked)
    {
        m_dialogs.AnswerFolder(BuildsFolder());
        Build([checked](CBuildDlg& dialog) {
            auto* box = dialog.findChild<QCheckBox*>(QString::number(CBuildDlg::kDiscImage));
            ASSERT_NE(box, nullptr);
            EXPECT_FALSE(box->isChecked()) << "an image is written only when asked for";
            box->setChecked(checked);
            Button(dialog, "1028")->click();
            Box(dialog, CBuildDlg::kNewFolder)->setText("Disc1");
            Button(dialog, "IDOK")->click();
        });
    }
};

TEST_F(BuildConsoleTest, ABuildWritesEveryFileOfTheConsoleAndKeepsItsPlace)
{
    InstallRuntime();
    StartWithProject();
    const std::int32_t changes = App().ChangeCount();
    BuildInto(BuildsFolder(), "Disc1", "Start");
    EXPECT_EQ(Messages(), std::vector<std::string>{}) << "nothing is said when all went well";
    EXPECT_EQ(App().ChangeCount(), changes + 1);

    // The five paths are the project's now.
    const ConsoleSettings& s = App().Settings();
    EXPECT_EQ(s.m_strBuildFolder, Folder());
    EXPECT_EQ(s.m_strArchivePath, Folder() + "Ombrix.omr");
    EXPECT_EQ(s.m_strProgramFolder, Folder());
    EXPECT_EQ(s.m_strProgramName, "Start");
    EXPECT_EQ(s.m_strDataFilePath, Folder() + "Ombrix.dat");

    // The data file is the project as it would be saved now, and reads
    // back with the same paths.
    const std::vector<std::uint8_t> saved = CDocumentFormat::Serialize(s, Window().Tree().Frames());
    EXPECT_EQ(CTempDir::Read(Folder() + "Ombrix.dat"), saved);
    CResourceCatalog catalog;
    CLoadingResolver resolver(catalog);
    const auto console = CDocumentFormat::Read(Folder() + "Ombrix.dat", resolver);
    EXPECT_EQ(console->m_settings.m_strBuildFolder, Folder());
    EXPECT_EQ(console->m_settings.m_strArchivePath, Folder() + "Ombrix.omr");
    EXPECT_EQ(console->m_settings.m_strProgramFolder, Folder());
    EXPECT_EQ(console->m_settings.m_strProgramName, "Start");
    EXPECT_EQ(console->m_settings.m_strDataFilePath, Folder() + "Ombrix.dat");
    ASSERT_EQ(console->m_frames.size(), 1u);
    EXPECT_EQ(console->m_frames[0]->m_strTitle, "Welcome");

    // The archive: the two bitmaps (in the catalog's order), then the
    // startup sound, the frame's sound (the click sound, stored once) and
    // the mouse-over sound.
    const ToolRun dump = Omtool({"dump-archive", QString::fromStdString(Folder() + "Ombrix.omr")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonArray entries = dump.json["entries"].toArray();
    ASSERT_EQ(entries.size(), 5);
    std::set<std::string> bitmaps;
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(entries[i]["type"].toInt(), 0);
        bitmaps.insert(entries[i]["name"].toString().toStdString());
    }
    EXPECT_EQ(bitmaps, (std::set<std::string>{m_strImage, m_strHilite}));
    const std::vector<std::string> sounds = {m_strStartup, m_strClick, m_strOver};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(entries[2 + i]["type"].toInt(), 1);
        EXPECT_EQ(entries[2 + i]["name"].toString().toStdString(), sounds[std::size_t(i)]);
        EXPECT_EQ(entries[2 + i]["sha256"].toString(), Sha256Of(sounds[std::size_t(i)]));
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(entries[i]["sha256"].toString(), Sha256Of(entries[i]["name"].toString().toStdString()));

    // The program: the runtime's bytes, executable, and it runs.
    const std::string program = Folder() + "Start";
    EXPECT_EQ(CTempDir::Read(program), CTempDir::Read(DesignerFolder() + "omdev.bin"));
    struct stat st {};
    ASSERT_EQ(::stat(program.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);

    EXPECT_EQ(ReadText(Folder() + "autorun.inf"), "[autorun]\r\nOPEN=Start /UPDATE\r\nICON=Start,1\r\n");

    // autorun.sh starts the program in its own folder, wherever it is
    // started from, with no argument: the player would take /UPDATE (which
    // autorun.inf keeps) for the frame to show first.
    const std::string script = Folder() + "autorun.sh";
    ASSERT_EQ(::stat(script.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    QProcess run;
    run.setWorkingDirectory(QString::fromStdString(BuildsFolder()));
    run.start(QString::fromStdString(script), {});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_EQ(run.exitCode(), 0);
    const std::string canonical = fs::canonical(Folder()).string();
    EXPECT_EQ(ReadText(Folder() + "started.txt"), canonical + "\n\n");

    // Only the console's files and what the program wrote: nothing of the
    // staging is left.
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"Ombrix.dat", "Ombrix.omr", "Start", "autorun.inf", "autorun.sh",
                                            "started.txt"}));
}

// A project that names a file elsewhere as its data file, its archive or
// its program's folder builds into its build folder only.
TEST_F(BuildConsoleTest, StoredPathsOutsideTheBuildFolderAreNeverWritten)
{
    InstallRuntime();
    const std::string notes = m_builds.File("notes.txt");
    std::ofstream(notes) << "my notes";
    ConsoleSettings& stored = m_project.Settings();
    stored.m_strBuildFolder = Folder();
    stored.m_strDataFilePath = notes;
    stored.m_strArchivePath = m_builds.File("archive.omr");
    stored.m_strProgramFolder = BuildsFolder() + "bin/";
    stored.m_strProgramName = "Start";
    StartWithProject();
    Build([](CBuildDlg& dialog) { Button(dialog, "IDOK")->click(); });
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    EXPECT_EQ(ReadText(notes), "my notes");
    EXPECT_FALSE(fs::exists(m_builds.File("archive.omr")));
    EXPECT_FALSE(fs::exists(BuildsFolder() + "bin"));
    for (const char* name : {"Ombrix.dat", "Ombrix.omr", "Start", "autorun.inf", "autorun.sh"})
        EXPECT_TRUE(fs::exists(Folder() + name)) << name;
    EXPECT_EQ(BuildLocation::Of(App().Settings()),
              (BuildLocation{Folder(), Folder() + "Ombrix.omr", Folder(), "Start", Folder() + "Ombrix.dat"}));
}

TEST_F(BuildConsoleTest, CancelBuildsNothingAndChangesNothing)
{
    InstallRuntime();
    StartWithProject();
    Build([](CBuildDlg& dialog) { dialog.reject(); });
    EXPECT_EQ(App().ChangeCount(), 0);
    EXPECT_EQ(App().Settings().m_strBuildFolder, "");
    EXPECT_FALSE(fs::exists(DesignerFolder() + "Ombrix.dat"));
}

TEST_F(BuildConsoleTest, AMissingRuntimeIsReportedWithItsReasonAndNothingIsPutInPlace)
{
    StartWithProject();
    m_boxes.Answer(MessageAnswer::Ok);
    BuildInto(BuildsFolder(), "Disc1");
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kCannotWriteProgramFile,
                                                                            {"omdev.bin", DesignerFolder()}) +
                                                   "\nNo such file or directory"});
    EXPECT_EQ(m_boxes.ShownBoxes()[0].caption, "Ombrix Developer");
    EXPECT_TRUE(fs::is_empty(Folder())) << "a console without its program is not a console";
}

TEST_F(BuildConsoleTest, BuildingTwiceAsksAndReplacesEveryFile)
{
    InstallRuntime();
    StartWithProject();
    BuildInto(BuildsFolder(), "Disc1");
    const std::vector<std::uint8_t> firstData = CTempDir::Read(Folder() + "Ombrix.dat");

    // The second build proposes the first one's folder and asks about it.
    Window().Tree().Frames()[0]->m_strTitle = "Second";
    std::ofstream(DesignerFolder() + "omdev.bin", std::ios::app) << "# second\n";
    std::ofstream(Folder() + "autorun.inf") << "stale";
    m_boxes.Answer(MessageAnswer::Yes);
    Build([](CBuildDlg& dialog) {
        EXPECT_EQ(Box(dialog, CBuildDlg::kBuildDir)->text().toStdString(), dialog.Paths().m_strBuildDir);
        Button(dialog, "IDOK")->click();
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kOverwriteFilesQuestion,
                                                                            {BuildsFolder() + "Disc1"})});
    EXPECT_EQ(App().ChangeCount(), 2);
    EXPECT_EQ(App().Settings().m_strBuildFolder, Folder());
    EXPECT_NE(CTempDir::Read(Folder() + "Ombrix.dat"), firstData);
    EXPECT_EQ(CTempDir::Read(Folder() + "Ombrix.dat"),
              CDocumentFormat::Serialize(App().Settings(), Window().Tree().Frames()));
    EXPECT_EQ(CTempDir::Read(Folder() + "Ombrix"), CTempDir::Read(DesignerFolder() + "omdev.bin"));
    EXPECT_EQ(ReadText(Folder() + "autorun.inf"), "[autorun]\r\nOPEN=Ombrix /UPDATE\r\nICON=Ombrix,1\r\n");
}

// The program copy keeps the runtime's mode, which may give nobody write
// permission; the next build still replaces it, as it does every file it
// wrote before.
TEST_F(BuildConsoleTest, ARebuildReplacesAProgramCopyThatIsReadOnly)
{
    InstallRuntime();
    std::filesystem::permissions(DesignerFolder() + "omdev.bin", std::filesystem::perms(0555));
    StartWithProject();
    BuildInto(BuildsFolder(), "Disc1");
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    ASSERT_EQ(std::filesystem::status(ProgramFile()).permissions(), std::filesystem::perms(0555));

    std::filesystem::permissions(DesignerFolder() + "omdev.bin", std::filesystem::perms(0755));
    std::ofstream(DesignerFolder() + "omdev.bin", std::ios::app) << "# second\n";
    std::filesystem::permissions(DesignerFolder() + "omdev.bin", std::filesystem::perms(0555));
    BuildInto(BuildsFolder(), "Disc1");
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kOverwriteFilesQuestion,
                                                                            {BuildsFolder() + "Disc1"})});
    EXPECT_EQ(CTempDir::Read(ProgramFile()), CTempDir::Read(DesignerFolder() + "omdev.bin"));
}

// Every file of a folder, by its path inside it, with the SHA-256 of its
// bytes (folders with none).
std::map<std::string, std::string> FolderFiles(const std::string& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[fs::relative(entry.path(), folder).string()] =
            entry.is_regular_file() ? Sha256Of(entry.path().string()).toStdString() : std::string();
    return files;
}

// A second build that fails, each in its own way, tells one message that
// names the file and the reason, and leaves the first console as it was,
// file for file.
TEST_F(BuildConsoleTest, AFailedRebuildTellsOneMessageAndLeavesThePreviousConsoleWhole)
{
    InstallRuntime();
    StartWithProject();
    BuildInto(BuildsFolder(), "Disc1");
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    const auto first = FolderFiles(Folder());
    const std::string overwritten =
        DesignerStrings().Format(strings::designer::kOverwriteFilesQuestion, {BuildsFolder() + "Disc1"});
    const std::string gone = m_builds.File("gone.wav");
    const std::vector<std::uint8_t> notes(200, 'x');
    const std::string text = m_builds.Write("notes.wav", notes);
    m_sounds.Refuse(notes);  // no player plays it
    const auto overSound = [this](const std::string& name) {
        CConsoleFrame& frame = *Window().Tree().Frames()[0];
        for (CScreenObject* o : frame.Objects())
            if (o->GetType() == kLinkObject)
                static_cast<CLinkObject*>(o)->m_strOverSound = name;
    };
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        std::string message;
        bool checked;  // the check before the build finds the fault and asks first
    };
    const Case cases[] = {
        {"SoundGone", [&] { overSound(gone); }, [&] { overSound(m_strOver); },
         DesignerStrings().Format(strings::designer::kCannotReadSoundFile, {gone}) + "\nNo such file or directory",
         true},
        {"SoundNotAWave", [&] { overSound(text); }, [&] { overSound(m_strOver); },
         DesignerStrings().Format(strings::designer::kCannotReadSoundFile, {text}), true},
        {"BitmapGoneSinceItWasLoaded", [&] { fs::rename(m_strImage, m_strImage + ".away"); },
         [&] { fs::rename(m_strImage + ".away", m_strImage); },
         DesignerStrings().Format(strings::designer::kCannotLoadImage, {m_strImage}) + "\nNo such file or directory",
         true},
        {"RuntimeGone", [&] { fs::rename(DesignerFolder() + "omdev.bin", DesignerFolder() + "away"); },
         [&] { fs::rename(DesignerFolder() + "away", DesignerFolder() + "omdev.bin"); },
         DesignerStrings().Format(strings::designer::kCannotWriteProgramFile, {"omdev.bin", DesignerFolder()}) +
             "\nNo such file or directory",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t seen = Messages().size();
        c.arrange();
        Window().Tree().Frames()[0]->m_strTitle = "Second";
        if (c.checked)
            m_boxes.Answer(MessageAnswer::Yes);  // the check's question: build anyway
        m_boxes.Answer(MessageAnswer::Yes);
        m_boxes.Answer(MessageAnswer::Ok);
        Build([](CBuildDlg& dialog) { Button(dialog, "IDOK")->click(); });
        const std::vector<std::string> shown = Messages();
        const std::ptrdiff_t build = std::ptrdiff_t(seen) + (c.checked ? 1 : 0);
        ASSERT_GE(std::ptrdiff_t(shown.size()), build);
        EXPECT_EQ(std::vector<std::string>(shown.begin() + build, shown.end()),
                  (std::vector<std::string>{overwritten, c.message}));
        EXPECT_EQ(FolderFiles(Folder()), first) << "the previous console stays as it was";
        c.undo();
    }
}

// A name longer than its field refuses the build before any file is
// begun; the one message names the file.
TEST_F(BuildConsoleTest, ANameTooLongForItsFieldIsRefusedNamingTheFile)
{
    InstallRuntime();
    StartWithProject();
    const std::string longName = m_builds.File(std::string(300 - BuildsFolder().size(), 'w'));
    ASSERT_EQ(longName.size(), 300u);
    CConsoleFrame& frame = *Window().Tree().Frames()[0];
    for (CScreenObject* o : frame.Objects())
        if (o->GetType() == kLinkObject)
            static_cast<CLinkObject*>(o)->m_strOverSound = longName;
    m_boxes.Answer(MessageAnswer::Yes);  // the check's question: build anyway
    m_boxes.Answer(MessageAnswer::Ok);
    BuildInto(BuildsFolder(), "Disc1");
    ASSERT_FALSE(Messages().empty());
    EXPECT_NE(Messages()[0].find(longName + " is missing."), std::string::npos) << Messages()[0];
    const std::vector<std::string> shown = Messages();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()),
              (std::vector<std::string>{"Failed to save file: " + Folder() +
                                        "Ombrix.omr\nA text or file name is longer than a project "
                                        "file can hold (archive entry name: 300 bytes, at most 255)."}));
    EXPECT_TRUE(fs::is_empty(Folder()));
}

TEST_F(BuildConsoleTest, AFolderThatCannotBeWrittenGivesOneMessageWithTheReason)
{
    InstallRuntime();
    StartWithProject();
    // The build folder's name is taken by a file made after the dialog
    // has closed: nothing can be written into it.
    m_boxes.Answer(MessageAnswer::Ok);
    Build([this](CBuildDlg& dialog) {
        Box(dialog, CBuildDlg::kNewFolder)->setText("Disc1");
        Button(dialog, "IDOK")->click();
        fs::remove(DesignerFolder() + "Disc1");
        std::ofstream(DesignerFolder() + "Disc1") << "a file";
    });
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to save file: " + DesignerFolder() +
                                                   "Disc1/Ombrix.omr\nNot a directory"});
    EXPECT_EQ(ReadText(DesignerFolder() + "Disc1"), "a file");
}

TEST_F(BuildConsoleTest, TestConsoleRunsTheBuiltProgramInItsFolderOnceBuilt)
{
    InstallRuntime();
    StartWithProject();
    EXPECT_FALSE(m_commands->CanTest()) << "a project never built";
    BuildInto(BuildsFolder(), "Disc1");
    EXPECT_TRUE(m_commands->CanTest());
    fs::remove(Folder() + "started.txt");
    m_commands->Test(&Window());
    ASSERT_TRUE(WaitForFile(Folder() + "started.txt"));
    EXPECT_EQ(ReadText(Folder() + "started.txt"), fs::canonical(Folder()).string() + "\n\n")
        << "started in its folder with no arguments";
}

TEST_F(BuildConsoleTest, TestConsoleSaysSoWhenTheProgramCannotStart)
{
    InstallRuntime();
    StartWithProject();
    BuildInto(BuildsFolder(), "Disc1");
    // The program this designer built, no longer executable (a missing
    // one is not this designer's: Test Console offers to build).
    fs::permissions(Folder() + "Ombrix", fs::perms(0644));
    m_boxes.Answer(MessageAnswer::Ok);
    m_commands->Test(&Window());
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kCannotLaunchConsole,
                                                                            {Folder() + "Ombrix"})});
}

// Test Console starts only a program this designer built: in this run,
// or one whose bytes are what a build copies (a build before a restart).
// Any other program the project names, or one put in the folder since,
// makes it ask to build first.
struct TestRunCase {
    const char* name;
    enum { BuiltHere, BuiltBeforeRestart, Mailed, ReplacedAfterBuild, RemovedAfterBuild, NamedOutsideFolder } program;
    bool runs;
};

void PrintTo(const TestRunCase& c, std::ostream* os)
{
    *os << c.name;
}

class TestRunTest : public BuildConsoleTest, public ::testing::WithParamInterface<TestRunCase> {
protected:
    // A program that leaves "evil.txt" in its folder when it runs.
    static void WriteForeignProgram(const std::string& path)
    {
        std::ofstream(path) << "#!/bin/sh\ntouch evil.txt\n";
        fs::permissions(path, fs::perms(0755));
    }
};

TEST_P(TestRunTest, OnlyAProgramThisDesignerBuiltIsStarted)
{
    const TestRunCase& c = GetParam();
    InstallRuntime();
    if (c.program == TestRunCase::Mailed || c.program == TestRunCase::NamedOutsideFolder) {
        // The project came with a folder of its own, as if built.
        fs::create_directory(Folder());
        for (const char* name : {"Ombrix.dat", "Ombrix.omr"})
            std::ofstream(Folder() + name) << "console";
        m_project.Settings().m_strBuildFolder = Folder();
        m_project.Settings().m_strProgramName = "Ombrix";
        WriteForeignProgram(Folder() + "Ombrix");
        if (c.program == TestRunCase::NamedOutsideFolder) {
            // A folder of the project's choosing, holding a copy of the
            // runtime beside a script of its own.
            fs::create_directory(BuildsFolder() + "elsewhere");
            fs::copy_file(DesignerFolder() + "omdev.bin", BuildsFolder() + "elsewhere/Ombrix");
            m_project.Settings().m_strProgramFolder = BuildsFolder() + "elsewhere/";
        }
        StartWithProject();
    } else {
        StartWithProject();
        BuildInto(BuildsFolder(), "Disc1");
        if (c.program == TestRunCase::BuiltBeforeRestart)
            m_commands = std::make_unique<CBuildCommands>(App(), Window().Tree(), DesignerFolder());
        if (c.program == TestRunCase::ReplacedAfterBuild)
            WriteForeignProgram(Folder() + "Ombrix");
        if (c.program == TestRunCase::RemovedAfterBuild)
            fs::remove(Folder() + "Ombrix");
    }
    ASSERT_TRUE(m_commands->CanTest());
    fs::remove(Folder() + "started.txt");
    if (c.runs) {
        m_commands->Test(&Window());
        ASSERT_TRUE(WaitForFile(Folder() + "started.txt"));
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        return;
    }
    m_boxes.Answer(MessageAnswer::No);
    m_commands->Test(&Window());
    ASSERT_EQ(Messages(), std::vector<std::string>{"The console in " + BuildsFolder() +
                                                   "Disc1 was not built by this designer. Build it first?"});
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNo);
    EXPECT_FALSE(fs::exists(Folder() + "evil.txt"));
    EXPECT_FALSE(fs::exists(Folder() + "started.txt"));
}

INSTANTIATE_TEST_SUITE_P(Programs, TestRunTest,
                         ::testing::Values(TestRunCase{"BuiltHere", TestRunCase::BuiltHere, true},
                                           TestRunCase{"BuiltBeforeRestart", TestRunCase::BuiltBeforeRestart, true},
                                           TestRunCase{"Mailed", TestRunCase::Mailed, false},
                                           TestRunCase{"ReplacedAfterBuild", TestRunCase::ReplacedAfterBuild, false},
                                           TestRunCase{"RemovedAfterBuild", TestRunCase::RemovedAfterBuild, false},
                                           TestRunCase{"NamedOutsideFolder", TestRunCase::NamedOutsideFolder, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Yes to building first runs Build Console; its build is then tested.
TEST_F(BuildConsoleTest, TestConsoleBuildsFirstWhenTheUserSaysYes)
{
    InstallRuntime();
    fs::create_directory(Folder());
    std::ofstream(Folder() + "Ombrix") << "#!/bin/sh\ntouch evil.txt\n";
    fs::permissions(Folder() + "Ombrix", fs::perms(0755));
    m_project.Settings().m_strBuildFolder = Folder();
    StartWithProject();
    m_boxes.Answer(MessageAnswer::Yes);
    m_boxes.Answer(MessageAnswer::Yes);  // the folder holds files that are not a console
    WithBuildDialog([this] { m_commands->Test(&Window()); },
                    [](CBuildDlg& dialog) { Button(dialog, "IDOK")->click(); });
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(CTempDir::Read(Folder() + "Ombrix"), CTempDir::Read(DesignerFolder() + "omdev.bin"));
    EXPECT_FALSE(fs::exists(Folder() + "evil.txt"));
    m_commands->Test(&Window());
    ASSERT_TRUE(WaitForFile(Folder() + "started.txt"));
}

// The runtime the build tree keeps, which a build gives the run path of
// the console's libraries: its copy is known after a restart too, and a
// copy changed in a byte is not.
TEST_F(BuildConsoleTest, ABuiltRuntimeWithItsRunPathIsKnownAfterARestart)
{
    fs::copy_file(OMDEV_RUNTIME_PATH, DesignerFolder() + "omdev.bin");
    StartWithProject();
    BuildInto(BuildsFolder(), "Disc1");
    ASSERT_EQ(Messages(), std::vector<std::string>{});
    const std::string program = Folder() + "Ombrix";
    ASSERT_NE(CTempDir::Read(program), CTempDir::Read(DesignerFolder() + "omdev.bin")) << "no run path was set";
    EXPECT_TRUE(CBuiltPrograms(DesignerFolder() + "omdev.bin").Knows(program));
    std::vector<std::uint8_t> changed = CTempDir::Read(program);
    changed.back() ^= 1;
    const std::string other = m_builds.Write("other", changed);
    EXPECT_FALSE(CBuiltPrograms(DesignerFolder() + "omdev.bin").Knows(other));
    EXPECT_FALSE(CBuiltPrograms(DesignerFolder() + "omdev.bin").Knows(Folder() + "missing"));
}

TEST_F(BuildConsoleTest, TheDiscImageBoxWritesAnImageOfEveryFileBesideTheFolder)
{
    InstallRuntime();
    StartWithProject();
    App().Settings().m_strDefaultTitle = "Summer Disc";
    BuildWithImage(true);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    std::set<std::string> expected{"/"};
    for (const auto& entry : fs::recursive_directory_iterator(Folder()))
        expected.insert("/" + fs::relative(entry.path(), Folder()).string());
    EXPECT_EQ(ImagePaths(Image()), expected);
    EXPECT_TRUE(expected.count("/Ombrix") && expected.count("/Ombrix.omr")) << "the image is of the built console";
    EXPECT_NE(ProgramRun::Of({"xorriso", "-indev", Image(), "-pvd_info"}).out.find("Volume Id    : Summer Disc"),
              std::string::npos);
}

TEST_F(BuildConsoleTest, WithoutTheDiscImageBoxOrAfterAFailedBuildNoImageIsWritten)
{
    StartWithProject();
    m_boxes.Answer(MessageAnswer::Ok);
    BuildWithImage(true);  // no runtime: the program step fails
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kCannotWriteProgramFile,
                                                                            {"omdev.bin", DesignerFolder()}) +
                                                   "\nNo such file or directory"});
    EXPECT_FALSE(fs::exists(Image()));

    InstallRuntime();
    m_boxes.Answer(MessageAnswer::Yes);
    BuildWithImage(false);
    EXPECT_TRUE(fs::exists(Folder() + "Ombrix"));
    EXPECT_FALSE(fs::exists(Image()));
}

TEST_F(BuildConsoleTest, AnImageThatCannotBeWrittenIsReportedAfterTheBuild)
{
    InstallRuntime();
    StartWithProject();
    fs::create_directories(Image() + "/taken");  // a folder where the image goes
    m_boxes.Answer(MessageAnswer::Ok);
    BuildWithImage(true);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind(
                  DesignerStrings().Format(strings::designer::kCannotWriteDiscImage, {Image(), std::string()}), 0),
              0u)
        << Messages()[0];
    EXPECT_TRUE(fs::exists(Folder() + "Ombrix")) << "the console itself is built";
    EXPECT_TRUE(fs::is_directory(Image() + "/taken"));
}

TEST_F(BuildConsoleTest, AnOpenedProjectThatWasBuiltCanBeTestedAtOnce)
{
    m_project.Settings().m_strBuildFolder = "/media/disc/";
    StartWithProject();
    EXPECT_TRUE(m_commands->CanTest());
}

}  // namespace
