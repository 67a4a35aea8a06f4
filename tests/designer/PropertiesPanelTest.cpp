/*
 * Drives the properties panel through its own fields and checks three things after an edit: the
 * object on the frame, the count of recorded changes and the text the field shows. The fixture
 * builds a small frame, and a test marks objects as highlighted, has the panel read that
 * selection, and then types or clicks. An accepted edit goes through the scripted selection access
 * into the undo history, so Undo must restore both object and field. A refused edit must leave
 * object, history and count as they were.
 */
#include "tests/designer/ScriptedSelection.h"
#include "tests/designer/UndoFixtures.h"
#include "platform/core/ScreenMetrics.h"
#include "designer/panels/PropertiesPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace designer;

namespace {

// A frame of 200 x 100 with two links, a text and an image; the panel
// shows it with its editor scripted.
class PropertiesPanelTest : public CUndoFixture {
protected:
    void SetUp() override
    {
        m_image = AddImage(m_red, {150, 50});
        m_text = AddText("Words", {20, 60});
        // The wide link is 40 x 20 and the next one 20 x 20, so at first the two share a height
        // but differ in left, top and width. The tests below rely on these numbers.
        m_wide = AddLink({10, 10, 50, 30});
        m_link = AddLink({100, 20, 120, 40});
        m_panel.Show(&m_frame, &m_history, &m_access);
        m_access.fitter = &m_fitter;
    }

    // Makes exactly these objects the selection. The highlight flags are the selection, and the
    // old ones are cleared first so that nothing carries over from an earlier call. The panel is
    // told last, because it reads the flags at that moment; an empty list selects nothing.
    void SelectOnly(std::initializer_list<CScreenObject*> objects)
    {
        for (CScreenObject* o : m_frame.Objects())
            o->SetHighlighted(false);
        for (CScreenObject* o : objects)
            o->SetHighlighted(true);
        m_panel.FollowSelection();
    }
    // Typed into the field and Return pressed.
    static void Enter(QLineEdit* field, const QString& text)
    {
        // setText alone does not count as finished editing in Qt. The Return key is what makes the
        // line edit signal that its text is to be applied.
        field->setText(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    static std::string Shown(const QLineEdit* field) { return field->text().toStdString(); }

    CImageObject* m_image = nullptr;
    CTextObject* m_text = nullptr;
    CLinkObject* m_wide = nullptr;
    CLinkObject* m_link = nullptr;
    // The rectangle is the window that objects must stay inside, 200 wide and 100 high; the
    // refusals below are worked out from it.
    CScriptedSelection m_access{m_frame, m_history, {0, 0, 200, 100}};
    // SetUp hands the panel the address of m_access, so the panel is declared after it and is
    // destroyed before it.
    CPropertiesPanel m_panel;
};

// The size fields show differences of the rectangle's edges: the link from 100 to 120 has width
// 20. A value the selected objects do not share is shown as an empty field, which stays enabled as
// long as it can be set for them.
TEST_F(PropertiesPanelTest, ShowsTheSelectionAndWhatSeveralShare)
{
    SelectOnly({m_link});
    EXPECT_EQ(Shown(m_panel.LeftField()), "100");
    EXPECT_EQ(Shown(m_panel.TopField()), "20");
    EXPECT_EQ(Shown(m_panel.WidthField()), "20");
    EXPECT_EQ(Shown(m_panel.HeightField()), "20");
    EXPECT_TRUE(m_panel.WidthField()->isEnabled());

    // Two links share their top and height, not their left or width.
    m_wide->SetRect({10, 20, 50, 40});
    // SetRect changed the link behind the panel's back, so selecting again is also what refreshes
    // the fields. Tops are now both 20 and heights both 20, while lefts are 100 and 10 and widths
    // 20 and 40.
    SelectOnly({m_link, m_wide});
    EXPECT_EQ(Shown(m_panel.LeftField()), "");
    EXPECT_EQ(Shown(m_panel.TopField()), "20");
    EXPECT_EQ(Shown(m_panel.WidthField()), "");
    EXPECT_EQ(Shown(m_panel.HeightField()), "20");

    // A text among them: only links have a width and height to set.
    SelectOnly({m_link, m_text});
    EXPECT_FALSE(m_panel.WidthField()->isEnabled());
    EXPECT_FALSE(m_panel.HeightField()->isEnabled());
    EXPECT_TRUE(m_panel.LeftField()->isEnabled());

    SelectOnly({});
    EXPECT_FALSE(m_panel.LeftField()->isEnabled());
    EXPECT_EQ(Shown(m_panel.LeftField()), "");
}

TEST_F(PropertiesPanelTest, APlaceOrSizeAppliedIsOneStepThatTheFieldsFollowThroughUndo)
{
    SelectOnly({m_link});
    // A new left moves the link rather than stretching it: 100 to 120 becomes 60 to 80. A new
    // height moves the bottom edge alone, so 20 to 40 becomes 20 to 50.
    Enter(m_panel.LeftField(), "60");
    EXPECT_EQ(*m_link->GetRect(), (RECT{60, 20, 80, 40}));
    EXPECT_EQ(m_nChanges, 1);
    Enter(m_panel.HeightField(), "30");
    EXPECT_EQ(*m_link->GetRect(), (RECT{60, 20, 80, 50}));
    EXPECT_EQ(m_nChanges, 2);

    m_history.Undo();
    EXPECT_EQ(*m_link->GetRect(), (RECT{60, 20, 80, 40}));
    EXPECT_EQ(Shown(m_panel.HeightField()), "20") << "the fields follow the undo";
    m_history.Undo();
    EXPECT_EQ(*m_link->GetRect(), (RECT{100, 20, 120, 40}));
    EXPECT_EQ(Shown(m_panel.LeftField()), "100");
    // Two edits were made and two undos empty the history, so neither edit left an extra step
    // behind.
    EXPECT_FALSE(m_history.CanUndo());
    m_history.Redo();
    EXPECT_EQ(Shown(m_panel.LeftField()), "60");
}

// One value typed for three objects is a single run through the access. One undo must therefore
// give each object its own former top back, 20, 10 and 60, and not one common value.
TEST_F(PropertiesPanelTest, SeveralSelectedMoveTogetherAsOneStep)
{
    SelectOnly({m_link, m_wide, m_text});
    Enter(m_panel.TopField(), "5");
    EXPECT_EQ(m_link->GetRect()->top, 5);
    EXPECT_EQ(m_wide->GetRect()->top, 5);
    EXPECT_EQ(m_text->GetRect()->top, 5);
    EXPECT_EQ(m_access.runs, 1);
    m_history.Undo();
    EXPECT_EQ(m_link->GetRect()->top, 20);
    EXPECT_EQ(m_wide->GetRect()->top, 10);
    EXPECT_EQ(m_text->GetRect()->top, 60);
}

TEST_F(PropertiesPanelTest, TheFieldIsAppliedOnLeavingIt)
{
    // Focus moves between widgets only in an active window, so this test shows the panel for real
    // and stops if it does not become active.
    m_panel.show();
    m_panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_panel));
    SelectOnly({m_link});
    QLineEdit* left = m_panel.LeftField();
    left->setFocus();
    left->setText("70");
    // No Return is pressed here; the loss of focus alone applies the 70.
    m_panel.TopField()->setFocus();
    EXPECT_EQ(m_link->GetRect()->left, 70);
    EXPECT_EQ(m_nChanges, 1);
    // Leaving a field that did not change records nothing.
    left->setFocus();
    m_panel.TopField()->setFocus();
    EXPECT_EQ(m_nChanges, 1);
}

// As in the editor: no object leaves the window, no link is smaller than
// 5 pixels. A refused field goes back to what stands, and nothing is done.
struct Refusal {
    const char* name;
    std::vector<int> selected;  // 0: the link at 100, 20; 1: the wide link; 2: the text
    int field;                  // 0 left, 1 top, 2 width, 3 height
    const char* typed;
    // The text the field falls back to: the value that still stands, or nothing where the selected
    // objects differ.
    const char* shownAfter;
};

// The link is 20 x 20 at 100, 20 in a window of 200 x 100. Left 181 would end at 201, top 81 at
// 101, and width 101 at 201, each one pixel too far. With both links selected, left 170 suits the
// narrow one, which ends at 190, but the wide one would end at 210, so neither moves.
const Refusal kRefusals[] = {
    {"left of the window", {0}, 0, "-1", "100"},
    {"past its right edge", {0}, 0, "181", "100"},
    {"below its bottom", {0}, 1, "81", "20"},
    {"one of several would leave", {0, 1}, 0, "170", ""},
    {"a link too narrow", {0}, 2, "4", "20"},
    {"a link too low", {0}, 3, "0", "20"},
    {"a link past the window", {0}, 2, "101", "20"},
    {"no number", {0}, 0, "", "100"},
};

// The rows run on one fixture without a reset. That works because a refusal changes nothing, so
// each row finds the original rectangles, an empty history and a count of 0.
TEST_F(PropertiesPanelTest, RefusesWhatTheEditorRefuses)
{
    // The order must match the indices in Refusal::selected, as the order of fields below must
    // match Refusal::field.
    CScreenObject* const objects[] = {m_link, m_wide, m_text};
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        for (CScreenObject* o : m_frame.Objects())
            o->SetHighlighted(false);
        for (int i : r.selected)
            objects[i]->SetHighlighted(true);
        m_panel.FollowSelection();
        QLineEdit* fields[] = {m_panel.LeftField(), m_panel.TopField(), m_panel.WidthField(), m_panel.HeightField()};
        Enter(fields[r.field], QString::fromUtf8(r.typed));
        EXPECT_EQ(*m_link->GetRect(), (RECT{100, 20, 120, 40}));
        EXPECT_EQ(*m_wide->GetRect(), (RECT{10, 10, 50, 30}));
        EXPECT_EQ(Shown(fields[r.field]), r.shownAfter);
        EXPECT_FALSE(m_history.CanUndo());
        EXPECT_EQ(m_nChanges, 0);
    }
    // The edges of the window themselves are allowed.
    SelectOnly({m_link});
    // At left 180 the link ends exactly at 200, and width 5 is exactly the least allowed, so both
    // limits are inclusive.
    Enter(m_panel.LeftField(), "180");
    EXPECT_EQ(*m_link->GetRect(), (RECT{180, 20, 200, 40}));
    Enter(m_panel.WidthField(), "5");
    EXPECT_EQ(*m_link->GetRect(), (RECT{180, 20, 185, 40}));
}

TEST_F(PropertiesPanelTest, ATextsWordsAreOneStep)
{
    SelectOnly({m_text});
    // The panel itself is not shown in this test, so isVisible would be false for every field.
    // isVisibleTo tells whether the field would appear if the panel did.
    EXPECT_TRUE(m_panel.TextField()->isVisibleTo(&m_panel));
    EXPECT_FALSE(m_panel.CommandBox()->isVisibleTo(&m_panel));
    EXPECT_EQ(Shown(m_panel.TextField()), "Words");
    Enter(m_panel.TextField(), "Other words");
    EXPECT_EQ(m_text->GetText(), "Other words");
    EXPECT_EQ(m_nChanges, 1);
    m_history.Undo();
    EXPECT_EQ(m_text->GetText(), "Words");
    EXPECT_EQ(Shown(m_panel.TextField()), "Words");
}

// ColorField(0) is the text colour and ColorField(1) the hilite. The digits are read as red,
// green, blue, so #FF8000 becomes RGB(0xFF, 0x80, 0x00), and setting one colour must leave the
// other alone.
TEST_F(PropertiesPanelTest, ATextsColoursAreOneStepEachAndABadOneIsRefused)
{
    // The fixture's text is RGB(1, 1, 1) on hilite RGB(2, 2, 2).
    SelectOnly({m_text});
    EXPECT_EQ(Shown(m_panel.ColorField(0)), "#010101");
    EXPECT_EQ(Shown(m_panel.ColorField(1)), "#020202");
    Enter(m_panel.ColorField(0), "#FF8000");
    EXPECT_EQ(m_text->GetTextColor(), RGB(0xFF, 0x80, 0x00));
    EXPECT_EQ(m_text->GetHiliteColor(), RGB(2, 2, 2));
    EXPECT_EQ(m_nChanges, 1);
    Enter(m_panel.ColorField(1), "#00ff00");
    EXPECT_EQ(m_text->GetHiliteColor(), RGB(0, 0xFF, 0));
    EXPECT_EQ(m_nChanges, 2);
    // Five digits, nothing, and a colour name: only the # form with six digits is accepted here.
    // The field returns to the last colour applied, not to the one the test began with.
    for (const char* bad : {"#12345", "", "red"}) {
        SCOPED_TRACE(bad);
        Enter(m_panel.ColorField(0), QString::fromUtf8(bad));
        EXPECT_EQ(Shown(m_panel.ColorField(0)), "#FF8000");
        EXPECT_EQ(m_nChanges, 2);
    }
    m_history.Undo();
    m_history.Undo();
    EXPECT_EQ(m_text->GetTextColor(), RGB(1, 1, 1));
    EXPECT_EQ(Shown(m_panel.ColorField(0)), "#010101");
}

TEST_F(PropertiesPanelTest, ATextsFontFaceAndSizeAreOneStepEach)
{
    SelectOnly({m_text});
    // A copy, kept to compare the whole font after the undos and not just its face and height.
    const LOGFONT before = m_text->GetFont()->GetLogFont();
    EXPECT_EQ(Shown(m_panel.FaceField()), std::string(before.lfFaceName));
    EXPECT_FALSE(Shown(m_panel.SizeField()).empty());
    Enter(m_panel.FaceField(), "Courier New");
    EXPECT_STREQ(m_text->GetFont()->GetLogFont().lfFaceName, "Courier New");
    EXPECT_EQ(m_nChanges, 1);
    Enter(m_panel.SizeField(), "36");
    EXPECT_EQ(Shown(m_panel.SizeField()), "36");
    // Points become pixels at 72 points to the inch, and the negative sign means character height
    // in a LOGFONT. At 96 pixels per inch, 36 points give 36 * 96 / 72 = 48, stored as -48.
    EXPECT_EQ(m_text->GetFont()->GetLogFont().lfHeight, -int(std::lround(36 * CScreenMetrics::LogicalPixelsPerInchY() / 72.0)));
    EXPECT_EQ(m_nChanges, 2);
    // No face, a face too long for the font, no size, a size past the field's.
    Enter(m_panel.FaceField(), "");
    Enter(m_panel.FaceField(), QString(40, QLatin1Char('x')));
    Enter(m_panel.SizeField(), "0");
    Enter(m_panel.SizeField(), "501");
    EXPECT_EQ(m_nChanges, 2);
    EXPECT_EQ(Shown(m_panel.FaceField()), "Courier New");
    EXPECT_EQ(Shown(m_panel.SizeField()), "36");
    m_history.Undo();
    m_history.Undo();
    EXPECT_EQ(m_text->GetFont()->GetLogFont(), before);
}

TEST_F(PropertiesPanelTest, ALinksCommandAndTargetAreOneStepEach)
{
    SelectOnly({m_link, m_wide});
    EXPECT_TRUE(m_panel.CommandBox()->isVisibleTo(&m_panel));
    QComboBox* command = m_panel.CommandBox();
    // findData returns -1 when the command is not in the box, so the test stops before it would
    // select nothing.
    const int web = command->findData(int(kWebHyperlink));
    ASSERT_GE(web, 0);
    command->setCurrentIndex(web);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    emit command->activated(web);
    EXPECT_EQ(m_link->m_nCommand, kWebHyperlink);
    EXPECT_EQ(m_wide->m_nCommand, kWebHyperlink);
    EXPECT_EQ(m_nChanges, 1);
    Enter(m_panel.TargetField(), "http://example.org/");
    EXPECT_EQ(m_link->m_strURL, "http://example.org/");
    EXPECT_EQ(m_wide->m_strURL, "http://example.org/");
    EXPECT_EQ(m_nChanges, 2);

    // A jump's target is a frame number.
    const int jump = command->findData(int(kJumpToFrame));
    command->setCurrentIndex(jump);
    emit command->activated(jump);
    Enter(m_panel.TargetField(), "x");
    EXPECT_EQ(m_nChanges, 3) << "no number, no step";
    Enter(m_panel.TargetField(), "4");
    EXPECT_EQ(m_link->m_nFrame, 4);
    EXPECT_EQ(m_nChanges, 4);
    // Four steps were recorded: the web command, its address, the jump command and the frame
    // number. Undoing them must bring back both the first command and the empty address.
    for (int i = 0; i < 4; ++i)
        m_history.Undo();
    EXPECT_EQ(m_link->m_nCommand, kQuit);
    EXPECT_EQ(m_link->m_strURL, "");
}

TEST_F(PropertiesPanelTest, AnImagesTransparencyIsOneStep)
{
    SelectOnly({m_image});
    ASSERT_FALSE(m_image->IsTransparent());
    QCheckBox* box = m_panel.TransparentBox();
    EXPECT_TRUE(box->isVisibleTo(&m_panel));
    // The answers are queued before the click because the fit is asked while the click is handled.
    m_fitter.Answer({true, true});  // a new bitmap's fit is asked on each side
    box->click();
    EXPECT_TRUE(m_image->IsTransparent());
    EXPECT_EQ(m_nChanges, 1);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    m_history.Undo();
    EXPECT_FALSE(m_image->IsTransparent());
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
}

}  // namespace
