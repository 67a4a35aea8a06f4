/*
 * Checks that the panel's list and the frame's stacking order stay the same, whichever side
 * changes. Changes enter through the history, the frame's highlights, or mouse, key and row moves
 * on the list, and the tests then compare the rows with the frame, the undo state and the calls
 * m_access has counted. Moves of rows reach the frame only after Settle, so a test must call it
 * before looking at the result. A test without the fixture covers a panel that outlives its frame,
 * and the last one runs the reorder command without the panel.
 */
#include "tests/designer/ScriptedSelection.h"
#include "tests/designer/UndoFixtures.h"
#include "designer/panels/ObjectsPanel.h"
#include "designer/undo/ReorderCmd.h"
#include "designer/undo/StackOrderCmd.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace designer;

namespace {

// Three objects, the panel showing them: from the top a link, an image
// and a text that the image covers wholly.
class ObjectsPanelTest : public CUndoFixture {
protected:
    // Objects added later lie higher, so adding text, image and link in turn gives the rows link
    // 0, image 1 and text 2 that the tests count on.
    void SetUp() override
    {
        m_text = AddText("Hidden words\nsecond line", {10, 10});
        m_image = AddImage(m_cover, {0, 0});
        m_link = AddLink({100, 100, 180, 140});
        m_panel.Show(&m_frame, &m_history, &m_access);
        // The clicks are aimed at the rows' rectangles in the viewport, so the panel is really
        // shown and not just filled.
        m_panel.show();
    }

    // Reads the order from the panel, not the frame, so comparing it with TopToBottom() sets two
    // separate sources against each other.
    std::vector<CScreenObject*> Rows() const
    {
        std::vector<CScreenObject*> rows;
        for (int row = 0; row < m_panel.List()->count(); ++row) {
            rows.push_back(m_panel.ObjectAt(row));
            // The list itself shows the same.
            EXPECT_EQ(m_panel.List()->item(row)->text(), CObjectsPanel::Describe(*rows.back())) << row;
        }
        return rows;
    }
    std::vector<CScreenObject*> SelectedRows() const
    {
        std::vector<CScreenObject*> rows;
        for (int row = 0; row < m_panel.List()->count(); ++row)
            if (m_panel.List()->item(row)->isSelected())
                rows.push_back(m_panel.ObjectAt(row));
        return rows;
    }
    // Reads the highlights of the frame's objects, where SelectedRows() reads the list. The result
    // runs from the top down whatever the order of the clicks: image first and then link still
    // gives link, image.
    std::vector<CScreenObject*> Selected()
    {
        std::vector<CScreenObject*> out;
        for (CScreenObject* o : m_frame.Objects())
            if (o->IsHighlighted())
                out.push_back(o);
        return out;
    }
    void ClickRow(int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QListWidget* list = m_panel.List();
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list widget itself.
        const QRect r = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, r.center());
    }
    // A drag of rows ends in moves of the list's rows, taken once the event
    // loop runs.
    void MoveRow(int from, int to)
    {
        // The target is counted before the row is taken out, as Qt's moveRows does: from 0 to 2
        // puts the top row second. A target equal to from or from + 1 moves nothing, and the model
        // refuses it.
        ASSERT_TRUE(m_panel.List()->model()->moveRows(QModelIndex(), from, 1, QModelIndex(), to));
    }
    // Delivers what is already posted, without waiting. Until then the list has its new order and
    // the frame still the old one.
    static void Settle() { QCoreApplication::sendPostedEvents(); }

    std::string m_cover = WriteBitmap(m_dir, "cover.bmp", 300, 100, 249);
    CTextObject* m_text = nullptr;
    CImageObject* m_image = nullptr;
    CLinkObject* m_link = nullptr;
    // Declared before the panel, so it is destroyed after it and the pointer handed to Show()
    // stays good for the panel's whole life.
    CScriptedSelection m_access{m_frame, m_history};
    CObjectsPanel m_panel;
};

TEST_F(ObjectsPanelTest, ShowsTheObjectsTopToBottomWithWhatTellsThemApart)
{
    EXPECT_EQ(Rows(), TopToBottom());
    QListWidget* list = m_panel.List();
    ASSERT_EQ(list->count(), 3);
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Quit"))) << list->item(0)->text().toStdString();
    EXPECT_EQ(list->item(1)->text(), QString::fromStdString(m_cover));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Hidden words"));
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(list->item(row)->icon().isNull()) << row;
    // Each kind its own picture.
    EXPECT_NE(list->item(0)->icon().cacheKey(), list->item(2)->icon().cacheKey());
}

TEST_F(ObjectsPanelTest, FollowsEveryStepOfTheHistoryAndItsUndoAndRedo)
{
    ASSERT_TRUE(m_access.Run(std::make_unique<CStackOrderCmd>(m_frame, *m_text, CStackOrderCmd::To::Front)));
    EXPECT_EQ(Rows(), (std::vector<CScreenObject*>{m_text, m_link, m_image}));
    m_history.Undo();
    EXPECT_EQ(Rows(), (std::vector<CScreenObject*>{m_link, m_image, m_text}));
    m_history.Redo();
    EXPECT_EQ(Rows(), (std::vector<CScreenObject*>{m_text, m_link, m_image}));

    // A step made elsewhere (the editor) is followed as well.
    auto deletion = std::make_unique<CDeleteObjectCmd>(m_frame, *m_image);
    // Executed here and pushed straight onto the history, past m_access, so the panel has to learn
    // of it from the history.
    ASSERT_TRUE(deletion->Execute());
    m_history.Push(std::move(deletion));
    EXPECT_EQ(Rows(), (std::vector<CScreenObject*>{m_text, m_link}));
    m_history.Undo();
    EXPECT_EQ(Rows(), TopToBottom());
    // The comparison above would also hold if both sides lacked the image; the count shows that it
    // came back.
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(ObjectsPanelTest, SelectionFollowsBothWays)
{
    // Frame to panel.
    m_link->SetHighlighted(true);
    m_text->SetHighlighted(true);
    // SetHighlighted() alone leaves the rows as they were; this call carries the highlights over.
    // It must not report them back as a selection, or frame and panel would keep answering each
    // other.
    m_panel.FollowSelection();
    EXPECT_EQ(SelectedRows(), (std::vector<CScreenObject*>{m_link, m_text}));
    EXPECT_EQ(m_access.selects, 0) << "following the frame is no selection of the user's";

    // Panel to frame: a click selects only that row, Ctrl and Shift extend.
    ClickRow(1);
    EXPECT_EQ(Selected(), (std::vector<CScreenObject*>{m_image}));
    EXPECT_EQ(m_access.current, m_image);
    ClickRow(0, Qt::ControlModifier);
    EXPECT_EQ(Selected(), (std::vector<CScreenObject*>{m_link, m_image}));
    EXPECT_EQ(m_access.current, m_link);
    // Shift selects from the row last clicked, 0, through 2, so the image between them is taken in
    // as well.
    ClickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(Selected(), TopToBottom());
    EXPECT_EQ(m_access.current, m_text);
}

TEST_F(ObjectsPanelTest, AnObjectHiddenUnderAnotherIsSelectedAndOpenedFromItsRow)
{
    const RECT& text = *m_text->GetRect();
    const RECT& image = *m_image->GetRect();
    ASSERT_TRUE(text.left >= image.left && text.top >= image.top && text.right <= image.right &&
                text.bottom <= image.bottom)
        << "the fixture's text lies wholly under the image";
    ClickRow(2);
    EXPECT_EQ(Selected(), (std::vector<CScreenObject*>{m_text}));
    EXPECT_EQ(m_access.current, m_text);

    QListWidget* list = m_panel.List();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(m_access.opened, (std::vector<CScreenObject*>{m_text}));
}

TEST_F(ObjectsPanelTest, DraggedRowsRestackTheFrameAsOneStep)
{
    const std::vector<CScreenObject*> before = TopToBottom();
    // Two rows dragged at once arrive as two moves: one step all the same.
    MoveRow(2, 0);
    // From link, image, text the first move gives text, link, image, and this one text, image,
    // link. Both come before Settle(), so they are taken together as one run.
    MoveRow(2, 1);
    Settle();
    const std::vector<CScreenObject*> after = {m_text, m_image, m_link};
    EXPECT_EQ(TopToBottom(), after);
    EXPECT_EQ(Rows(), after);
    EXPECT_EQ(m_access.runs, 1);
    EXPECT_EQ(m_nChanges, 1);
    m_history.Undo();
    EXPECT_EQ(TopToBottom(), before);
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(m_nChanges, 0);
    // Nothing is left after a single undo, which shows that the two moves were recorded as one
    // step.
    EXPECT_FALSE(m_history.CanUndo());
    m_history.Redo();
    EXPECT_EQ(TopToBottom(), after);
}

TEST_F(ObjectsPanelTest, ARowDroppedWhereItWasRecordsNothing)
{
    MoveRow(0, 2);
    // The first move gives image, link, text and this one brings link back to the top. Only the
    // order at Settle() counts, not the moves that led to it.
    MoveRow(1, 0);
    Settle();
    EXPECT_EQ(Rows(), TopToBottom());
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_EQ(m_nChanges, 0);
}

TEST_F(ObjectsPanelTest, DeleteDeletesTheSelectionAsOneStep)
{
    ClickRow(0);
    ClickRow(2, Qt::ControlModifier);
    QTest::keyClick(m_panel.List(), Qt::Key_Delete);
    EXPECT_EQ(TopToBottom(), (std::vector<CScreenObject*>{m_image}));
    EXPECT_EQ(Rows(), TopToBottom());
    // One undo brings back both the link and the text.
    m_history.Undo();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_FALSE(m_history.CanUndo());
}

TEST(ObjectsPanelLifetime, LetsGoOfAFrameWhoseHistoryGoes)
{
    CObjectsPanel panel;
    {
        CResourceCatalog catalog;
        CLoadingResolver resolver{catalog};
        CConsoleFrame frame{resolver};
        frame.AddObject(std::make_unique<CLinkObject>(build::LinkProps({0, 0, 10, 10})));
        // The locals go in reverse order: access, then history, then frame. The panel outlives
        // them all and must drop its frame when the history goes, while the frame still exists.
        CUndoStack history{[](int) {}};
        CScriptedSelection access{frame, history};
        panel.Show(&frame, &history, &access);
        EXPECT_EQ(panel.List()->count(), 1);
    }
    EXPECT_EQ(panel.Frame(), nullptr);
    EXPECT_EQ(panel.List()->count(), 0);
}

// The order command itself: refused where the order would not change or
// is no order of exactly the frame's objects.
TEST_F(ObjectsPanelTest, ReorderRefusesAnOrderOfOtherObjects)
{
    const std::vector<CScreenObject*> before = TopToBottom();
    CLinkObject stranger(build::LinkProps({0, 0, 5, 5}));
    // Three of the wrong orders have the right length of three, so comparing counts would not be
    // enough to refuse them.
    const std::vector<std::vector<const CScreenObject*>> refused = {
        {m_link, m_image, m_text},              // as it stands
        {m_text, m_image},                      // one left out
        {m_text, m_text, m_image},              // one twice
        {m_text, m_image, &stranger},           // one from elsewhere
        {m_link, m_image, &stranger},           // the bottom one's place taken
        {m_text, m_image, m_link, &stranger},   // one too many
    };
    for (const auto& order : refused) {
        CReorderCmd command(m_frame, order);
        EXPECT_FALSE(command.Execute()) << order.size();
        EXPECT_EQ(TopToBottom(), before);
    }
}

}  // namespace
