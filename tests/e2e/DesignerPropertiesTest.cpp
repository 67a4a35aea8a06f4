// The property sheets on a real X server, driven from the keyboard as a
// user does: the frame sheet that Properties opens when nothing is
// selected, and the link sheet's command page, each result read back from
// the saved project file.

#include "tests/e2e/DesignerSession.h"
#include "model/ObjectCodes.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string kFrameSheet = "Frame Properties";
const std::string kLinkSheet = "Link Properties";

// The project's frame holds a link (Quit) clear of its top row and left
// column, by which its editor is found.
constexpr RECT kLinkRect = {200, 100, 260, 140};

class DesignerPropertiesTest : public DesignerSession {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesignerSession::SetUp());
        m_project.AddLink(*m_pFrame, kLinkRect, kQuit);
    }

    void StartEditing()
    {
        ASSERT_NO_FATAL_FAILURE(StartOnProject());
        const std::optional<CXWindows::Rect> editor = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
        ASSERT_TRUE(editor) << "the project's frame in its editor";
        m_editor = *editor;
    }

    void ClickAt(POINT p) { Click(m_editor.x + p.x, m_editor.y + p.y); }

    CXWindows::Rect m_editor;
};

// ---- The frame sheet

struct FrameCase {
    const char* name;
    // Points of the frame clicked before Ctrl+P.
    std::vector<POINT> clicks;
    // What ends the sheet.
    const char* closeKey;
    bool accepted;
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class FrameSheetTest : public DesignerPropertiesTest, public ::testing::WithParamInterface<FrameCase> {
protected:
    static inline const std::string kOldTitle = "Opened";
    static inline const std::string kNewTitle = "New Title";

    static std::optional<std::string> FirstTitle(const QJsonObject& document)
    {
        const QJsonArray frames = document["frames"].toArray();
        if (frames.isEmpty())
            return std::nullopt;
        return frames.first()["title"].toString().toStdString();
    }
};

// The sheet opens on its title field with the focus in it: Ctrl+A and the
// typed words replace the title. OK counts one change; Escape leaves the
// frame as it was. A new frame (Ctrl+F) then marks the save that is waited
// for, in both cases.
TEST_P(FrameSheetTest, TitleTypedIntoTheFocusedFieldIsTheFramesOnlyAfterOK)
{
    const FrameCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    for (const POINT& p : c.clicks)
        ASSERT_NO_FATAL_FAILURE(ClickAt(p));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+p"));
    const std::optional<CXWindows::Window> sheet = WaitForWindow(kFrameSheet);
    ASSERT_TRUE(sheet) << "no \"" << kFrameSheet << "\" within " << kTimeout.count()
                       << " s: with nothing selected, Properties is the frame's";
    ASSERT_NO_FATAL_FAILURE(Press(*sheet, "ctrl+a"));
    ASSERT_NO_FATAL_FAILURE(Type(*sheet, kNewTitle));
    ASSERT_NO_FATAL_FAILURE(Press(*sheet, c.closeKey));
    ASSERT_TRUE(WaitForNoWindow(kFrameSheet)) << "the sheet stays";
    if (c.accepted) {
        EXPECT_TRUE(WaitForTitle(MainTitle(m_file) + "*")) << "OK is a change: " << Title();
    }

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+f"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    ASSERT_TRUE(WaitForSaved([](const QJsonObject& d) { return d["frames"].toArray().size() == 2; }))
        << "no save with the new frame";
    EXPECT_EQ(FirstTitle(SavedDocument()), c.accepted ? kNewTitle : kOldTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Opened, FrameSheetTest,
    ::testing::Values(FrameCase{"RightAfterStart", {}, "Return", true},
                      // The click on empty space drops the link clicked first.
                      FrameCase{"AfterClickingALinkThenEmptySpace", {{kLinkRect.left + 10, kLinkRect.top + 10}, {40, 40}},
                                "Return", true},
                      FrameCase{"AndCancelledWithEscape", {}, "Escape", false}),
    [](const ::testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// ---- The link sheet's command page

// A link of the saved frame as these tests compare them.
struct SavedLink {
    int left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t command = 0;
    std::int64_t frame = 0;
    bool operator==(const SavedLink&) const = default;
};

void PrintTo(const SavedLink& l, std::ostream* os)
{
    *os << "{" << l.left << ',' << l.top << " to " << l.right << ',' << l.bottom << " command " << l.command
        << " frame " << l.frame << "}";
}

// The links of the document's first frame, in the file's order.
std::vector<SavedLink> LinksOf(const QJsonObject& document)
{
    std::vector<SavedLink> links;
    const QJsonArray frames = document["frames"].toArray();
    if (frames.isEmpty())
        return links;
    for (const QJsonValue& v : frames.first()["objects"].toArray())
        if (v["type"].toInteger() == kLinkObject)
            links.push_back({v["left"].toInt(), v["top"].toInt(), v["right"].toInt(), v["bottom"].toInt(),
                             v["command"].toInteger(), v["frame"].toInteger()});
    return links;
}

struct LinkCase {
    const char* name;
    // A new link drawn with the Link tool, or the project's link clicked
    // and Properties (Ctrl+P).
    bool draw;
    // Typed on the page after "Jump to Frame" was chosen.
    const char* frameKeys;
    // Of the project's frames.
    int frameIndex;
};

void PrintTo(const LinkCase& c, std::ostream* os)
{
    *os << c.name;
}

// Two frames, numbered unlike their places, so that a frame's place in the
// list cannot pass for its number.
class LinkSheetTest : public DesignerPropertiesTest, public ::testing::WithParamInterface<LinkCase> {
protected:
    static constexpr int kFrameNumbers[] = {2, 7};
    static constexpr RECT kDrawn = {20, 20, 120, 80};

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesignerPropertiesTest::SetUp());
        ASSERT_EQ(m_pFrame->m_nNumber, kFrameNumbers[0]);
        m_project.AddFrame("Frame 2", kFrameNumbers[1], "Second");
    }
};

// The page opens with the focus on the command list, Quit chosen; Down
// chooses Jump to Frame, which enables the frame list, the next control
// that takes the focus. It offers the project's frames, the first chosen.
TEST_P(LinkSheetTest, JumpToFrameChosenFromTheKeyboardKeepsTheChosenFramesNumber)
{
    const LinkCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    std::vector<SavedLink> expected = LinksOf(SavedDocument());
    ASSERT_EQ(expected.size(), 1u);
    ASSERT_EQ(expected.front().command, kQuit);
    if (c.draw) {
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+l"));
        ASSERT_NO_FATAL_FAILURE(Drag(m_editor.x + kDrawn.left, m_editor.y + kDrawn.top, m_editor.x + kDrawn.right,
                                     m_editor.y + kDrawn.bottom, 4));
        // New links go on top: first in the file.
        expected.insert(expected.begin(), {kDrawn.left, kDrawn.top, kDrawn.right, kDrawn.bottom});
    } else {
        ASSERT_NO_FATAL_FAILURE(ClickAt({kLinkRect.left + 10, kLinkRect.top + 10}));
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+p"));
    }
    const std::optional<CXWindows::Window> sheet = WaitForWindow(kLinkSheet);
    ASSERT_TRUE(sheet) << "no \"" << kLinkSheet << "\" within " << kTimeout.count() << " s";
    ASSERT_NO_FATAL_FAILURE(Press(*sheet, std::string("Down ") + c.frameKeys + " Return"));
    ASSERT_TRUE(WaitForNoWindow(kLinkSheet)) << "the sheet stays: it refused the page";
    expected.front().command = kJumpToFrame;
    expected.front().frame = kFrameNumbers[c.frameIndex];

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
    EXPECT_TRUE(WaitForSaved([&](const QJsonObject& d) { return LinksOf(d) == expected; }))
        << "expected: " << ::testing::PrintToString(expected)
        << "\nsaved:    " << ::testing::PrintToString(LinksOf(SavedDocument()));
}

INSTANTIATE_TEST_SUITE_P(
    Sheet, LinkSheetTest,
    ::testing::Values(LinkCase{"DrawnLinkToTheFirstFrameAsOffered", true, "", 0},
                      LinkCase{"DrawnLinkToTheSecondFrame", true, "Tab Down", 1},
                      LinkCase{"ProjectsLinkToTheSecondFrame", false, "Tab Down", 1}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

}  // namespace
