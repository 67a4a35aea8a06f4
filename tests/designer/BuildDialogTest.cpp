// The build dialog, "Data File Location": what it proposes, the paths it
// composes as a new folder is typed or a base folder chosen, what Build
// refuses, the question for a folder that exists and the folder it makes.

#include "tests/designer/BuildFixture.h"

#include "resources/StringTables.h"
#include "designer/builder/BuildPaths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// Looks a message up by its string-table id, so the refusal cases compare with the table's wording
// and not with a copy of it.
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
    // A test that changes the project's settings does so after this and before Open(), which
    // composes the paths from the settings as they are at that moment.
    void SetUp() override
    {
        BuildTest::SetUp();
        Start();
    }

    // The dialog for the project's settings, shown (not run).
    std::unique_ptr<CBuildDlg> Open()
    {
        // The returned pointer owns the dialog, so a test's dialog is destroyed when the test body
        // ends, while the fixture still exists.
        auto dialog = std::make_unique<CBuildDlg>(CBuildPaths(App().Settings(), DesignerFolder()), App(), &Window());
        // show() returns at once, where exec() would block until the dialog closes, so the test
        // can go on to click and type.
        dialog->show();
        return dialog;
    }

    // Types into a box as the user does, replacing what it held.
    static void Type(CBuildDlg& dialog, int id, const std::string& text)
    {
        // The boxes are found by their numeric id, which is also their object name in decimal.
        QLineEdit* box = Box(dialog, id);
        // Control characters are not typed: they come with a project or
        // are pasted.
        if (std::any_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; })) {
            box->setText(QString::fromStdString(text));
            return;
        }
        // The old text must go first, as typed keys are inserted at the cursor: "Start" typed
        // after a proposed "Ombrix" would give "OmbrixStart". With an empty text nothing is typed
        // afterwards and the box stays empty.
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, QString::fromStdString(text));
    }

    // Build, with the answer to the folder question if one is given.
    bool PressBuild(CBuildDlg& dialog)
    {
        // click() runs the whole Build step before it returns, so an answer to a message box must
        // be queued before this call.
        Button(dialog, "IDOK")->click();
        // A refusal leaves the result at its initial Rejected and the dialog on screen, so this
        // gives false for it. Accepted alone would not show that the dialog has closed.
        return dialog.result() == QDialog::Accepted && !dialog.isVisible();
    }
};

// One state of the disk before the dialog opens, and the folder that must then be proposed.
struct ProposalCase {
    const char* name;
    enum { None, Folder, File } myBuilds;
    // Appended to the designer's folder. It is empty for that folder itself and otherwise ends in
    // a separator, because the test appends file names to it directly.
    const char* proposedBelowDesigner;
    friend void PrintTo(const ProposalCase& c, std::ostream* out) { *out << c.name; }
};

// The parameter is added in a class of its own, so the plain tests keep a fixture that needs none.
class ProposalTest : public BuildDialogTest, public ::testing::WithParamInterface<ProposalCase> {};

TEST_P(ProposalTest, AProjectNeverBuiltIsProposedTheDesignersFolderOrItsMyBuilds)
{
    const ProposalCase& c = GetParam();
    const std::string myBuilds = DesignerFolder() + "My Builds";
    // The disk is set up before Open(), since the proposal depends on what is there. Only a real
    // folder counts: a file named "My Builds" must give the same proposal as nothing at all.
    if (c.myBuilds == ProposalCase::Folder)
        fs::create_directory(myBuilds);
    else if (c.myBuilds == ProposalCase::File)
        std::ofstream(myBuilds) << "not a folder";
    const auto dialog = Open();
    // For MyBuildsFolder this is the designer's folder plus "My Builds/", so the data file is
    // expected at "My Builds/Ombrix.dat" below it; the other two cases expect "Ombrix.dat"
    // directly in the designer's folder.
    const std::string folder = DesignerFolder() + c.proposedBelowDesigner;
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), folder);
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramDir)), folder);
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), folder + "Ombrix.dat");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kArchiveFile)), folder + "Ombrix.omr");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kAutoplayFile)), folder + "autorun.inf");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kNewFolder)), "");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramFile)), "Ombrix");
}

// The last argument names each case in the test's output. Such names must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Builds, ProposalTest,
                         ::testing::Values(ProposalCase{"NoMyBuilds", ProposalCase::None, ""},
                                           ProposalCase{"MyBuildsFolder", ProposalCase::Folder, "My Builds/"},
                                           ProposalCase{"MyBuildsFile", ProposalCase::File, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder "gone/" is never created, so nothing can be written there. The home folder is a
// temporary one that holds "My Builds", which the proposal must then pick.
TEST_F(BuildDialogTest, ADesignerFolderThatCannotBeWrittenToGivesTheHomeFolder)
{
    const CTempDir home;
    fs::create_directory(home.Path() / "My Builds");
    // The environment belongs to the whole process, so HOME is put back right after the call and
    // before the check. Later tests would otherwise see the temporary folder as their home.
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
    // The stored build folder acts as the base: "/media/disc/" plus "Disc2" plus a separator.
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/media/disc/Disc2/");
}

// The paths a project keeps of its last build only propose the folder:
// the data file, the archive and the program lie in the folder shown,
// whatever else the project names.
TEST_F(BuildDialogTest, AProjectNamingFilesElsewhereHasEveryPathComposedInItsBuildFolder)
{
    // Archive, program folder and data file are stored outside the build folder on purpose. If one
    // of them were shown as stored, the checks below would find a path under /home/user.
    ConsoleSettings& s = App().Settings();
    s.m_strBuildFolder = "/media/disc/";
    s.m_strArchivePath = "/home/user/archive.omr";
    s.m_strProgramFolder = "/home/user/bin/";
    s.m_strProgramName = "Start";
    s.m_strDataFilePath = "/home/user/notes.txt";
    const auto dialog = Open();
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/media/disc/");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), "/media/disc/Ombrix.dat");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kArchiveFile)), "/media/disc/Ombrix.omr");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kProgramDir)), "/media/disc/");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kAutoplayFile)), "/media/disc/autorun.inf");
    // In order: build folder, archive, program folder, program name, data file. Only the build
    // folder and the name "Start" come through from the settings unchanged. The extra parentheses
    // keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ(dialog->Paths().Location(),
              (BuildLocation{"/media/disc/", "/media/disc/Ombrix.omr", "/media/disc/", "Start", "/media/disc/Ombrix.dat"}));
}

TEST_F(BuildDialogTest, EveryPathFollowsTheNewFolderAsItIsTyped)
{
    // The answer is queued first because the click below opens the scripted folder dialog and
    // takes it at once.
    m_dialogs.AnswerFolder("/srv/Builds");
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].request.title, "Select a Build Folder");
    // The folder dialog starts at the current base, which is the designer's folder for a project
    // never built.
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].request.initialPath, DesignerFolder());
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/srv/Builds/") << "a separator is added";
    // Each entry is the box's whole text after one key, and only its last character is typed: for
    // "Dis" an "s" goes into a box that holds "Di", and the folder must become "/srv/Builds/Dis/".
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
    // The root already ends in a separator, so none is added; a second one would give
    // "//Disc1/Ombrix.dat".
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kDataFile)), "/Disc1/Ombrix.dat");
    // Cancelling the folder dialog changes nothing.
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::ChooseFolder);
    Button(*dialog, "1028")->click();
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/Disc1/");
    // Without a new folder the path falls back to the base alone, with no empty level or second
    // separator behind it.
    Type(*dialog, CBuildDlg::kNewFolder, "");
    EXPECT_EQ(Shown(Box(*dialog, CBuildDlg::kBuildDir)), "/");
}

TEST_F(BuildDialogTest, OnlyTheNewFolderAndTheProgramFileCanBeEdited)
{
    const auto dialog = Open();
    // These five are composed from the base and the new folder. Typing into one would let it
    // disagree with the others.
    for (int id : {CBuildDlg::kBuildDir, CBuildDlg::kDataFile, CBuildDlg::kProgramDir, CBuildDlg::kArchiveFile,
                   CBuildDlg::kAutoplayFile})
        EXPECT_TRUE(Box(*dialog, id)->isReadOnly()) << id;
    EXPECT_FALSE(Box(*dialog, CBuildDlg::kNewFolder)->isReadOnly());
    EXPECT_EQ(Box(*dialog, CBuildDlg::kProgramFile)->maxLength(), 100);
    EXPECT_EQ(dialog->windowTitle(), "Data File Location");
}

// The dialog's layout: the focus starts in the first box the user types
// into, Tab visits every control in reading order, and no text is cut
// off, at scale 1 and (in a run of its own, below) at scale 2.
TEST_F(BuildDialogTest, TheFocusStartsInTheNewFolderAndTabReadsTheDialogInOrder)
{
    const auto dialog = Open();
    dialog->activateWindow();
    // Active, and the keyboard's focus given to one of its controls.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == dialog.get() && QApplication::focusWidget() &&
                   dialog->isAncestorOf(QApplication::focusWidget());
        },
        5000));
    QWidget* first = QApplication::focusWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, Box(*dialog, CBuildDlg::kNewFolder)) << first->objectName().toStdString();

    std::vector<QWidget*> controls;
    // findChildren also returns labels and nested parts; the filter below keeps only what Tab can
    // stop at. A disabled or hidden control is no stop.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible())
            controls.push_back(w);
    // Reading order: by rows, then from left to right.
    std::sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        // The pair compares y first and x only when y is equal: a control at y 40, x 200 comes
        // before one at y 70, x 10. Controls of one row must therefore share exactly the same y.
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // The count is checked by itself because a control that drops out of the Tab chain, by its
    // focus policy for instance, would be missing from both lists compared below and go unnoticed.
    ASSERT_EQ(controls.size(), 12u);
    const auto start = std::find(controls.begin(), controls.end(), first);
    ASSERT_NE(start, controls.end());
    // Turns the list so that it starts where the focus does: A B C D with the focus on C becomes C
    // D A B. The order then wraps round as Tab does.
    std::rotate(controls.begin(), start, controls.end());
    std::vector<QWidget*> visited{first};
    // Starts at 1 because the first control already has the focus, so twelve controls take eleven
    // Tabs.
    for (std::size_t i = 1; i < controls.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.push_back(QApplication::focusWidget());
    }
    // Compares names and classes instead of pointers, so a failure shows which control is out of
    // order. A lost focus appears as "none".
    const auto names = [](const std::vector<QWidget*>& widgets) {
        std::vector<std::string> texts;
        for (QWidget* w : widgets)
            texts.push_back(w ? w->objectName().toStdString() + "/" + w->metaObject()->className() : "none");
        return texts;
    };
    EXPECT_EQ(names(visited), names(controls));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), first) << "the chain closes";
}

TEST_F(BuildDialogTest, NoTextIsCutOff)
{
    const auto dialog = Open();
    // The variable is set to 2 by NoTextIsCutOffAtScaleTwo for the process it starts; any other
    // value, or none, means scale 1.
    const qreal scale = qEnvironmentVariableIntValue("QT_SCALE_FACTOR") == 2 ? 2.0 : 1.0;
    // Shows that the scale took effect; without this the run at scale 2 could pass while measuring
    // at scale 1.
    EXPECT_EQ(dialog->devicePixelRatio(), scale);
    for (QLabel* label : dialog->findChildren<QLabel*>()) {
        const QFontMetrics metrics(label->font());
        // The room inside the label's frame and margins, which is what the text can use.
        const QRect room = label->contentsRect();
        EXPECT_LE(metrics.horizontalAdvance(label->text()), room.width()) << label->text().toStdString();
        EXPECT_LE(metrics.height(), room.height()) << label->text().toStdString();
    }
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        EXPECT_LE(button->sizeHint().height(), button->height()) << button->text().toStdString();
        // A check box needs room for its indicator beside the text, which its size hint includes.
        // Other buttons are measured by their text alone, since their hint also counts padding
        // that can shrink without cutting the text.
        if (qobject_cast<QCheckBox*>(button))
            EXPECT_LE(button->sizeHint().width(), button->width()) << button->text().toStdString();
        else
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()), button->width())
                << button->text().toStdString();
    }
    // Every text inside the dialog.
    for (QWidget* w : dialog->findChildren<QWidget*>())
        EXPECT_TRUE(dialog->rect().contains(w->geometry())) << w->objectName().toStdString();
}

// The same at scale 2, in a run of this program of its own: the scale is
// read when the application starts.
TEST_F(BuildDialogTest, NoTextIsCutOffAtScaleTwo)
{
    // Keeps a run that already has a scale from starting another process.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        GTEST_SKIP() << "this is the run at scale 2";
    QProcess run;
    // The scale is added to a copy of the current environment, so the new process keeps the
    // display and library settings this one runs with.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_SCALE_FACTOR", "2");
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    // The filter names exactly one test, so the new process does not come back to this one and
    // start a further process.
    run.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BuildDialogTest.NoTextIsCutOff"});
    ASSERT_TRUE(run.waitForFinished(60000)) << "the run at scale 2 did not end within 60 s";
    // The exit code is 0 only if the test passed there. Its merged output is printed on failure,
    // as the failed checks are reported in that process.
    EXPECT_EQ(run.exitCode(), 0) << run.readAll().toStdString();
}

struct RefusalCase {
    std::string newFolder;
    std::string program;
    std::string message;
    // The id of the box that must have the focus after the refusal, compared with the object name
    // as decimal text.
    int focus;
};

// Names the case by its input in failure messages, since these cases have no names of their own.
void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << "new folder \"" << c.newFolder << "\", program \"" << c.program << "\"";
}

class RefusalTest : public BuildDialogTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, BuildRefusesTheNameAndSendsTheUserBackToIt)
{
    const RefusalCase& c = GetParam();
    const auto dialog = Open();
    // Both boxes are always filled, so an empty program in a case clears the name the dialog
    // proposed.
    Type(*dialog, CBuildDlg::kNewFolder, c.newFolder);
    Type(*dialog, CBuildDlg::kProgramFile, c.program);
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressBuild(*dialog));
    EXPECT_TRUE(dialog->isVisible());
    // Exactly one message is expected, even where both names are wrong: Build stops at the first
    // one it refuses.
    ASSERT_EQ(Messages(), std::vector<std::string>{c.message});
    EXPECT_EQ(m_boxes.ShownBoxes().back().caption, "Ombrix Developer");
    // The box the dialog gives the focus to (the keyboard's, once it is
    // the active window).
    ASSERT_NE(dialog->focusWidget(), nullptr);
    EXPECT_EQ(dialog->focusWidget()->objectName().toStdString(), std::to_string(c.focus));
    // An empty name, "." and ".." lead to folders that exist anyway, so their existence would say
    // nothing about the refusal.
    if (!c.newFolder.empty() && c.newFolder != "." && c.newFolder != "..") {
        EXPECT_FALSE(fs::exists(DesignerFolder() + c.newFolder)) << "nothing is made";
    }
}

std::vector<RefusalCase> RefusalCases()
{
    // The message ends with a line that lists the nine forbidden characters, the same nine the
    // loop below goes through.
    const std::string forbidden = Text(strings::designer::kForbiddenNameCharactersMessage) + "\n\\/:*?\"<>|";
    // The third case has both names wrong and expects the focus in the new folder, which fixes the
    // order: the new folder's characters are checked before the program's.
    std::vector<RefusalCase> cases = {
        {"", "", "You must supply a program file name.", CBuildDlg::kProgramFile},
        {"Disc", "", "You must supply a program file name.", CBuildDlg::kProgramFile},
        {"Di?sc", "Start?", forbidden, CBuildDlg::kNewFolder},
    };
    // Gives two cases for each character, one per box, with the other box left acceptable so that
    // the focus can only follow from the name under test. For ":" these are "Start:exe" and
    // "Disc:1".
    for (char c : std::string("\\/:*?\"<>|")) {
        cases.push_back({"", std::string("Start") + c + "exe", forbidden, CBuildDlg::kProgramFile});
        cases.push_back({std::string("Disc") + c + "1", "Start", forbidden, CBuildDlg::kNewFolder});
    }
    cases.push_back({"", "\\Start", forbidden, CBuildDlg::kProgramFile});
    // Names that are no plain file name: the folder itself, its parent,
    // hidden files, options, and control characters (a line break in the
    // program's name adds lines to autorun.inf).
    const std::string plain = Text(strings::designer::kUnsafeFileName);
    const std::vector<std::string> notPlain = {".", "..", ".bashrc", "..Disc", "-rf", "-", "Start\r\nOPEN=evil",
                                               "Tab\tName", "Del\x7f"};
    for (const std::string& name : notPlain) {
        cases.push_back({"", name, plain, CBuildDlg::kProgramFile});
        cases.push_back({name, "Start", plain, CBuildDlg::kNewFolder});
    }
    // Both names are refused for the same reason, and again the new folder is reported first.
    cases.push_back({"..", "..", plain, CBuildDlg::kNewFolder});
    // The names the build writes itself are refused whatever their case, and the message repeats
    // the name as typed: "ombrix.OMR" clashes with "Ombrix.dat"'s companion "Ombrix.omr".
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
    // The base is never created, so making "Disc1" would take two levels. The scripted folder
    // dialog can return it although it does not exist.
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
    // No answer to a message box is queued in this test, because a folder that Build has just made
    // must not raise the question.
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
    // Each answer is queued just before its own press. No leaves the dialog open, so the same
    // dialog can be pressed again and must ask again, which is why the question is expected twice.
    m_boxes.Answer(MessageAnswer::No);
    EXPECT_FALSE(PressBuild(*dialog));
    EXPECT_TRUE(dialog->isVisible()) << "No stays";
    m_boxes.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(PressBuild(*dialog));
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, MessageButtons::YesNo);
}

// What an existing folder holds decides the question: one that holds
// other files than a console says so and keeps them unless the user says
// Yes; a console's data file and archive are the files themselves, not
// links to files elsewhere.
struct ExistingFolderCase {
    const char* name;
    // Created in the folder as ordinary files with some content before the dialog opens.
    std::vector<std::string> files;
    // Puts links in place of the data file and the archive, under the names a console uses.
    bool linkedConsole;
    // Whether the question must say that the folder holds files that are not a console.
    bool foreign;
};

void PrintTo(const ExistingFolderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExistingFolderTest : public BuildDialogTest, public ::testing::WithParamInterface<ExistingFolderCase> {};

TEST_P(ExistingFolderTest, TheQuestionSaysWhatTheFolderHolds)
{
    const ExistingFolderCase& c = GetParam();
    const std::string folder = BuildsFolder() + "Disc1";
    fs::create_directory(folder);
    for (const std::string& name : c.files)
        std::ofstream(folder + "/" + name) << "kept";
    if (c.linkedConsole) {
        std::ofstream(BuildsFolder() + "notes.txt") << "kept";
        // Both links lead to a file that exists, so a check that followed them would find two
        // files and take the folder for a console. Only looking at the links themselves tells the
        // difference.
        fs::create_symlink(BuildsFolder() + "notes.txt", folder + "/Ombrix.dat");
        fs::create_symlink(BuildsFolder() + "notes.txt", folder + "/Ombrix.omr");
    }
    m_dialogs.AnswerFolder(BuildsFolder());
    const auto dialog = Open();
    Button(*dialog, "1028")->click();
    Type(*dialog, CBuildDlg::kNewFolder, "Disc1");
    const std::string question =
        c.foreign ? folder + " holds files that are not a console.\nBuild into it anyway and overwrite files with the "
                             "same name?"
                  : folder + " already exists.\nOverwrite files with the same name?";
    m_boxes.Answer(MessageAnswer::No);
    EXPECT_FALSE(PressBuild(*dialog));
    m_boxes.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(PressBuild(*dialog));
    EXPECT_EQ(Messages(), (std::vector<std::string>{question, question}));
    // A foreign folder also changes the default button to No.
    EXPECT_EQ(m_boxes.ShownBoxes()[0].buttons, c.foreign ? MessageButtons::YesNoDefaultNo : MessageButtons::YesNo)
        << "Return keeps the files of a folder that is no console's";
}

// An empty folder, or one with both data file and archive, gets the plain question; more console
// files beside these two change nothing. One of the two alone is not enough, so DataFileOnly and
// ArchiveOnly are foreign, even with "Ombrix" beside the archive.
INSTANTIATE_TEST_SUITE_P(
    Folders, ExistingFolderTest,
    ::testing::Values(ExistingFolderCase{"Empty", {}, false, false},
                      ExistingFolderCase{"Console", {"Ombrix.dat", "Ombrix.omr", "Ombrix", "autorun.inf"}, false, false},
                      ExistingFolderCase{"BareConsole", {"Ombrix.dat", "Ombrix.omr"}, false, false},
                      ExistingFolderCase{"OtherFiles", {".bashrc", "notes.txt"}, false, true},
                      ExistingFolderCase{"DataFileOnly", {"Ombrix.dat"}, false, true},
                      ExistingFolderCase{"ArchiveOnly", {"Ombrix.omr", "Ombrix"}, false, true},
                      ExistingFolderCase{"LinkedConsole", {}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildDialogTest, HelpStartsTheTutorialAtItsBuildTopic)
{
    const auto dialog = Open();
    // No tutorial program beside the test: the designer says where it
    // should be; the dialog stays.
    m_boxes.Answer(MessageAnswer::Ok);
    Button(*dialog, "10001")->click();
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    // The text must name the full path where the program was looked for, so the expected message
    // is built from the same program folder.
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, DesignerStrings().Format(strings::designer::kTutorialProgramMissing,
                                                                     {CDriveRoot::ProgramFolder() + "Tutorial"}));
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
