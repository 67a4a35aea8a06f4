// The Objects and Properties windows on a real X server: a row of the
// Objects window dragged to another place restacks the frame, and the
// Properties window's Left field moves the selected link, each read back
// from the saved project file.

#include "tests/e2e/DesignerSession.h"
#include "model/ObjectCodes.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/support/WaitFor.h"

#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// A selected row of a list, as Qt's style draws it here.
constexpr std::uint32_t kSelectedRow = 0x308CC6;

// What of the saved objects these tests look at: kind and left edge, top
// to bottom.
std::vector<std::pair<std::int64_t, int>> SavedOrder(const QJsonObject& document)
{
    std::vector<std::pair<std::int64_t, int>> objects;
    const QJsonArray frames = document["frames"].toArray();
    if (frames.isEmpty())
        return objects;
    for (const QJsonValue& v : frames[0]["objects"].toArray())
        objects.emplace_back(v["type"].toInteger(), v["left"].toInt());
    return objects;
}

// The project's frame holds, top to bottom, a text, an image and a link,
// none over another and clear of the frame's top row and left column.
class DesignerPanelsTest : public DesignerSession {
protected:
    static constexpr POINT kTextAt = {30, 150};
    static constexpr POINT kImageAt = {100, 60};
    static constexpr RECT kLinkRect = {200, 100, 260, 140};

    // The rows of the screen left of the editor where a selected row is
    // drawn: one band (top, height) per selected row, top to bottom.
    struct Band {
        int top = 0;
        int height = 0;
        int left = 0;
        int width = 0;
        bool operator==(const Band&) const = default;
    };

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(DesignerSession::SetUp());
        m_project.AddText(*m_pFrame, kTextAt, "Words");
        m_project.AddImage(*m_pFrame, kImageAt, m_project.Bitmap("red.bmp", 40, 30, 249));
        m_project.AddLink(*m_pFrame, kLinkRect, kQuit);
    }

    void StartEditing()
    {
        ASSERT_NO_FATAL_FAILURE(StartOnProject());
        m_original = SavedOrder(SavedDocument());
        ASSERT_EQ(m_original.size(), 3u);
        const std::optional<CXWindows::Rect> editor = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
        ASSERT_TRUE(editor) << "the project's frame in its editor";
        m_editor = *editor;
    }

    std::vector<Band> SelectedBands() const
    {
        const CScreenShot shot(m_xvfb.DisplayName());
        std::vector<Band> bands;
        for (int y = 0; y < shot.Height(); ++y) {
            // A row's highlight is wide; the frames' and objects' icons are narrow.
            std::optional<Band> found;
            for (int x = 0; x < m_editor.x && !found; ++x)
                if (shot.Pixel(x, y) == kSelectedRow) {
                    const int run = 1 + shot.Run(x, y, 1, 0, kSelectedRow);
                    if (run >= 100)
                        found = Band{y, 1, x, run};
                    x += run;
                }
            if (!found)
                continue;
            if (!bands.empty() && bands.back().top + bands.back().height == y)
                ++bands.back().height;
            else
                bands.push_back(*found);
        }
        return bands;
    }

    // Clicks point of the frame and waits for its row in the Objects
    // window to be drawn selected: a band a row high, new since the click,
    // the lowest (the frames tree above shows the active frame's row
    // selected, its words breaking the band).
    std::optional<Band> SelectInEditor(POINT point)
    {
        const auto rows = [this] {
            std::vector<Band> rows;
            for (const Band& b : SelectedBands())
                if (b.height >= 10)
                    rows.push_back(b);
            return rows;
        };
        const std::vector<Band> before = rows();
        Click(m_editor.x + point.x, m_editor.y + point.y);
        std::optional<Band> row;
        WaitFor(
            [&] {
                const std::vector<Band> now = rows();
                if (!now.empty() && std::find(before.begin(), before.end(), now.back()) == before.end())
                    row = now.back();
                return row.has_value();
            },
            kTimeout);
        return row;
    }

    void SaveAndExpect(const std::vector<std::pair<std::int64_t, int>>& expected, const std::string& what)
    {
        ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+s"));
        EXPECT_TRUE(WaitForSaved([&](const QJsonObject& d) { return SavedOrder(d) == expected; }))
            << what << "\nexpected: " << ::testing::PrintToString(expected)
            << "\nsaved:    " << ::testing::PrintToString(SavedOrder(SavedDocument()));
    }

    CXWindows::Rect m_editor;
    std::vector<std::pair<std::int64_t, int>> m_original;
};

TEST_F(DesignerPanelsTest, ARowDraggedInTheObjectsWindowRestacksTheFrameAsOneStep)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    ASSERT_EQ(m_original.front().first, kTextObject);
    const std::optional<Band> row = SelectInEditor({kTextAt.x + 5, kTextAt.y + 5});
    ASSERT_TRUE(row) << "the text's row shows selected in the Objects window";

    // The topmost row, dropped on the lower part of the last: the text
    // goes to the bottom.
    const int x = row->left + row->width / 2;
    const int y = row->top + row->height / 2;
    const int dropY = y + row->height * 2 + row->height / 4;
    // Under way, the drag shows at the pointer: the picture around the
    // drop point is no longer the list's.
    const auto around = [&](const CScreenShot& shot) {
        std::vector<std::uint32_t> pixels;
        for (int dy = -row->height; dy <= row->height; ++dy)
            for (int dx = -20; dx <= 20; ++dx)
                pixels.push_back(shot.Pixel(x + dx, dropY + dy));
        return pixels;
    };
    const std::vector<std::uint32_t> still = around(CScreenShot(m_xvfb.DisplayName()));
    EXPECT_TRUE(DragAndDrop(x, y, x, dropY, 12, [&] { return around(CScreenShot(m_xvfb.DisplayName())) != still; }))
        << "the drag was taken up";
    std::vector<std::pair<std::int64_t, int>> expected = {m_original[1], m_original[2], m_original[0]};
    ASSERT_NO_FATAL_FAILURE(SaveAndExpect(expected, "the text at the bottom"));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+z"));
    SaveAndExpect(m_original, "undone in one step: the order as it was");
}

TEST_F(DesignerPanelsTest, ThePropertiesWindowsLeftFieldMovesTheSelectedLink)
{
    ASSERT_NO_FATAL_FAILURE(StartEditing());
    const std::optional<Band> row = SelectInEditor({kLinkRect.left + 10, kLinkRect.top + 10});
    ASSERT_TRUE(row) << "the link's row shows selected in the Objects window";
    // From the link's row the keyboard goes on to the Properties window's
    // first field, Left.
    Click(row->left + row->width / 2, row->top + row->height / 2);
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Tab ctrl+a"));
    ASSERT_NO_FATAL_FAILURE(Type(m_main, "150"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "Return"));
    std::vector<std::pair<std::int64_t, int>> expected = m_original;
    expected[2].second = 150;
    ASSERT_NO_FATAL_FAILURE(SaveAndExpect(expected, "the link moved to 150"));
    const QJsonArray objects = SavedDocument()["frames"].toArray()[0].toObject()["objects"].toArray();
    EXPECT_EQ(objects[2]["right"].toInt(), 210) << "moved, not resized";
}

}  // namespace
