// The projects a new user starts from: Help > Open Sample Project (a copy
// of the sample console in the user's data folder) and File > New From
// Template (a CD menu, a USB stick menu, an empty project).

#include "tests/designer/DesignerFixture.h"

#include "model/ConsoleFrame.h"
#include "model/LinkObject.h"
#include "resources/StringTables.h"
#include "tests/support/TempDir.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"

#include <QMenu>
#include <QMenuBar>
#include <QProcess>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

using namespace designer;
namespace fs = std::filesystem;

namespace {

// The title bar text expected when the project has no file of its own. It is compared as a whole,
// so a path left over from an earlier project would show.
const std::string kUntitled = "Ombrix Developer - Untitled";

// Reads in binary, so that line endings and zero bytes survive for the byte comparisons. A file
// that cannot be opened reads as an empty string, without a failure of its own.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts overlapping hits too, because the search goes on one character after the last one: "aa"
// is found twice in "aaa". Callers use it to tell "at least one" from "none".
std::size_t Count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Every asset the project file names is named relative to the project,
// as the designer saves files within its folder, and is there in folder.
void ExpectRelativeAssets(const fs::path& project, const fs::path& folder)
{
    const std::string bytes = ReadAll(project);
    // Guards the next check: a project that named no assets would hold no absolute path either and
    // would pass it without proving anything.
    EXPECT_GT(Count(bytes, "assets/"), 0u);
    // The file is searched as raw bytes, without parsing it. For a folder /d/Sample the text
    // "assets/" may occur, but "/d/Sample/assets/" may not.
    EXPECT_EQ(Count(bytes, (folder / "assets/").string()), 0u) << project;
    // The iterator throws when the assets folder is missing, which fails the test as well.
    for (const fs::directory_entry& asset : fs::directory_iterator(folder / "assets"))
        EXPECT_GT(fs::file_size(asset.path()), 0u) << asset.path();
}

// What a finished run leaves: the exit code, or -1 when the process did not end normally, and the
// standard error for use in failure messages.
struct ToolRun {
    int status;
    std::string err;
};

// Runs the tool and waits for its end. The variables that name a display or a Qt platform are
// taken out of its environment, so a passing test also shows that the command works without them.
ToolRun Omtool(const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(name);
    p.setProcessEnvironment(env);
    p.start(OMTOOL_PATH, args);
    // False after 60000 ms, and also when the program could not be started. The expectation
    // records that and the function still returns a result.
    EXPECT_TRUE(p.waitForFinished(60000));
    // An exit code has a meaning only after a normal exit, so a crash becomes -1, which no
    // comparison with 0 accepts.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError().toStdString()};
}

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Adds a temporary folder that the tests pass as the user's data folder: OpenSample() puts its
// copy in Sample below Data(), NewFromTemplate() writes below Templates. The tests call Start()
// themselves, because one of them has to prepare the disk and the answers to message boxes first.
class StarterProjectsTest : public DesignerTest {
protected:
    // Nothing in the fixture creates this folder. The first OpenSample() therefore has to make it,
    // and a test can put a file in its place.
    fs::path Data() const { return m_data.Path() / "data"; }
    fs::path SampleProject() const { return Data() / "Sample" / "Sample.omd"; }

    CTempDir m_data;
};

TEST_F(StarterProjectsTest, TheSampleIsCopiedOnFirstUseAndOpened)
{
    Start();
    // Every asset is found: a recovery offered fails the test.
    std::vector<std::string> offered;
    // The handler notes the name it is asked about and declines. It stays set for the whole test,
    // so the list is looked at again after the moved project is opened.
    App().SetRecovery([&](const std::string& name, std::string&) {
        offered.push_back(name);
        return false;
    });
    ASSERT_TRUE(Window().Files().OpenSample(Data()));
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    EXPECT_EQ(Title(), "Ombrix Developer - " + SampleProject().string());
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:Ombrix Sample - Welcome",
                                                     "Frame 2:Ombrix Sample - Tools"}));
    // The copy is treated like a project the user opened: it enters the recent files and starts
    // without changes.
    EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{SampleProject().string()});
    EXPECT_EQ(App().ChangeCount(), 0);
    // The streamed part is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(offered.empty()) << offered.front();
    ExpectRelativeAssets(SampleProject(), Data() / "Sample");

    // The same assets as the sample console omtool makes, byte for byte.
    const CTempDir made;
    ASSERT_EQ(Omtool({"make-sample", Q(made.Path())}).status, 0);
    std::size_t assets = 0;
    // The walk goes over the folder omtool made. An asset that the copy lacks reads as empty there
    // and so differs from one with contents.
    for (const fs::directory_entry& asset : fs::directory_iterator(made.Path() / "assets")) {
        ++assets;
        EXPECT_EQ(ReadAll(Data() / "Sample" / "assets" / asset.path().filename()), ReadAll(asset.path()))
            << asset.path().filename();
    }
    // Guards the loop, which would compare nothing and pass if the folder were empty.
    EXPECT_EQ(assets, 8u);
    EXPECT_EQ(ReadAll(Data() / "Sample" / "readme.txt"), ReadAll(made.Path() / "readme.txt"));

    // It builds, and the player loads what was built.
    const CTempDir out;
    // Rendering means nothing without a finished build, so a failed build ends the test while a
    // failed rendering is merely recorded.
    const ToolRun built = Omtool({"build", Q(SampleProject()), "--into", Q(out.Path() / "Sample")});
    ASSERT_EQ(built.status, 0) << built.err;
    const ToolRun rendered = Omtool({"render", Q(out.Path() / "Sample"), Q(out.Path() / "frame.png")});
    EXPECT_EQ(rendered.status, 0) << rendered.err;

    // Moved with its folder, it finds its assets: it opens with none
    // missing, builds and renders.
    const fs::path moved = out.Path() / "Moved";
    // The folder is gone from its old place afterwards, so an asset still named by its old
    // absolute path could not be found. A rename does not copy between file systems, so both
    // temporary folders have to be on the same one.
    fs::rename(Data() / "Sample", moved);
    ASSERT_TRUE(Window().Files().OpenDocumentFile((moved / "Sample.omd").string()));
    EXPECT_TRUE(offered.empty()) << "nothing offered to recovery: " << offered.front();
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
    const ToolRun builtMoved = Omtool({"build", Q(moved / "Sample.omd"), "--into", Q(out.Path() / "Again")});
    ASSERT_EQ(builtMoved.status, 0) << builtMoved.err;
    // Compares the lengths and not the bytes: the test leaves open whether two builds are
    // identical.
    EXPECT_EQ(ReadAll(out.Path() / "Again" / "Ombrix.omr").size(), ReadAll(out.Path() / "Sample" / "Ombrix.omr").size());
    const ToolRun renderedMoved = Omtool({"render", Q(out.Path() / "Again"), Q(out.Path() / "again.png")});
    EXPECT_EQ(renderedMoved.status, 0) << renderedMoved.err;
}

TEST_F(StarterProjectsTest, ACopyAlreadyThereIsOpenedAsTheUserLeftIt)
{
    Start();
    ASSERT_TRUE(Window().Files().OpenSample(Data()));
    // The user renames the first frame and saves.
    Window().Tree().Frames()[0]->m_strTitle = "Mine";
    ASSERT_TRUE(Window().Files().DoSave());
    const std::string saved = ReadAll(SampleProject());
    // Puts an empty project in between, so that the title seen below has to come from the file and
    // not from the frame still in memory.
    Window().Files().New();

    ASSERT_TRUE(Window().Files().OpenSample(Data()));
    // Unchanged bytes show that no fresh copy was written over the user's file, and the tree shows
    // that this file is what was opened.
    EXPECT_EQ(ReadAll(SampleProject()), saved);
    EXPECT_EQ(TreeTexts()[1], "Frame 1:Mine");
}

TEST_F(StarterProjectsTest, ACopyThatCannotBeWrittenIsSaidAndLeavesTheProject)
{
    // The file made next needs its parent folder. The call does nothing when the folder exists
    // already.
    fs::create_directories(m_data.Path());
    // With a plain file at "data" the folder "data/Sample" cannot be created, whatever rights the
    // test runs with.
    std::ofstream(Data()) << "a file where the data folder would be";
    // Queued in advance, because the box is answered while OpenSample() is still running.
    m_boxes.Answer(MessageAnswer::Ok);
    Start();
    EXPECT_FALSE(Window().Files().OpenSample(Data()));
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    // A backward search that starts at 0 can match only at 0, so this checks how the text begins
    // and leaves the rest of it open.
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text.rfind("Could not write " + (Data() / "Sample").string(), 0), 0u)
        << m_boxes.ShownBoxes()[0].text;
    EXPECT_EQ(Title(), kUntitled);
    EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"}));
}

// The starter's files are written by more than one part below it; the
// shell and omtool are told of each the same way, naming the file.
TEST(StarterConsoleTest, AFileThatCannotBeWrittenIsAFailureNamingIt)
{
    const CTempDir dir;
    const fs::path folder = dir.File("Starter");
    // The path to block is in taken, asFolder says what to block it with, and file is the path the
    // failure has to name.
    struct Case {
        const char* name;
        std::string taken;  // a file or folder in the way
        bool asFolder;
        std::string file;
    };
    // Two different steps are stopped: a file prevents the assets folder from being made, and a
    // folder prevents a bitmap from being written. In both cases the path in the way is also the
    // one to be named.
    const Case cases[] = {
        {"AssetsFolderIsAFile", (folder / "assets").string(), false, (folder / "assets").string()},
        {"BitmapIsAFolder", (folder / "assets/button.bmp").string(), true, (folder / "assets/button.bmp").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a clean place. Left where it is, the file "assets" of the first case
        // would stop the second from making the folder "assets" for its obstacle.
        fs::remove_all(folder);
        fs::create_directories(fs::path(c.taken).parent_path());
        if (c.asFolder)
            fs::create_directories(c.taken);
        else
            std::ofstream(c.taken) << "in the way";
        try {
            // The constructor writes the files, so creating the object is the whole attempt.
            // Reaching the next line means that nothing was thrown.
            const CStarterConsole starter(CStarterConsole::Kind::CdMenu, folder, CStarterConsole::Names::Absolute);
            ADD_FAILURE() << "written";
        } catch (const CFailureError& e) {
            // Gives null when the failure is of another kind, so that case ends in a readable
            // assertion and not in a second exception.
            const auto* refused = std::get_if<failure::StarterNotWritten>(&e.GetFailure());
            ASSERT_NE(refused, nullptr) << e.what();
            EXPECT_EQ(refused->file, c.file);
            EXPECT_FALSE(refused->reason.empty()) << "the system's reason";
            EXPECT_EQ(std::string(e.what()), refused->file + ": " + refused->reason) << "what omtool prints";
        }
    }
}

TEST_F(StarterProjectsTest, AChangedProjectIsAskedAboutFirstAndCancelKeepsIt)
{
    Start();
    // Marks the project as changed without touching its frames, so the tree can still be compared
    // with the one at the start.
    App().UpdateChangeCount(true);
    for (const int command : {cmd::kOpenSample, cmd::kNewCdMenu}) {
        m_boxes.Answer(MessageAnswer::Cancel);
        // The list of shown boxes grows over both rounds, so the one question is counted from
        // here.
        const std::size_t shown = m_boxes.ShownBoxes().size();
        const bool done = command == cmd::kOpenSample
                              ? Window().Files().OpenSample(Data())
                              : Window().Files().NewFromTemplate(CStarterConsole::Kind::CdMenu, Data());
        EXPECT_FALSE(done) << command;
        EXPECT_EQ(m_boxes.ShownBoxes().size(), shown + 1) << command;
        EXPECT_EQ(TreeTexts(), (std::vector<std::string>{"Frames", "Frame 1:DEFAULT TITLE"})) << command;
        // The mark has to survive the Cancel; the second round relies on it to be asked again.
        EXPECT_NE(App().ChangeCount(), 0) << command;
    }
}

TEST_F(StarterProjectsTest, TemplatesGiveUntitledProjectsOfTheirShape)
{
    // The frame is compared for jumps alone; for the other commands the 0 in the table just fills
    // the place.
    struct Link {
        std::int32_t command;
        std::int32_t frame;
    };
    // No kind stands for the empty project. The outer list of links has one entry per frame, the
    // inner one an entry per button in order.
    struct Case {
        std::optional<CStarterConsole::Kind> kind;
        std::vector<std::string> tree;
        int width, height;
        std::vector<int> titles;  // per frame: the texts that are no button's label
        std::vector<std::vector<Link>> links;
    };
    // In the USB stick menu the first frame's jump carries 3 and the second frame's carries 2,
    // while the tree numbers these frames 1 and 2. The values stored in links are therefore not
    // the numbers shown in the tree.
    const Case cases[] = {
        {CStarterConsole::Kind::CdMenu,
         {"Frames", "Frame 1:CD Menu"},
         640, 480, {1},
         {{{kLaunchApplication, 0}, {kOpenDocument, 0}, {kExploreFolder, 0}, {kQuit, 0}}}},
        {CStarterConsole::Kind::UsbMenu,
         {"Frames", "Frame 1:USB Stick Menu - Welcome", "Frame 2:USB Stick Menu - Contents"},
         800, 600, {1, 1},
         {{{kJumpToFrame, 3}, {kQuit, 0}}, {{kExploreFolder, 0}, {kJumpToFrame, 2}}}},
        {std::nullopt, {"Frames", "Frame 1:DEFAULT TITLE"}, 400, 400, {0}, {{}}},
    };
    Start();
    for (const Case& c : cases) {
        // The last line of the tree differs from case to case and so serves as the label in
        // failure messages.
        const std::string shown = c.tree.back();
        // Over a project of another shape, in a file.
        ASSERT_TRUE(Window().Files().OpenSample(Data()));
        ASSERT_TRUE(Window().Files().NewFromTemplate(c.kind, Data())) << shown;
        // The sample was opened and left unchanged, so replacing it asks nothing. The same holds
        // for the untouched template that the next round replaces.
        EXPECT_TRUE(m_boxes.ShownBoxes().empty()) << shown;
        EXPECT_EQ(Title(), kUntitled) << shown;
        // The template's files do lie below Data(), yet the project gets no path, and the recent
        // files still list the sample alone.
        EXPECT_EQ(App().ProjectPath(), "") << shown;
        EXPECT_EQ(App().ChangeCount(), 0) << shown;
        EXPECT_EQ(App().RecentFiles().Paths(), std::vector<std::string>{SampleProject().string()}) << shown;
        EXPECT_EQ(TreeTexts(), c.tree);
        EXPECT_EQ(App().Settings().m_nDefaultWidth, c.width) << shown;
        EXPECT_EQ(App().Settings().m_nDefaultHeight, c.height) << shown;
        const std::vector<CConsoleFrame*> frames = Window().Tree().Frames();
        // Fatal, because the loop uses the index of a frame to look into the expected links and
        // titles.
        ASSERT_EQ(frames.size(), c.links.size()) << shown;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(frames[i]->m_nWidth, c.width) << shown;
            EXPECT_EQ(frames[i]->m_nHeight, c.height) << shown;
            // The number of links also decides the object count expected below. The CD menu has 4,
            // so 3 * 4 + 1 = 13 objects; a frame of the USB stick menu has 2, so 3 * 2 + 1 = 7;
            // the empty project has 0.
            const std::vector<CLinkObject*>& links = frames[i]->Links();
            ASSERT_EQ(links.size(), c.links[i].size()) << shown << " frame " << i;
            for (std::size_t l = 0; l < links.size(); ++l) {
                EXPECT_EQ(links[l]->m_nCommand, c.links[i][l].command) << shown << " link " << l;
                if (c.links[i][l].command == kJumpToFrame) {
                    EXPECT_EQ(links[l]->m_nFrame, c.links[i][l].frame) << shown << " link " << l;
                }
            }
            // Each button is a label, a link and a picture.
            EXPECT_EQ(frames[i]->GetObjectCount(), 3 * int(links.size()) + c.titles[i]) << shown << " frame " << i;
        }
        if (c.kind) {
            // The folder is named after the project file without its extension, so a file X.omd
            // would lie in Templates/X. The empty project has no such folder and is left out.
            const fs::path folder = Data() / "Templates" / fs::path(CStarterConsole::ProjectFileName(*c.kind)).stem();
            ExpectRelativeAssets(folder / CStarterConsole::ProjectFileName(*c.kind), folder);
        }
    }
}

TEST_F(StarterProjectsTest, TheMenusOfferThemAndTheSampleGoesToTheUsersDataFolder)
{
    Start();
    std::map<QString, QMenu*> menus;
    for (QAction* action : Window().menuBar()->actions())
        menus[action->text()] = action->menu();
    // Looking up a text that is not in the map adds a null entry, so a missing menu is caught here
    // before it is used.
    ASSERT_TRUE(menus["&File"] && menus["&Help"]);
    QMenu* templates = nullptr;
    for (QAction* action : menus["&File"]->actions())
        if (action->text() == "New From Te&mplate")
            templates = action->menu();
    ASSERT_NE(templates, nullptr);
    std::vector<QString> offered;
    for (QAction* action : templates->actions())
        offered.push_back(action->text());
    EXPECT_EQ(offered, (std::vector<QString>{"&CD Menu (640 x 480)", "&USB Stick Menu (800 x 600)", "&Empty Project"}));
    bool sampleOffered = false;
    // Compares the action itself and not its text, so a separate menu entry with the same words
    // would not count.
    for (QAction* action : menus["&Help"]->actions())
        sampleOffered = sampleOffered || action == Window().Dispatcher().FindAction(cmd::kOpenSample);
    EXPECT_TRUE(sampleOffered);

    // The command is given no folder, unlike the direct calls in the other tests, so this shows
    // which one the designer picks by itself.
    ASSERT_TRUE(Window().Dispatcher().Dispatch(cmd::kOpenSample));
    Settle();
    const fs::path copy = DesignerDataFolder() / "Sample" / "Sample.omd";
    EXPECT_EQ(DesignerDataFolder().parent_path().filename(), "Dravenna");
    EXPECT_EQ(App().ProjectPath(), copy.string());
    EXPECT_TRUE(fs::exists(copy));
    ASSERT_TRUE(Window().Dispatcher().Dispatch(cmd::kNewUsbMenu));
    EXPECT_EQ(Window().Tree().Frames().size(), 2u);
    // This copy lies outside the fixture's Data(), so the test removes it.
    fs::remove_all(DesignerDataFolder());
}

}  // namespace
