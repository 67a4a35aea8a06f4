// File > Collect Resources: the project's pictures and sounds are copied
// into "pictures" and "sounds" beside it, never over a different file, and
// the project names the copies, one undo step per frame. Save As into
// another folder offers the same.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "resources/StringTables.h"
#include "tests/support/WaveFixture.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/undo/UndoStack.h"

#include <QAction>

#include <algorithm>
#include <filesystem>

using namespace designer;
namespace fs = std::filesystem;

namespace {

// A project in its folder using files from two folders outside it (a
// picture "a.bmp" in each, with different bytes), one beside it and one
// already collected; its folder already holds another "a.bmp".
class CollectResourcesTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        fs::create_directories(m_outside.Path() / "one");
        fs::create_directories(m_outside.Path() / "two");
        fs::create_directories(m_project.Dir().Path() / "pictures");
        // The pictures have the same size and differ in the colour index alone, so each index from
        // 249 to 253 gives different bytes. That matters because files of one name are told apart
        // by their contents.
        m_oneA = Picture(m_outside, "one/a.bmp", 249);
        m_twoA = Picture(m_outside, "two/a.bmp", 250);
        m_background = Picture(m_outside, "one/bg.bmp", 251);
        m_sound = m_outside.Write("one/s.wav", WaveFile(std::vector<std::uint8_t>(64, 0x80)));
        // This one lies beside the project but not in "pictures", so it is collected like the
        // files from outside.
        m_beside = m_project.Bitmap("h.bmp", 8, 6, 252);
        // The same bytes as the background: used, not copied again.
        fs::copy_file(m_background, m_project.File("pictures/bg.bmp"));
        // The name a.bmp is taken by a third picture, so neither of the two others can keep it
        // when collected.
        m_taken = m_project.Bitmap("pictures/a.bmp", 8, 6, 253);

        m_project.Settings().SetDefaultBackground(m_project.Resolver(), m_background);
        m_project.Settings().m_bStartupSound = true;
        // The same sound is used by the settings, the first frame and its link, so one copy has to
        // serve three names.
        m_project.Settings().m_strStartupSound = m_sound;
        CConsoleFrame& first = m_project.AddFrame("Frame 1", 2, "A");
        first.Background().SetImage(m_background);
        first.m_bHasSound = true;
        first.m_strSound = m_sound;
        // The second file is the highlighted picture, so one object holds two names to be changed.
        m_project.AddImage(first, {10, 10}, m_oneA, m_beside);
        CLinkObject& link = m_project.AddLink(first, {20, 20, 60, 60}, kQuit);
        link.m_bHasClickSound = true;
        link.m_strClickSound = m_sound;
        CConsoleFrame& second = m_project.AddFrame("Frame 2", 3, "B");
        m_project.AddImage(second, {5, 5}, m_twoA);
        // The project is written and then opened by the designer. From here on the tests work on
        // the loaded project through App() and Window(); m_project just provides the folder.
        m_path = m_project.Write();
        Start(m_path);
    }

    static std::string Picture(const CTempDir& dir, const std::string& name, std::uint8_t index)
    {
        const BmpFixture f = BmpFixture::Indexed8(8, 6, ConsolePaletteEntries(), [&](int, int) { return index; });
        return dir.Write(name, f.Build());
    }
    std::string Collected(const std::string& name) const
    {
        // The path is normalised because it is compared as text with the names the project holds.
        return (m_project.Dir().Path() / name).lexically_normal().string();
    }

    CConsoleFrame& Frame(int i) { return *Window().Tree().Frames().at(std::size_t(i)); }
    CUndoStack& History(int i) { return CDesignerFrame::Of(Frame(i)).History(); }
    // The cast is unchecked. It relies on SetUp adding the image as the first object of both
    // frames, and the one for the link on its being the second object of the first frame.
    const CImageObject& Image(int i) { return static_cast<const CImageObject&>(*Frame(i).GetFirstObject()); }
    const CLinkObject& Link() { return static_cast<const CLinkObject&>(*Frame(0).Objects()[1]); }

    // Every name the project holds, in a fixed order.
    std::vector<std::string> Names()
    {
        // Places 0 and 1 are the settings, 2 to 6 the first frame and 7 the second. The undo test
        // picks the first frame's names by these places, so a name added here must be added to
        // OriginalNames and counted there.
        return {App().Settings().m_defaultBg.Name(), App().Settings().m_strStartupSound,
                Frame(0).Background().GetImageName(), Frame(0).m_strSound, Image(0).GetImageName(),
                Image(0).GetHiliteName(), Link().m_strClickSound, Image(1).GetImageName()};
    }
    std::vector<std::string> OriginalNames() const
    {
        return {m_background, m_sound, m_background, m_sound, m_oneA, m_beside, m_sound, m_twoA};
    }

    CProjectFixture m_project;
    CTempDir m_outside;
    std::string m_oneA, m_twoA, m_background, m_sound, m_beside, m_taken, m_path;
};

TEST_F(CollectResourcesTest, CopiesEveryFileBesideTheProjectWithoutReplacingAny)
{
    // Opening the project must have kept the names as they were, or a later difference could not
    // be put down to collecting.
    ASSERT_EQ(Names(), OriginalNames());
    const auto taken = CTempDir::Read(m_taken);
    // Five different files stand behind the eight names: the background, the sound, the two a.bmp
    // and h.bmp. The background counts although its copy was already there, so the number is of
    // files collected, not of files written.
    EXPECT_EQ(Window().Files().CollectResources(), 5);
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());

    // a.bmp is taken, so the first frame's picture gets -2 and the second frame's, which comes
    // later, gets -3.
    const std::string copyOne = Collected("pictures/a-2.bmp"), copyTwo = Collected("pictures/a-3.bmp");
    const std::string background = Collected("pictures/bg.bmp"), sound = Collected("sounds/s.wav");
    const std::string beside = Collected("pictures/h.bmp");
    EXPECT_EQ(Names(), (std::vector<std::string>{background, sound, background, sound, copyOne, beside, sound, copyTwo}));
    EXPECT_EQ(CTempDir::Read(m_taken), taken) << "the file of the same name stays as it was";
    EXPECT_EQ(CTempDir::Read(copyOne), CTempDir::Read(m_oneA));
    EXPECT_EQ(CTempDir::Read(copyTwo), CTempDir::Read(m_twoA));
    EXPECT_EQ(CTempDir::Read(sound), CTempDir::Read(m_sound));
    EXPECT_FALSE(fs::exists(Collected("pictures/bg-2.bmp"))) << "a file of the same bytes is used";
    EXPECT_TRUE(fs::exists(m_oneA)) << "copied, not moved";
    EXPECT_TRUE(Image(0).IsImageLoaded());
    EXPECT_TRUE(Image(1).IsImageLoaded());
    // The new names are changes to the project that still have to be saved.
    EXPECT_GT(App().ChangeCount(), 0);

    // Saved, the project names only files within its folder.
    ASSERT_TRUE(Window().Files().DoSave());
    const auto bytes = CTempDir::Read(m_path);
    const std::string outside = m_outside.Path().string();
    // The outside folder's path is searched for in the raw bytes, so a name left in any part of
    // the file would be found.
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), outside.begin(), outside.end()), bytes.end());
    // The picture is named relative to the project, which lets the folder be moved as a whole.
    const std::string relative = "pictures/a-3.bmp";
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), relative.begin(), relative.end()), bytes.end());

    // Collected again, nothing more is copied.
    EXPECT_EQ(Window().Files().CollectResources(), 0);
    // The save brought the count to 0, and collecting with nothing to do must not mark the project
    // as changed again.
    EXPECT_EQ(App().ChangeCount(), 0);
}

TEST_F(CollectResourcesTest, IsOneUndoStepPerFrame)
{
    Window().Files().CollectResources();
    // The collected names are kept for comparison, after undoing with a part of them replaced and
    // after redoing with all of them.
    const std::vector<std::string> collected = Names();
    ASSERT_TRUE(History(0).CanUndo());
    ASSERT_TRUE(History(1).CanUndo());
    History(0).Undo();
    EXPECT_FALSE(History(0).CanUndo()) << "one step for the whole frame";
    std::vector<std::string> expected = collected;
    const std::vector<std::string> original = OriginalNames();
    // Copies the places 2 to 6, the first frame's five names. The settings at 0 and 1 and the
    // second frame at 7 keep their collected names, since undoing in one frame's history does not
    // touch them.
    std::copy(original.begin() + 2, original.begin() + 7, expected.begin() + 2);
    EXPECT_EQ(Names(), expected) << "the first frame's names go back; the second frame and the settings stay";
    EXPECT_TRUE(Image(0).IsImageLoaded());
    History(1).Undo();
    // The second frame has a history of its own, so its name goes back separately.
    EXPECT_EQ(Image(1).GetImageName(), m_twoA);
    History(0).Redo();
    History(1).Redo();
    EXPECT_EQ(Names(), collected);
}

TEST_F(CollectResourcesTest, AFileThatCannotBeCopiedIsNamedAndTheOthersAreCollected)
{
    // A file where the sounds' folder would be.
    m_project.Dir().Write("sounds", {'x'});
    // The answer is given beforehand because the box appears while CollectResources is running.
    m_boxes.Answer(MessageAnswer::Ok);
    // The sound is the one of the five files that fails, and the pictures after it must still be
    // copied.
    EXPECT_EQ(Window().Files().CollectResources(), 4);
    // The sound is used in three places, yet the failure is reported once.
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    // The last argument is left empty and just the start of the text is compared, so whatever the
    // message adds after the file and the folder does not matter.
    EXPECT_EQ(
        m_boxes.ShownBoxes()[0].text.rfind(
            DesignerStrings().Format(strings::designer::kCannotCopyFileInto, {m_sound, Collected("sounds"), ""}), 0),
        0u)
        << m_boxes.ShownBoxes()[0].text;
    EXPECT_EQ(Frame(0).m_strSound, m_sound) << "still the file it was";
    EXPECT_EQ(Image(1).GetImageName(), Collected("pictures/a-3.bmp"));
}

TEST_F(CollectResourcesTest, AMissingFileIsLeftAsItIsNamed)
{
    fs::remove(m_twoA);
    // The second frame's picture is gone, so four of the five files remain to be collected.
    EXPECT_EQ(Window().Files().CollectResources(), 4);
    EXPECT_EQ(Image(1).GetImageName(), m_twoA);
    EXPECT_FALSE(fs::exists(Collected("pictures/a-3.bmp")));
    // A frame in which no name changes gets no undo step, or Undo would appear to do nothing.
    EXPECT_FALSE(History(1).CanUndo()) << "nothing changed in the second frame";
}

TEST_F(CollectResourcesTest, AnUntitledProjectIsToBeSavedFirst)
{
    // The project was just opened and has no changes, so New asks nothing and the single box below
    // is the one about saving.
    Window().Files().New();
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_EQ(Window().Files().CollectResources(), 0);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, DesignerStrings().Text(strings::designer::kSaveBeforeCollecting));
}

TEST_F(CollectResourcesTest, SaveAsIntoAnotherFolderOffersToCollect)
{
    struct Case {
        const char* name;
        MessageAnswer answer;
        bool collected;
    };
    const Case cases[] = {{"Declined", MessageAnswer::No, false}, {"Accepted", MessageAnswer::Yes, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempDir other;
        const std::string saved = other.File("moved.omd");
        m_dialogs.AnswerSaveFile(saved);
        m_boxes.Answer(c.answer);
        // The boxes of both cases add up in one list, so the new one is counted from here.
        const std::size_t boxes = m_boxes.ShownBoxes().size();
        Window().Dispatcher().Dispatch(cmd::kSaveAs);
        ASSERT_EQ(m_boxes.ShownBoxes().size(), boxes + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text,
                  DesignerStrings().Text(strings::designer::kCollectResourcesQuestion));
        ASSERT_TRUE(fs::exists(saved));
        EXPECT_EQ(App().ChangeCount(), 0) << "what was collected is saved";
        // The new folder has no a.bmp yet, so the first picture keeps its name here instead of
        // getting a number.
        EXPECT_EQ(fs::exists(other.Path() / "pictures" / "a.bmp"), c.collected);
        EXPECT_EQ(fs::exists(other.Path() / "sounds" / "s.wav"), c.collected);
        const auto bytes = CTempDir::Read(saved);
        const std::string outside = m_outside.Path().string();
        // The path of the outside folder is gone from the saved file exactly when the offer was
        // accepted; when declined the file still names the originals there.
        EXPECT_EQ(std::search(bytes.begin(), bytes.end(), outside.begin(), outside.end()) == bytes.end(), c.collected);
        // Reopened where it was, for the next case.
        ASSERT_TRUE(Window().Files().OpenDocumentFile(m_path));
    }

    // Into its own folder: nothing to offer.
    const std::size_t boxes = m_boxes.ShownBoxes().size();
    m_dialogs.AnswerSaveFile(m_project.File("same.omd"));
    Window().Dispatcher().Dispatch(cmd::kSaveAs);
    EXPECT_EQ(m_boxes.ShownBoxes().size(), boxes);
    EXPECT_TRUE(fs::exists(m_project.File("same.omd")));
}

TEST_F(CollectResourcesTest, TheCommandIsOnTheFileMenuForASavedProject)
{
    QAction* action = Window().Dispatcher().Action(cmd::kCollectResources);
    // The action's state is worked out when refreshed, not when the project changes, so this is
    // repeated after New before the state is read again.
    Window().Dispatcher().RefreshActions();
    EXPECT_TRUE(action->isEnabled());
    EXPECT_EQ(action->text().toStdString(), "Co&llect Resources");
    Window().Dispatcher().Dispatch(cmd::kCollectResources);
    EXPECT_EQ(Image(1).GetImageName(), Collected("pictures/a-3.bmp"));
    // Collecting has changed the project, so New asks whether to save it first; the answer has to
    // be ready before the call.
    m_boxes.Answer(MessageAnswer::No);  // not saved
    Window().Files().New();
    Window().Dispatcher().RefreshActions();
    EXPECT_FALSE(action->isEnabled()) << "an untitled project has no folder to collect into";
}

}  // namespace
