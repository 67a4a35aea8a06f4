// The text dialog: what it starts with, the colours and the font it
// changes (and what it leaves on cancel), the limit on the words, and the
// checks of the position.

#include "model/ObjectCodes.h"
#include "platform/gui/QtFontFactory.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/designer/ScriptedPropertyEditors.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/properties/FontSample.h"
#include "designer/properties/TextPropDlg.h"
#include "designer/shell/DesignerApp.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace designer;

namespace {

// The copy does not check lengths, so the face name must fit its field together with the closing
// zero. A negative height gives the height of the characters in pixels, as LOGFONT does on
// Windows.
LOGFONT Font(const char* face, int height)
{
    LOGFONT f;
    std::strcpy(f.lfFaceName, face);
    f.lfHeight = height;
    f.lfWeight = 400;
    return f;
}

// The tests open the dialog on prepared properties, work its controls by their numbers and read
// Result() after OK. The font and colour choosers are scripted, so an answer is queued first and
// the button that opens the chooser is pressed after it.
class TextPropDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        m_editors = editors.get();
        m_app.SetPropertyEditors(std::move(editors));
    }

    // A text of 80 x 20 at 12, 34 in a 16-pixel Arial.
    ObjectProps Text(const std::string& words = "first\r\nsecond")
    {
        ObjectProps p;
        p.type = kTextObject;
        p.rect = {12, 34, 92, 54};
        p.text = words;
        // Points to the fixture's own font, which outlives the dialogs the tests open on it.
        p.font = &m_font;
        p.textColor = RGB(0, 0, 255);
        p.hiliteColor = RGB(255, 0, 0);
        return p;
    }

    // Shown without running an event loop of its own, so the test gets control back at once and
    // can press the buttons itself.
    std::unique_ptr<CTextPropDlg> Open(const ObjectProps& initial)
    {
        auto dialog = std::make_unique<CTextPropDlg>(m_app, initial, nullptr);
        dialog->show();
        return dialog;
    }

    // The controls have their number as object name. A number that is missing, or that belongs to
    // a control of another type, gives null.
    template <class T>
    static T* Control(CTextPropDlg& d, int id)
    {
        return d.findChild<T*>(QString::number(id));
    }
    static void Press(CTextPropDlg& d, int id) { Control<QPushButton>(d, id)->click(); }
    // True only when the dialog was accepted and has closed. After a refused entry it is still
    // open and this returns false. The button is found by the name "IDOK", not by a number.
    static bool PressOk(CTextPropDlg& d)
    {
        d.findChild<QPushButton*>("IDOK")->click();
        return d.result() == QDialog::Accepted && !d.isVisible();
    }
    // The next colour chooser answers color.
    void AnswerColor(COLORREF color)
    {
        // The colour is captured by value because the answer is used later, after this function
        // has returned. It goes into textColor for the highlight colour as well.
        m_editors->AnswerOk([color](const ObjectProps& p) {
            ObjectProps answer = p;
            answer.textColor = color;
            return std::optional<ObjectProps>(answer);
        });
    }

    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
    CScriptedPropertyEditors* m_editors = nullptr;
    CFont m_font{Font("Arial", -16)};
};

TEST_F(TextPropDlgTest, StartsWithTheObjectsWordsFontColoursAndPosition)
{
    const auto d = Open(Text());
    auto* words = Control<QPlainTextEdit>(*d, CTextPropDlg::kText);
    // The stored words separate lines with CR LF, while the editor holds a single line feed. The
    // way back is checked in the next test.
    EXPECT_EQ(words->toPlainText(), "first\nsecond");
    EXPECT_EQ(d->focusWidget(), words);
    EXPECT_EQ(Control<QLineEdit>(*d, CTextPropDlg::kLeft)->text(), "12");
    EXPECT_EQ(Control<QLineEdit>(*d, CTextPropDlg::kTop)->text(), "34");
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kTextSwatch)->Color(), RGB(0, 0, 255));
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kHiliteSwatch)->Color(), RGB(255, 0, 0));
    auto* sample = Control<CFontSample>(*d, CTextPropDlg::kSample);
    // The expected font goes through the same factory as the sample's, so the test does not depend
    // on which fonts are installed.
    EXPECT_EQ(sample->SampleFont(), CQtFontFactory::FontFor(m_font.GetLogFont()));
    EXPECT_EQ(sample->TextColor(), RGB(0, 0, 255));
}

TEST_F(TextPropDlgTest, OkHandsBackTheWordsWithCrLfTheColoursTheFontAndTheMovedRectangle)
{
    const auto d = Open(Text());
    Control<QPlainTextEdit>(*d, CTextPropDlg::kText)->setPlainText("one\ntwo\nthree");
    Control<QLineEdit>(*d, CTextPropDlg::kLeft)->setText("100");
    Control<QLineEdit>(*d, CTextPropDlg::kTop)->setText("0");
    ASSERT_TRUE(PressOk(*d));
    const TextDialogResult r = d->Result();
    EXPECT_EQ(r.props.text, "one\r\ntwo\r\nthree");
    // Left and top move the rectangle and do not resize it: 80 x 20 placed at 100, 0 ends at 180,
    // 20.
    EXPECT_EQ(r.props.rect, (RECT{100, 0, 180, 20}));
    EXPECT_EQ(r.props.textColor, RGB(0, 0, 255));
    EXPECT_EQ(r.props.hiliteColor, RGB(255, 0, 0));
    EXPECT_EQ(r.props.type, kTextObject);
    // The pointer does not come back with the properties. A caller has to take the font from the
    // description in r.font, even when it was not changed.
    EXPECT_EQ(r.props.font, nullptr);
    EXPECT_EQ(r.font, m_font.GetLogFont());
}

TEST_F(TextPropDlgTest, TheTextColourChangesItsSwatchAndTheSampleTheHiliteOnlyItsSwatch)
{
    const auto d = Open(Text());
    auto* sample = Control<CFontSample>(*d, CTextPropDlg::kSample);
    AnswerColor(RGB(0, 255, 0));
    Press(*d, CTextPropDlg::kTextColor);
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kTextSwatch)->Color(), RGB(0, 255, 0));
    EXPECT_EQ(sample->TextColor(), RGB(0, 255, 0));

    AnswerColor(RGB(255, 255, 0));
    Press(*d, CTextPropDlg::kHiliteColor);
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kHiliteSwatch)->Color(), RGB(255, 255, 0));
    EXPECT_EQ(sample->TextColor(), RGB(0, 255, 0));
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kTextSwatch)->Color(), RGB(0, 255, 0));

    // Each chooser starts at the colour it changes; a cancelled one changes nothing.
    m_editors->AnswerCancel();
    Press(*d, CTextPropDlg::kTextColor);
    // The three are text, highlight and text again. The last one starts at the green chosen first
    // and not at the object's blue, so a chooser is given the dialog's present colour.
    ASSERT_EQ(m_editors->AskedDialogs().size(), 3u);
    EXPECT_EQ(m_editors->AskedDialogs()[0].initial.textColor, RGB(0, 0, 255));
    EXPECT_EQ(m_editors->AskedDialogs()[1].initial.textColor, RGB(255, 0, 0));
    EXPECT_EQ(m_editors->AskedDialogs()[2].initial.textColor, RGB(0, 255, 0));
    EXPECT_EQ(Control<CColorSwatch>(*d, CTextPropDlg::kTextSwatch)->Color(), RGB(0, 255, 0));

    ASSERT_TRUE(PressOk(*d));
    EXPECT_EQ(d->Result().props.textColor, RGB(0, 255, 0));
    EXPECT_EQ(d->Result().props.hiliteColor, RGB(255, 255, 0));
}

TEST_F(TextPropDlgTest, ChangeFontStartsAtTheCurrentFontAndCancellingKeepsIt)
{
    const auto d = Open(Text());
    auto* sample = Control<CFontSample>(*d, CTextPropDlg::kSample);
    const LOGFONT chosen = Font("Courier New", -24);
    m_dialogs.AnswerFont(chosen);
    Press(*d, CTextPropDlg::kChangeFont);
    EXPECT_EQ(sample->SampleFont(), CQtFontFactory::FontFor(chosen));

    m_dialogs.Cancel(CScriptedFileDialogs::Kind::ChooseFont);
    Press(*d, CTextPropDlg::kChangeFont);
    EXPECT_EQ(sample->SampleFont(), CQtFontFactory::FontFor(chosen));
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 2u);
    EXPECT_EQ(m_dialogs.ShownDialogs()[0].initialFont, m_font.GetLogFont());
    // Starts at the font chosen a moment ago and not at the object's, although nothing has been
    // accepted with OK yet.
    EXPECT_EQ(m_dialogs.ShownDialogs()[1].initialFont, chosen);

    ASSERT_TRUE(PressOk(*d));
    EXPECT_EQ(d->Result().font, chosen);
}

TEST_F(TextPropDlgTest, TheWordsTakeAtMost2047StoredBytesALineBreakCountingTwo)
{
    // Leaves room for one byte. The line break needs two and is refused, the A fills the text to
    // 2047, and the B is refused.
    const auto d = Open(Text(std::string(2046, 'w')));
    auto* words = Control<QPlainTextEdit>(*d, CTextPropDlg::kText);
    // The letters have to go to the end, because the result is compared with the w's followed by
    // the last letter.
    words->moveCursor(QTextCursor::End);
    QTest::keyClick(words, Qt::Key_Return);  // CR LF: 2048 bytes
    EXPECT_EQ(words->toPlainText().size(), 2046);
    QTest::keyClick(words, Qt::Key_A);
    EXPECT_EQ(words->toPlainText().size(), 2047);
    QTest::keyClick(words, Qt::Key_B);
    EXPECT_EQ(words->toPlainText().size(), 2047);
    // A character of two bytes does not fit where one byte is left.
    QTest::keyClick(words, Qt::Key_Backspace);
    // Built by hand, since the event has to carry the accented letter as its text. After the
    // Backspace the words hold 2046 bytes, and two more would make 2048.
    QKeyEvent accented(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8("é"));
    QApplication::sendEvent(words, &accented);
    EXPECT_EQ(words->toPlainText().size(), 2046);
    // A letter of one byte still fits, so the refusals before it have not locked the field.
    QTest::keyClick(words, Qt::Key_C);
    ASSERT_TRUE(PressOk(*d));
    EXPECT_EQ(d->Result().props.text, std::string(2046, 'w') + "c");
}

TEST_F(TextPropDlgTest, AnEmptyTextIsAccepted)
{
    const auto d = Open(Text());
    Control<QPlainTextEdit>(*d, CTextPropDlg::kText)->clear();
    ASSERT_TRUE(PressOk(*d));
    EXPECT_EQ(d->Result().props.text, "");
}

TEST_F(TextPropDlgTest, LeftAndTopReachTo2400)
{
    // The number of the field that should be refused, or 0 when OK should go through.
    struct Case {
        const char* left;
        const char* top;
        int refused;
    };
    // The limit itself is allowed and one more is not. Left and top are tried one at a time, so it
    // is clear which of them was refused.
    for (const Case& c : {Case{"2400", "2400", 0}, Case{"2401", "5", CTextPropDlg::kLeft},
                          Case{"5", "2401", CTextPropDlg::kTop}, Case{"5", "", CTextPropDlg::kTop}}) {
        SCOPED_TRACE(std::string(c.left) + "," + c.top);
        const auto d = Open(Text());
        Control<QLineEdit>(*d, CTextPropDlg::kLeft)->setText(c.left);
        Control<QLineEdit>(*d, CTextPropDlg::kTop)->setText(c.top);
        // The boxes add up over the cases, so the new one is counted from here.
        const std::size_t before = m_boxes.ShownBoxes().size();
        if (c.refused == 0) {
            EXPECT_TRUE(PressOk(*d));
            EXPECT_EQ(d->Result().props.rect.left, 2400);
            continue;
        }
        // Queued before OK is pressed, because the box opens and is answered during the click.
        m_boxes.Answer(MessageAnswer::Ok);
        EXPECT_FALSE(PressOk(*d));
        ASSERT_EQ(m_boxes.ShownBoxes().size(), before + 1);
        // An empty field is told apart from a number out of range by its own message. The
        // condition looks at top because that is the one field left empty in these cases.
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, *c.top ? "Please enter an integer between 0 and 2400."
                                                            : "Please enter an integer.");
        auto* field = Control<QLineEdit>(*d, c.refused);
        // The refused field gets the focus with its whole text selected, so that typing replaces
        // it. For the empty field both sides are empty.
        EXPECT_EQ(d->focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
    }
}

}  // namespace
