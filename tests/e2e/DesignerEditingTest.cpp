// The frame editor on a real X server: objects placed with the tools,
// moved with the mouse and the arrow keys, deleted and brought back, each
// change read back from the saved project file.

#include "DesignerSession.h"
#include "ObjectCodes.h"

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

// The objects of the document's first frame, in the file's order.
std::vector<SavedObject> ObjectsOf(const QJsonObject& document)
{
    std::vector<SavedObject> objects;
    const QJsonArray frames = document["frames"].toArray();
    if (frames.isEmpty())
        return objects;
    for (const QJsonValue& v : frames.first()["objects"].toArray()) {
        SavedObject o;
        o.type = v["type"].toInteger();
        o.left = v["left"].toInt();
        o.top = v["top"].toInt();
        if (o.type == kLinkObject) {
            o.right = v["right"].toInt();
            o.bottom = v["bottom"].toInt();
        }
        o.what = (o.type == kTextObject ? v["text"] : v["image"]).toString().toStdString();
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
        m_original = ObjectsOf(SavedDocument());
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
        EXPECT_TRUE(WaitForSaved([&](const QJsonObject& d) { return ObjectsOf(d) == expected; }))
            << what << "\nexpected: " << ::testing::PrintToString(expected)
            << "\nsaved:    " << ::testing::PrintToString(ObjectsOf(SavedDocument()));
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

}  // namespace
