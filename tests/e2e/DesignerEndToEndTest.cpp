// The designer's shell on a real X server: opening, saving and closing a
// project, the question whether to save, new frames' editors.

#include "tests/e2e/DesignerSession.h"

#include "tests/tools/OmtoolRun.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>

namespace {

// The fill of a new frame's editor, as 0xRRGGBB. Together with the 400x400 size it tells a new
// frame on the screen from the opened project's frame, which is looked for by kFrameColour.
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A frame of a project file as omtool reads it.
struct SavedFrame {
    std::string name;
    std::string title;
    bool operator==(const SavedFrame&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SavedFrame. A failed comparison then prints "Frame 1:Opened" instead of the raw bytes.
void PrintTo(const SavedFrame& frame, std::ostream* os)
{
    *os << '"' << frame.name << ':' << frame.title << '"';
}

// Keeps the file's order, so comparing two results also compares the order of the frames. Missing
// keys read as empty strings, zero or an empty array, so an empty document gives no frames and its
// count still agrees.
std::vector<SavedFrame> FramesOf(const QJsonObject& document)
{
    std::vector<SavedFrame> frames;
    for (const QJsonValue& frame : document["frames"].toArray())
        frames.push_back({frame["name"].toString().toStdString(), frame["title"].toString().toStdString()});
    // EXPECT, as ASSERT cannot be used in a function that returns a value. It runs on each
    // document that a wait tries, so a single wrong count fails the test even if a later try
    // matches.
    EXPECT_EQ(document["frameCount"].toInt(), int(frames.size()));
    return frames;
}

class DesignerOnXTest : public DesignerSession {
protected:
    std::vector<SavedFrame> SavedFrames() const { return FramesOf(SavedDocument()); }

    // Hides the base class's function of the same name, which takes a predicate. Hence the
    // qualified call below: unqualified, the name would find only this overload, and the lambda
    // does not convert to a list of frames.
    bool WaitForSaved(const std::vector<SavedFrame>& frames) const
    {
        return DesignerSession::WaitForSaved([&](const QJsonObject& d) { return FramesOf(d) == frames; });
    }
};

TEST_F(DesignerOnXTest, OpensTheProjectOnItsCommandLineMaximisedAndClosesAtOnceWithoutChanges)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    const CXWindows::Rect g = m_x->Geometry(m_main);
    EXPECT_EQ(g.x, 0);
    EXPECT_EQ(g.y, 0);
    EXPECT_EQ(g.width, 1024) << "maximised on the 1024x768 screen";
    EXPECT_EQ(g.height, 768);
    EXPECT_TRUE(WaitForBlock(kFrameColour, 300, 200)) << "the project's frame in its editor";

    m_x->RequestClose(m_main);
    // A question box would keep the process alive, so waiting for its end also checks that none
    // was asked.
    ASSERT_TRUE(m_designer->WaitFor(kTimeout)) << "nothing to save: no question";
    EXPECT_EQ(m_designer->ExitCode(), 0);
}

TEST_F(DesignerOnXTest, SaveKeyWritesTheNewFrameAndClearsTheChangeMark)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    // Read once the star is in the title: the designer then has the new frame, while the file
    // still holds only the first.
    EXPECT_EQ(SavedFrames(), (std::vector<SavedFrame>{{"Frame 1", "Opened"}})) << "not written yet";

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved({{"Frame 1", "Opened"}, {"Frame 2", "Fresh"}}))
        << "the new frame takes the next free name and the project's default title; saved: "
        << ::testing::PrintToString(SavedFrames());
    // Waited for rather than read once, as the file can be in place before the title changes.
    EXPECT_TRUE(WaitForTitle(MainTitle(m_file))) << Title();
}

// A first run: the sample's copy opens from the Help menu, in the user's
// data folder; a template from the File menu gives a new, untitled project.
TEST_F(DesignerOnXTest, HelpOpensTheSampleAndFileStartsFromATemplate)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    const std::string sample = DataHome() + "/Dravenna/Ombrix Developer/Sample/Sample.omd";
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+h s"));
    ASSERT_TRUE(WaitForTitle(MainTitle(sample))) << Title();
    // The sample is not the session's own project file, so it is read by its path through omtool.
    const ToolRun dump = Omtool({"dump-doc", QString::fromStdString(sample)});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    EXPECT_EQ(FramesOf(dump.json), (std::vector<SavedFrame>{{"Frame 1", "Ombrix Sample - Welcome"},
                                                            {"Frame 2", "Ombrix Sample - Tools"}}));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+f m c"));
    // No star is expected: a project started from a template is untitled but has no changes yet.
    ASSERT_TRUE(WaitForTitle(MainTitle("Untitled"))) << Title();
    EXPECT_TRUE(std::filesystem::exists(DataHome() + "/Dravenna/Ombrix Developer/Templates/CD Menu/CD Menu.omd"));
}

TEST_F(DesignerOnXTest, FailedSaveKeepsTheChangeMark)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    // A folder that is not empty where the file was: nothing, not even
    // root, can rename the written file over it.
    std::filesystem::remove(m_file);
    // Makes m_file itself a folder, with another inside it. The file must be removed first, as no
    // folder can be made at a path that a regular file holds.
    std::filesystem::create_directories(m_file + "/in the way");

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the designer says that it cannot save";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Return"));
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_EQ(Title(), MainTitle(m_file) + "*") << "the change is still not saved";
    EXPECT_TRUE(m_designer->IsRunning());
}

TEST_F(DesignerOnXTest, NewFrameKeyShowsASecondEditorCascadedFromTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    // The first editor's place must be taken now, before the new one covers most of it.
    const std::optional<CXWindows::Rect> first = WaitForBlock(kFrameColour, 300, 200);
    ASSERT_TRUE(first) << "the opened frame's editor";

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    const std::optional<CXWindows::Rect> second = WaitForBlock(kWhite, 400, 400);
    ASSERT_TRUE(second) << "a new frame's editor: 400x400 white";
    // The new editor opens a caption's height right of and below the
    // first, in front of it, the first's caption still in sight.
    EXPECT_GT(second->x, first->x);
    EXPECT_EQ(second->x - first->x, second->y - first->y);
    EXPECT_LT(second->y - first->y, 60);
    // With an offset of 25, say, the new 400x400 block covers the first from (25, 25) to beyond
    // its 300x200, leaving only a strip along its top and left. The full block must therefore be
    // gone.
    EXPECT_FALSE(FindBlock(kFrameColour, 300, 200));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved({{"Frame 1", "Opened"}, {"Frame 2", "Fresh"}}))
        << "saved: " << ::testing::PrintToString(SavedFrames());
}

TEST_F(DesignerOnXTest, UnreadableProjectSaysSoAndLeavesANewProject)
{
    const std::string file = m_project.Dir().Write("broken.omd", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'j'});
    ASSERT_NO_FATAL_FAILURE(Start(file, "Untitled"));
    const std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "a message box captioned " << kCaption;
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Return"));
    ASSERT_TRUE(WaitForNoBox());
    // Looked for after the box is closed, as a box in front could break up the white block.
    EXPECT_TRUE(WaitForBlock(kWhite, 400, 400)) << "the new project's first frame";
    EXPECT_EQ(Title(), MainTitle("Untitled")) << "no changes yet";
    EXPECT_TRUE(m_designer->IsRunning());
}

// Closing a changed project asks whether to save it; Cancel keeps the
// designer as it was, the other answers end it, with or without saving.
struct CloseCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    bool exitKey;  // F4 (Exit), else the close request a title bar's close box sends
    // The key pressed in the question box the second time; the first time it is Escape in both
    // cases.
    const char* answer;
    // Whether the file must hold the new frame after the end: two frames if so, else the one it
    // began with.
    bool saved;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerCloseTest : public DesignerOnXTest, public ::testing::WithParamInterface<CloseCase> {
protected:
    // Only sends the request and waits for nothing, since either a box or the designer's end may
    // follow. A fatal failure in here leaves just this function, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE.
    void Close()
    {
        if (GetParam().exitKey)
            ASSERT_NO_FATAL_FAILURE(Press(m_main, "F4"));
        else
            m_x->RequestClose(m_main);
    }
};

TEST_P(DesignerCloseTest, AsksAndCancelKeepsTheDesignerRunning)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();

    ASSERT_NO_FATAL_FAILURE(Close());
    std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the question whether to save, captioned " << kCaption;
    ASSERT_NO_FATAL_FAILURE(Press(*box, "Escape"));  // Cancel
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_TRUE(m_designer->IsRunning());
    EXPECT_TRUE(m_x->IsMapped(m_main));
    EXPECT_EQ(Title(), MainTitle(m_file) + "*") << "the change is kept";

    // The same way of closing again: had Cancel dropped the change, the designer would end here
    // without a question.
    ASSERT_NO_FATAL_FAILURE(Close());
    box = WaitForBox();
    ASSERT_TRUE(box) << "asked again: the project still has its change";
    ASSERT_NO_FATAL_FAILURE(Press(*box, GetParam().answer));
    ASSERT_TRUE(m_designer->WaitFor(kTimeout)) << "the designer ends";
    EXPECT_EQ(m_designer->ExitCode(), 0);
    // Read after the process has ended, so no later write can change the result.
    EXPECT_EQ(SavedFrames().size(), GetParam().saved ? 2u : 1u);
    EXPECT_TRUE(std::filesystem::exists(ConfigHome() + "/Dravenna/Ombrix Developer.conf"))
        << "the bars' layout, kept for the next run in our own settings folder";
}

// Each way of closing is paired with one answer: the close request with No, the exit key with Yes.
// The other two pairings are not run.
INSTANTIATE_TEST_SUITE_P(Answers, DesignerCloseTest,
                         ::testing::Values(CloseCase{"CloseRequestThenNo", false, "n", false},
                                           CloseCase{"ExitKeyThenYes", true, "y", true}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return info.param.name; });

}  // namespace
