// The frame editor on a real X server: objects placed with the tools,
// moved with the mouse and the arrow keys, deleted and brought back, each
// change read back from the saved project file.

#include "tests/e2e/DesignerSession.h"
#include "model/ObjectCodes.h"
#include "model/ProjectPaths.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/support/WaitFor.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A screen object of the saved frame as these tests compare them: its
// kind, its left and top, a link's right and bottom (a text's depend on
// the fonts at hand, an image's are not stored), a text's words or an
// image's file.
struct SavedObject {
    std::int64_t type = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    std::string what;
    bool operator==(const SavedObject&) const = default;
};

void PrintTo(const SavedObject& o, std::ostream* os)
{
    *os << "{type " << o.type << " at " << o.left << ',' << o.top;
    if (o.type == kLinkObject)
        *os << " to " << o.right << ',' << o.bottom;
    *os << " \"" << o.what << "\"}";
}

// The objects of one of the document's frames (the first unless told), in
// the file's order; each image by the file it names, as the designer reads
// the project at project.
std::vector<SavedObject> ObjectsOf(const std::string& project, const QJsonObject& document, qsizetype frame = 0)
{
    const CProjectPaths paths = CProjectPaths::ForProject(project);
    std::vector<SavedObject> objects;
    const QJsonArray frames = document["frames"].toArray();
    if (frames.size() <= frame)
        return objects;
    for (const QJsonValue& v : frames[frame]["objects"].toArray()) {
        SavedObject o;
        o.type = v["type"].toInteger();
        o.left = v["left"].toInt();
        o.top = v["top"].toInt();
        if (o.type == kLinkObject) {
            o.right = v["right"].toInt();
            o.bottom = v["bottom"].toInt();
        }
        o.what = (o.type == kTextObject ? v["text"] : v["image"]).toString().toStdString();
        if (o.type == kImageObject)
            o.what = paths.Expand(o.what);
        objects.push_back(o);
    }
    return objects;
}

// The project's frame holds a text, an image and a link, each clear of the
// frame's top row and left column, by which its editor is found.
class DesignerEditingTest : public DesignerSession {
protected:
    static constexpr POINT kTextAt = {30, 150};
    static constexpr POINT kImageAt = {100, 60};
    static constexpr int kImageWidth = 40, kImageHeight = 30;
    static constexpr RECT kLinkRect = {200, 100, 260, 140};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesignerSession::SetUp());
        m_strBitmap = m_project.Bitmap("red.bmp", kImageWidth, kImageHeight, 249);
        m_project.AddText(*m_pFrame, kTextAt, "Words");
        m_project.AddImage(*m_pFrame, kImageAt, m_strBitmap);
        m_project.AddLink(*m_pFrame, kLinkRect, kQuit);
    }

    // Opens the project and finds its frame's editor on the screen.
    void StartEditing()
    {
        ASSERT_NO_FATAL_FAILURE(StartOnProject());
        m_original = ObjectsOf(m_file, SavedDocument());
        ASSERT_EQ(m_original.size(), 3u);
        const std::optional<CXWindows::Rect> editor = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
        ASSERT_TRUE(editor) << "the project's frame in its editor";
        m_editor = *editor;
    }

    // The mouse at points of the frame.
    void ClickAt(POINT p) { Click(m_editor.x + p.x, m_editor.y + p.y); }
    void DragFrom(POINT from, POINT to)
    {
        Drag(m_editor.x + from.x, m_editor.y + from.y, m_editor.x + to.x, m_editor.y + to.y, 4);
    }

    // The original objects, the one of kind type changed by change.
    std::vector<SavedObject> Changed(std::int64_t type, const std::function<void(SavedObject&)>& change) const
    {
        std::vector<SavedObject> objects = m_original;
        const auto o = std::find_if(objects.begin(), objects.end(), [&](const SavedObject& s) { return s.type == type; });
        EXPECT_NE(o, objects.end());
        if (o != objects.end())
            change(*o);
        return objects;
    }

    // Saves with Ctrl+S and waits for the file to hold expected.
    void SaveAndExpect(const std::vector<SavedObject>& expected, const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
        EXPECT_TRUE(WaitForSaved([&](const QJsonObject& d) { return ObjectsOf(m_file, d) == expected; }))
            << what << "\nexpected: " << ::testing::PrintToString(expected)
            << "\nsaved:    " << ::testing::PrintToString(ObjectsOf(m_file, SavedDocument()));
    }

    std::string m_strBitmap;
    CXWindows::Rect m_editor;
    std::vector<SavedObject> m_original;
};

TEST_F(DesignerEditingTest, TypedWordsBecomeATextAtTheClick)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    const POINT at = {50, 40};
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+t"));
    ASSERT_NO_FATAL_FAILURE(ClickAt(at));
    ASSERT_NO_FATAL_FAILURE(Type(m_main, "Hello"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+p"));  // ends the typing

    std::vector<SavedObject> expected = m_original;
    expected.insert(expected.begin(), {kTextObject, at.x, at.y, 0, 0, "Hello"});
    SaveAndExpect(expected, "a new text on top, at the click");
}

TEST_F(DesignerEditingTest, DraggingAnImageMovesItAsFarAsTheMouseWent)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    const POINT grab = {kImageAt.x + 10, kImageAt.y + 10};
    ASSERT_NO_FATAL_FAILURE(DragFrom(grab, {grab.x + 40, grab.y + 30}));
    SaveAndExpect(Changed(kImageObject,
                          [](SavedObject& o) {
                              o.left += 40;
                              o.top += 30;
                          }),
                  "the image moved by (40, 30), nothing else");
}

TEST_F(DesignerEditingTest, ArrowKeysMoveTheClickedTextThreePixelsAStep)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(ClickAt({kTextAt.x + 5, kTextAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Right Right Down"));
    SaveAndExpect(Changed(kTextObject,
                          [](SavedObject& o) {
                              o.left += 6;
                              o.top += 3;
                          }),
                  "the text moved by (6, 3), nothing else");
}

// Undo takes back the last step only, and puts a deleted object back at its
// place among the others. A save starts every frame's history afresh, so
// Ctrl+Z after it takes nothing back.
TEST_F(DesignerEditingTest, DeleteRemovesTheClickedObjectAndUndoBringsTheLastBackInItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(ClickAt({kImageAt.x + 5, kImageAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Delete"));
    std::vector<SavedObject> expected = m_original;
    std::erase_if(expected, [](const SavedObject& o) { return o.type == kImageObject; });
    ASSERT_NO_FATAL_FAILURE(SaveAndExpect(expected, "the image deleted, nothing else"));

    ASSERT_NO_FATAL_FAILURE(ClickAt({kTextAt.x + 5, kTextAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Delete"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({kLinkRect.left + 20, kLinkRect.top + 20}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Delete"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+z"));
    std::erase_if(expected, [](const SavedObject& o) { return o.type == kTextObject; });
    ASSERT_NO_FATAL_FAILURE(SaveAndExpect(expected, "the text deleted; the link deleted and brought back"));

    // Undone, the text would come back here. The click keeps away from
    // the last one, which would make it a double click (properties).
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+z"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({kLinkRect.left + 40, kLinkRect.top + 30}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Delete"));
    SaveAndExpect({}, "the link deleted now, the text still deleted");
}

TEST_F(DesignerEditingTest, TheLinkToolDrawsALinkThroughItsSheet)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+l"));
    ASSERT_NO_FATAL_FAILURE(DragFrom({20, 20}, {120, 80}));
    const std::optional<CXWindows::Window> sheet = WaitForWindow("Link Properties");
    ASSERT_TRUE(sheet) << "no \"Link Properties\" sheet within " << kTimeout.count() << " s of the drawing";
    ASSERT_NO_FATAL_FAILURE(Press(*sheet, "Return"));
    ASSERT_TRUE(WaitForNoWindow("Link Properties")) << "the sheet stays";

    std::vector<SavedObject> expected = m_original;
    expected.insert(expected.begin(), {kLinkObject, 20, 20, 120, 80, ""});
    SaveAndExpect(expected, "a new link on top, over the drawn rectangle");
}

TEST_F(DesignerEditingTest, TheImageToolPlacesTheBitmapNamedInItsDialogAtTheClick)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    const POINT at = {200, 30};
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+i"));
    ASSERT_NO_FATAL_FAILURE(ClickAt(at));
    const std::optional<CXWindows::Window> dialog = WaitForWindow("Image Properties");
    ASSERT_TRUE(dialog) << "no \"Image Properties\" dialog within " << kTimeout.count() << " s of the click";
    ASSERT_NO_FATAL_FAILURE(Type(*dialog, m_strBitmap));
    ASSERT_NO_FATAL_FAILURE(Press(*dialog, "Return"));
    ASSERT_TRUE(WaitForNoWindow("Image Properties")) << "the dialog stays: it refused the bitmap";

    std::vector<SavedObject> expected = m_original;
    expected.insert(expected.begin(), {kImageObject, at.x, at.y, 0, 0, m_strBitmap});
    SaveAndExpect(expected, "a new image on top, at the click");
}

// What the screen shows of the main window's bars: the selected row of the
// frames tree and the toolbars' handles, found by their looks.
struct TreeRow {
    int left = 0, top = 0, height = 0;
};

constexpr std::uint32_t kSelectedRowColour = 0x308CC6;

// The selected row of the frames tree, by its left end: a block of the
// selection colour before the frame's icon, near the screen's left edge
// (the editors lie farther right). With the keys, the row's middle shades.
std::optional<TreeRow> SelectedRow(const CScreenShot& shot)
{
    for (int y = 0; y < shot.Height(); ++y)
        for (int x = 0; x < 100; ++x)
            if (shot.Pixel(x, y) == kSelectedRowColour && shot.Run(x, y, 1, 0, kSelectedRowColour) > 30)
                return TreeRow{x, y, 1 + shot.Run(x, y, 0, 1, kSelectedRowColour)};
    return std::nullopt;
}

// Standard, Tools and Text Attributes; the Layout bar is down the right edge.
constexpr std::size_t kTopBars = 3;

struct Handle {
    int x = 0, y = 0;
    bool operator==(const Handle&) const = default;
};

// The toolbars' handles, left to right and row by row: each a column pair
// of dots, every third pixel down, darker than what lies around them.
std::vector<Handle> ToolbarHandles(const CScreenShot& shot)
{
    const auto green = [&](int x, int y) { return int((shot.Pixel(x, y) >> 8) & 0xFF); };
    const auto dot = [&](int x, int y) {
        return green(x, y) + 40 < green(x + 1, y) && green(x, y) + 40 < green(x - 1, y) &&
               green(x, y) + 40 < green(x, y + 1);
    };
    std::vector<Handle> handles;
    for (int y = 1; y < 150; ++y) {
        for (int x = 1; x + 4 < shot.Width(); ++x) {
            bool grip = !dot(x, y - 3);  // its first dot
            for (int k = 0; k < 6 && grip; ++k)
                grip = dot(x, y + 3 * k) && dot(x + 3, y + 3 * k);
            if (grip) {
                handles.push_back({x + 1, y + 7});
                x += 4;
            }
        }
    }
    return handles;
}

// The frames bar and the bars around the editors: keys that reach the
// tree, and the editors' windows while the bars are laid out anew.
class DesignerBarsTest : public DesignerEditingTest {
protected:
    CScreenShot Shot() const { return CScreenShot(m_xvfb.DisplayName()); }

    // Waits for the tree's selected row to stand still (the main window
    // may still be laying its bars and docks out) and gives it.
    std::optional<TreeRow> WaitForSteadySelectedRow() const
    {
        std::optional<TreeRow> row, last;
        int same = 0;
        const bool steady = WaitFor(
            [&] {
                row = SelectedRow(Shot());
                same = row && last && row->top == last->top && row->left == last->left ? same + 1 : 0;
                last = row;
                return same >= 3;
            },
            kTimeout);
        return steady ? row : std::nullopt;
    }

    // Waits for the tree's selected row (at top, unless top is negative).
    std::optional<TreeRow> WaitForSelectedRow(int top) const
    {
        std::optional<TreeRow> row;
        if (!WaitFor([&] { return (row = SelectedRow(Shot())) && (top < 0 || row->top == top); }, kTimeout))
            return std::nullopt;
        return row;
    }

    // Waits for the three toolbars along the top to stand still in rows
    // rows (the main window moves a dropped bar to its place in steps);
    // their handles, or none. The Layout bar stands down the right edge.
    std::vector<Handle> WaitForToolbarRows(std::size_t rows) const
    {
        std::vector<Handle> handles, last;
        int same = 0;
        const bool placed = WaitFor(
            [&] {
                handles = ToolbarHandles(Shot());
                same = handles == last ? same + 1 : 0;
                last = handles;
                std::vector<int> ys;
                for (const Handle& h : handles)
                    if (std::find(ys.begin(), ys.end(), h.y) == ys.end())
                        ys.push_back(h.y);
                return handles.size() == kTopBars && ys.size() == rows && same >= 3;
            },
            kTimeout);
        return placed ? handles : std::vector<Handle>{};
    }

    // A new frame, then a click on the project's frame in the tree, the
    // row above the new frame's; the row clicked.
    void PickTheFirstFrameAfterANewOne(TreeRow& first)
    {
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
        ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
        const std::optional<TreeRow> fresh = WaitForSelectedRow(-1);
        ASSERT_TRUE(fresh) << "the new frame's row, selected";
        first = {fresh->left, fresh->top - fresh->height, fresh->height};
        ASSERT_NO_FATAL_FAILURE(Click(first.left + 60, first.top + first.height / 2));
        ASSERT_TRUE(WaitForSelectedRow(first.top)) << "the project's frame picked";
        ASSERT_TRUE(WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight)) << "its editor in front";
    }
};

// After a click on a frame's row the keys stay in the tree: Delete and
// Backspace there ask whether to remove the frame, and No keeps the
// frame's objects, selected as they were.
TEST_F(DesignerBarsTest, DeleteInTheFramesTreeAsksToRemoveTheFrameNotItsObjects)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+a"));  // what a Delete in the editor would take
    TreeRow first;
    ASSERT_NO_FATAL_FAILURE(PickTheFirstFrameAfterANewOne(first));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Delete"));
    std::optional<CXWindows::Window> box = WaitForBox();
    ASSERT_TRUE(box) << "the question whether to remove the frame";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "n"));
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_EQ(Title(), MainTitle(m_file) + "*") << "only the new frame is a change";
    ASSERT_NO_FATAL_FAILURE(SaveAndExpect(m_original, "the frame and its objects kept"));
    EXPECT_TRUE(WaitForTitle(MainTitle(m_file))) << Title();
    EXPECT_EQ(SavedDocument()["frames"].toArray().size(), 2);

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "BackSpace"));
    box = WaitForBox();
    ASSERT_TRUE(box) << "asked again for Backspace";
    ASSERT_NO_FATAL_FAILURE(Press(*box, "y"));
    ASSERT_TRUE(WaitForNoBox());
    EXPECT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << "the removal is a change: " << Title();
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved([](const QJsonObject& d) {
        const QJsonArray frames = d["frames"].toArray();
        return frames.size() == 1 && frames[0]["name"].toString() == "Frame 2";
    })) << "only the new frame is left";
}

// The frame that commands go to is the one the tree shows, whether the
// user clicked its editor or picked it in the tree; moving a toolbar to a
// second row and back changes neither, and the pastes go to that frame.
struct ActiveFrameCase {
    const char* name;
    bool pickedInTree;  // the new frame, picked in the tree; else a click in the project's frame
};

void PrintTo(const ActiveFrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class DesignerActiveFrameTest : public DesignerBarsTest, public ::testing::WithParamInterface<ActiveFrameCase> {};

TEST_P(DesignerActiveFrameTest, PastesGoToTheFrameTheTreeShowsWhileAToolbarMoves)
{
    // New frames small enough to leave the project's frame in sight around
    // them, centred on it, and large enough to take the copied text.
    constexpr int kNewWidth = 260, kNewHeight = 170;
    m_project.Settings().m_nDefaultWidth = kNewWidth;
    m_project.Settings().m_nDefaultHeight = kNewHeight;
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(ClickAt({kTextAt.x + 5, kTextAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+c"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    ASSERT_TRUE(WaitForBlock(0xFFFFFF, kNewWidth, kNewHeight)) << "the new frame's editor in its place";
    const std::optional<TreeRow> fresh = WaitForSteadySelectedRow();
    ASSERT_TRUE(fresh) << "the new frame's row, selected";
    const int firstRow = fresh->top - fresh->height;

    // A click on the project's frame's editor, clear of the new one.
    ASSERT_NO_FATAL_FAILURE(ClickAt({5, 100}));
    ASSERT_TRUE(WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight)) << "the clicked editor in front";
    EXPECT_TRUE(WaitForSelectedRow(firstRow)) << "the tree shows the clicked editor's frame";
    // The frame the commands go to: its row, and its editor in front.
    int row = firstRow;
    std::uint32_t colour = kFrameColour;
    int width = kFrameWidth, height = kFrameHeight;
    if (GetParam().pickedInTree) {
        ASSERT_NO_FATAL_FAILURE(Click(fresh->left + 60, fresh->top + fresh->height / 2));
        row = fresh->top;
        colour = 0xFFFFFF;
        width = kNewWidth;
        height = kNewHeight;
        ASSERT_TRUE(WaitForBlock(colour, width, height)) << "the picked frame in front";
        EXPECT_TRUE(WaitForSelectedRow(row));
    }

    std::vector<Handle> handles = WaitForToolbarRows(1);

    ASSERT_EQ(handles.size(), kTopBars) << "three toolbars in one row";
    // The Tools bar, which holds nothing that takes the keys.
    const Handle tools = handles[1];
    ASSERT_NO_FATAL_FAILURE(Drag(tools.x, tools.y, 400, tools.y + 24, 10));
    handles = WaitForToolbarRows(2);
    ASSERT_EQ(handles.size(), kTopBars) << "a toolbar on a second row";
    EXPECT_TRUE(FindBlock(colour, width, height)) << "the frame's editor stays in front";
    // The frames bar lies lower by the new row.
    const int pitch = handles.back().y - handles.front().y;
    EXPECT_TRUE(WaitForSelectedRow(row + pitch)) << "the tree still shows the frame";
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+v"));

    const Handle moved = handles.back();
    ASSERT_NO_FATAL_FAILURE(Drag(moved.x, moved.y, 400, handles.front().y, 10));
    ASSERT_EQ(WaitForToolbarRows(1).size(), kTopBars) << "the toolbar back in the first row";
    EXPECT_TRUE(FindBlock(colour, width, height)) << "the frame's editor stays in front";
    EXPECT_TRUE(WaitForSelectedRow(row)) << "the tree still shows the frame";
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+v"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+z"));  // the last paste only

    const auto words = std::find_if(m_original.begin(), m_original.end(),
                                    [](const SavedObject& o) { return o.type == kTextObject; });
    ASSERT_NE(words, m_original.end());
    std::vector<SavedObject> first = m_original, second;
    std::vector<SavedObject>& pasted = GetParam().pickedInTree ? second : first;
    pasted.insert(pasted.begin(), *words);
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved([&](const QJsonObject& d) { return ObjectsOf(m_file, d, 0) == first && ObjectsOf(m_file, d, 1) == second; }))
        << "one paste in the frame the tree shows, the second undone\nsaved: "
        << ::testing::PrintToString(ObjectsOf(m_file, SavedDocument(), 0)) << " and "
        << ::testing::PrintToString(ObjectsOf(m_file, SavedDocument(), 1));
    EXPECT_TRUE(WaitForTitle(MainTitle(m_file))) << Title();
}

INSTANTIATE_TEST_SUITE_P(Ways, DesignerActiveFrameTest,
                         ::testing::Values(ActiveFrameCase{"EditorClicked", false},
                                           ActiveFrameCase{"PickedInTheTree", true}),
                         [](const ::testing::TestParamInfo<ActiveFrameCase>& info) { return info.param.name; });

// A tool chosen by its key leaves the keys with the editor: the arrows
// move the selection at once.
TEST_F(DesignerEditingTest, ArrowKeysMoveTheSelectionRightAfterAToolKey)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(ClickAt({kTextAt.x + 5, kTextAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+l alt+p Right Down"));
    EXPECT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    SaveAndExpect(Changed(kTextObject,
                          [](SavedObject& o) {
                              o.left += 3;
                              o.top += 3;
                          }),
                  "the text moved by (3, 3), nothing else");
}

// Escape while typing drops the words: a new text is not made, an existing
// text keeps its words, and nothing counts as a change.
TEST_F(DesignerEditingTest, EscapeWhileTypingKeepsTheFrameAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+t"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({50, 40}));
    ASSERT_NO_FATAL_FAILURE(Type(m_main, "Gone"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Escape"));
    ASSERT_NO_FATAL_FAILURE(ClickAt({kTextAt.x + 5, kTextAt.y + 5}));
    ASSERT_NO_FATAL_FAILURE(Type(m_main, "More"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Escape alt+p"));
    EXPECT_EQ(Title(), MainTitle(m_file)) << "no change";
    // A change elsewhere, so that Save writes the file.
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << Title();
    SaveAndExpect(m_original, "no new text, the old one's words kept");
}

}  // namespace
