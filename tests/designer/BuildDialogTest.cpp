// The build dialog, "Data File Location": what it proposes, the paths it
// composes as a new folder is typed or a base folder chosen, what Build
// refuses, the question for a folder that exists and the folder it makes.

#include "BuildFixture.h"

#include "StringTables.h"
#include "designer/build/BuildPaths.h"

#include <QTest>

#include <filesystem>
#include <fstream>

using namespace designer;

namespace {

namespace fs = std::filesystem;

std::string Text(int id)
{
    return DesignerStrings().Text(id);
}

std::string Shown(QLineEdit* box)
{
    return box->text().toStdString();
}

class BuildDialogTest : public BuildTest {
protected:
    void SetUp() override
    {
        BuildTest::SetUp();
        Start();
    }

    // The dialog for the project's settings, shown (not run).
    std::unique_ptr<CBuildDlg> Open()
    {
        auto dialog = std::make_unique<CBuildDlg>(CBuildPaths(App().Settings(), DesignerFolder()), App(), &Window());
        dialog->show();
        return dialog;
    }

    // Types into a box as the user does, replacing what it held.
    static void Type(CBuildDlg& dialog, int id, const std::string& text)
    {
        QLineEdit* box = Box(dialog, id);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // Build, with the answer to the folder question if one is given.
    bool PressBuild(CBuildDlg& dialog)
    {
        Button(dialog, "IDOK")->click();
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
};

struct ProposalCase {
    const char* name;
    enum { None, Folder, File } myBuilds;
    const char* proposedBelowDesigner;
};

class ProposalTest : public BuildDialogTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTest, AProjectNeverBuiltIsProposedTheDesignersFolderOrItsMyBuilds)
{
    const ProposalCase& c = GetParam();
    const std::string myBuilds = DesignerFolder() + "My Builds";
    if (c.myBuilds == ProposalCase::Folder)
        fs::create_directory(myBuilds);
    else if (c.myBuilds == ProposalCase::File)
        std::ofstream(myBuilds) << "not a folder";
    const auto dialog = Open();
    const std::string folder = DesignerFolder() + c.proposedBelowDesigner;
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), folder);
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramDir)), folder);
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), folder + "Ombrix.dat");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kArchiveFile)), folder + "Ombrix.omr");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kAutoplayFile)), folder + "autorun.inf");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kNewFolder)), "");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramFile)), "Ombrix");
}

INSTANTIATE_TEST_SUITE_P(Builds, ProposalTest,
                         ::testing::Values(ProposalCase{"NoMyBuilds", ProposalCase::None, ""},
                                           ProposalCase{"MyBuildsFolder", ProposalCase::Folder, "My Builds/"},
                                           ProposalCase{"MyBuildsFile", ProposalCase::File, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildDialogTest, ADesignerFolderThatCannotBeWrittenToGivesTheHomeFolder)
{
    const CTempDir home;
    fs::create_directory(home.Path() / "My Builds");
    const std::string oldHome = qEnvironmentVariable("HOME").toStdString();
    qputenv("HOME", home.Path().c_str());
    const std::string proposed = CBuildPaths::FirstProposal(DesignerFolder() + "gone/");
    qputenv("HOME", oldHome.c_str());
    EXPECT_EQ(proposed, home.Path().string() + "/My Builds/");
}

TEST_F(BuildDialogTest, AProjectBuiltBeforeShowsItsPathsAndProgram)
{
    ConsoleSettings& s = App().Settings();
    s.m_strBuildFolder = "/media/disc/";
    s.m_strArchivePath = "/media/disc/Ombrix.omr";
    s.m_strProgramFolder = "/media/disc/";
    s.m_strProgramName = "Ombrix.exe";
    s.m_strDataFilePath = "/media/disc/Ombrix.dat";
    const auto dialog = Open();
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/media/disc/");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), "/media/disc/Ombrix.dat");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kAutoplayFile)), "/media/disc/autorun.inf");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramFile)), "Ombrix.exe") << "a stored name is kept";
    // A new folder goes inside the last build's folder.
    Type(*dialog, CBuildDlg::kNewFolder, "Disc2");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/media/disc/Disc2/");
}

TEST_F(BuildDialogTest, EveryPathFollowsTheNewFolderAsItIsTyped)
{
    m_dialogs.AnswerFolder("/srv/Builds");
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].request.title, "Select a Build Folder");
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].request.initialPath, DesignerFolder());
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/srv/Builds/") << "a separator is added";
    for (const std::string typed : {"D", "Di", "Dis", "Disc", "Disc1"}) {
        QTest::keyClick(Box(*dialog, CBuildDlg::kNewFolder), typed.back());
        const std::string folder = "/srv/Builds/" + typed + "/";
        EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), folder);
        EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramDir)), folder);
        EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), folder + "Ombrix.dat");
        EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kArchiveFile)), folder + "Ombrix.omr");
        EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kAutoplayFile)), folder + "autorun.inf");
    }
    // Choosing another base folder keeps the new folder's name.
    m_dialogs.AnswerFolder("/");
    Button(*dialog, "1028")->click();
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), "/Disc1/Ombrix.dat");
    // Cancelling the folder dialog changes nothing.
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::ChooseFolder);
    Button(*dialog, "1028")->click();
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/Disc1/");
    Type(*dialog, CBuildDlg::kNewFolder, "");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/");
}

TEST_F(BuildDialogTest, OnlyTheNewFolderAndTheProgramFileCanBeEdited)
{
    const auto dialog = Open();
    for (int id : {CBuildDlg::kBuildDir, CBuildDlg::kDataFile, CBuildDlg::kProgramDir, CBuildDlg::kArchiveFile,
                   CBuildDlg::kAutoplayFile})
        EXPECT_TRUE(Box(*dialog, id)->isReadOnly()) << id;
    EXPECT_FALSE(Box(*dialog, CBuildDlg::kNewFolder)->isReadOnly());
    EXPECT_EQ(Box(*dialog, CBuildDlg::kProgramFile)->maxLength(), 100);
    EXPECT_EQ(dialog->windowTitle(), "Data File Location");
}

struct RefusalCase {
    std::string newFolder;
    std::string program;
    std::string message;
    int focus;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << "new folder \"" << c.newFolder << "\", program \"" << c.program << "\"";
}

class RefusalTest : public BuildDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, BuildRefusesTheNameAndSendsTheUserBackToIt)
{
    const RefusalCase& c = GetParam();
    const auto dialog = Open();
    Type(*dialog, CBuildDlg::kNewFolder, c.newFolder);
    Type(*dialog, CBuildDlg::kProgramFile, c.program);
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressBuild(*dialog));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(m_boxes.ShownBoxes().back().caption, "Ombrix Developer");
    // The box the dialog gives the focus to (the keyboard's, once it is
    // the active window).
    ASSERT_NE(dialog->focusWidget(), nullptr);
    EXPECT_EQ(dialog->focusWidget()->objectName().toStdString(), std::to_string(c.focus));
    if (!c.newFolder.empty()) {
        EXPECT_FALSE(fs::exists(DesignerFolder() + c.newFolder)) << "nothing is made";
    }
}

std::vector<RefusalCase> RefusalCases()
{
    const std::string forbidden = Text(61283) + "\n\\/:*?\"<>|";
    std::vector<RefusalCase> cases = {
        {"", "", "You must supply a program file name.", CBuildDlg::kProgramFile},
        {"Disc", "", "You must supply a program file name.", CBuildDlg::kProgramFile},
        {"Di?sc", "Start?", forbidden, CBuildDlg::kNewFolder},
    };
    for (char c : std::string("\\/:*?\"<>|")) {
        cases.push_back({"", std::string("Start") + c + "exe", forbidden, CBuildDlg::kProgramFile});
        cases.push_back({std::string("Disc") + c + "1", "Start", forbidden, CBuildDlg::kNewFolder});
    }
    cases.push_back({"", "\\Start", forbidden, CBuildDlg::kProgramFile});
    for (const std::string reserved : {"Ombrix.dat", "ombrix.OMR", "AUTORUN.INF", "autorun.sh", "Autorun.Sh"})
        cases.push_back({"", reserved,
                         "The program file cannot be named " + reserved +
                             ": the build writes a file of that name itself.",
                         CBuildDlg::kProgramFile});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Names, RefusalTest, ::testing::ValuesIn(RefusalCases()));

TEST_F(BuildDialogTest, ANewFolderInsideAFolderThatIsNotThereIsRefused)
{
    const std::string base = BuildsFolder() + "missing";
    m_dialogs.AnswerFolder(base);
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    Type(*dialog, CBuildDlg::kNewFolder, "Disc1");
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressBuild(*dialog));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Failed to create directory: " + base + "/Disc1"});
    EXPECT_FALSE(fs::exists(base)) << "only one level is made";
}

TEST_F(BuildDialogTest, ANewFolderIsMadeAndBuilt)
{
    m_dialogs.AnswerFolder(BuildsFolder());
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    Type(*dialog, CBuildDlg::kNewFolder, "Disc1");
    EXPECT_TRUE(PressBuild(*dialog)) << "no question for a folder made now";
    EXPECT_TRUE(fs::is_directory(BuildsFolder() + "Disc1"));
    const BuildLocation location = dialog->Paths().Location();
    EXPECT_EQ(location.buildFolder, BuildsFolder() + "Disc1/") << "the trailing separator stays";
    EXPECT_EQ(location.programName, "Ombrix");
}

TEST_F(BuildDialogTest, AFolderThatExistsIsBuiltOnlyWhenTheUserSaysYes)
{
    fs::create_directory(BuildsFolder() + "Disc1");
    m_dialogs.AnswerFolder(BuildsFolder());
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    Type(*dialog, CBuildDlg::kNewFolder, "Disc1");
    const std::string question = BuildsFolder() + "Disc1 already exists.\nOverwrite files with the same name?";
    m_boxes.Answer(MessageAnswer::No);
    EXPECT_FALSE(PressBuild(*dialog));
    EXPECT_TRUE(dialog->isVisible()) << "No stays";
    m_boxes.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(PressBuild(*dialog));
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNo);
}

TEST_F(BuildDialogTest, HelpStartsTheTutorialAtItsBuildTopic)
{
    const auto dialog = Open();
    // No tutorial program beside the test: the designer says where it
    // should be; the dialog stays.
    m_boxes.Answer(MessageAnswer::Ok);
    Button(*dialog, "10001")->click();
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, DesignerStrings().Format(61356, {CDriveRoot::ProgramFolder() + "Tutorial"}));
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
