// The text attributes bar: the faces it lists and finds, the sizes it
// offers and what it makes of typed sizes, the colour buttons tied to the
// project's defaults, and bringing it up to date with the settings.

#include "platform/core/ScreenMetrics.h"
#include "tests/designer/ScriptedPropertyEditors.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "platform/gui/QtStoredText.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/TextAttrBar.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>

using namespace designer;

namespace {

// Keeps the order and any duplicates of the list, since the tests check both.
QStringList Items(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items << box->itemText(i);
    return items;
}

// Records what the bar sends: command ids through the dispatcher's observer, faces and sizes
// through the handlers that MakeBar() sets. The bar takes the defaults from the settings when it
// is made, so a test that needs other ones sets them before MakeBar() or calls
// RefreshTextAttributes() afterwards.
class TextAttrBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        // Taken before the app becomes the owner, so that the tests can go on scripting answers
        // and reading what was asked.
        m_editors = editors.get();
        m_app.SetPropertyEditors(std::move(editors));
        m_dispatcher.SetObserver([this](int id) { m_commands.push_back(id); });
    }

    std::unique_ptr<CTextAttrBar> MakeBar()
    {
        // The handlers write into the fixture's lists, so the bar must not outlive the fixture.
        auto bar = std::make_unique<CTextAttrBar>(m_app, m_dispatcher, QApplication::font());
        bar->SetFaceHandler([this](const std::string& face) { m_faces.push_back(face); });
        bar->SetSizeHandler([this](int size) { m_sizes.push_back(size); });
        return bar;
    }

    void SetDefaultFace(const std::string& face)
    {
        // The name is a field of 32 bytes. Clearing it and then copying at most 31 leaves a zero
        // at the end: a name of 40 bytes is cut to 31, and an empty one leaves the field all zero.
        std::memset(m_app.Settings().m_defaultFont.lfFaceName, 0, 32);
        std::memcpy(m_app.Settings().m_defaultFont.lfFaceName, face.data(), std::min<std::size_t>(face.size(), 31));
    }

    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    // Built from the three scripted parts, which are therefore declared above it and destroyed
    // after it.
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
    CCommandDispatcher m_dispatcher;
    CScriptedPropertyEditors* m_editors = nullptr;
    std::vector<int> m_commands;
    std::vector<std::string> m_faces;
    std::vector<int> m_sizes;
};

TEST_F(TextAttrBarTest, IsTheTextAttributesBarWithTheStyleCommandsActions)
{
    const auto bar = MakeBar();
    EXPECT_EQ(bar->objectName(), "181");
    EXPECT_EQ(bar->windowTitle(), "Text Attributes");
    // The bar has to carry the dispatcher's own actions and not others with the same text.
    for (int id : {cmd::kBold, cmd::kItalic, cmd::kUnderline})
        EXPECT_TRUE(bar->actions().contains(m_dispatcher.Action(id))) << id;
    EXPECT_EQ(bar->FaceBox()->objectName(), "3467");
    EXPECT_EQ(bar->SizeBox()->objectName(), "3468");
    EXPECT_EQ(bar->TextColorButton()->text(), "Text");
    EXPECT_EQ(bar->HiliteColorButton()->text(), "HL Text");
}

TEST_F(TextAttrBarTest, ListsEveryFaceThatFitsOnceSortedWithoutRegardToCase)
{
    const auto bar = MakeBar();
    const QStringList faces = Items(bar->FaceBox());
    ASSERT_FALSE(faces.isEmpty());
    QStringList sorted = faces;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(faces, sorted);
    // In a sorted list, names that differ in case alone stand side by side, so comparing
    // neighbours is enough to find a face listed twice.
    for (qsizetype i = 1; i < faces.size(); ++i)
        EXPECT_NE(faces[i - 1].compare(faces[i], Qt::CaseInsensitive), 0) << faces[i].toStdString();
    // The limit is on the stored bytes and not on the characters.
    for (const QString& face : faces)
        EXPECT_LE(ToStored(face).size(), CTextAttrBar::kFaceLimit) << face.toStdString();
}

TEST_F(TextAttrBarTest, FindsAFaceInAnyCaseAndOtherwiseShowsTheFirst)
{
    const auto bar = MakeBar();
    QComboBox* faces = bar->FaceBox();
    // With a single face the last index would be 0 as well, and finding a face could not be told
    // from falling back to the first.
    ASSERT_GE(faces->count(), 2);
    const QString last = faces->itemText(faces->count() - 1);
    bar->ShowFaceName(ToStored(last.toUpper()));
    EXPECT_EQ(faces->currentIndex(), faces->count() - 1);
    // The box stands at its last face here, so falling back to the first is a visible change.
    bar->ShowFaceName("No Such Face At All");
    EXPECT_EQ(faces->currentIndex(), 0);
}

TEST_F(TextAttrBarTest, StartsAtTheDefaultFaceAndWithoutAChoiceWhenItIsNotInstalled)
{
    {
        SetDefaultFace("No Such Face At All");
        const auto bar = MakeBar();
        // This differs from ShowFaceName(), which goes to the first face for an unknown name: at
        // the start the box is left without a choice.
        EXPECT_EQ(bar->FaceBox()->currentIndex(), -1);
    }
    {
        SetDefaultFace("");
        const auto bar = MakeBar();
        // An empty default is not treated like a face that is missing: the box stands at its first
        // entry.
        EXPECT_EQ(bar->FaceBox()->currentIndex(), 0);
    }
    const QString second = MakeBar()->FaceBox()->itemText(1);
    // Written in lower case, so this also shows that the search at the start disregards case.
    SetDefaultFace(ToStored(second.toLower()));
    const auto bar = MakeBar();
    EXPECT_EQ(bar->FaceBox()->currentText(), second);
}

// Opens the box's list, chooses the item (none: closes it without a
// choice) and lets the bar take what was chosen.
void ChooseFromList(QComboBox* box, int item)
{
    box->showPopup();
    QAbstractItemView* list = box->view();
    if (item >= 0) {
        list->setCurrentIndex(list->model()->index(item, 0));
        // Making an item current in the list does not choose it yet; the Return key does, and
        // closes the list.
        QTest::keyClick(list, Qt::Key_Return);
    } else {
        box->hidePopup();
    }
    // Events queued while the list closed are handled here, before the caller looks at what was
    // sent.
    QCoreApplication::processEvents();
}

TEST_F(TextAttrBarTest, TheFaceIsSentWhenTheListCloses)
{
    const auto bar = MakeBar();
    bar->show();
    QComboBox* faces = bar->FaceBox();
    ChooseFromList(faces, 1);
    // Closed without a choice, the list leaves item 1 current, and its face is sent a second time:
    // what counts is the closing, not a change.
    ChooseFromList(faces, -1);
    EXPECT_EQ(m_faces, (std::vector<std::string>{ToStored(faces->itemText(1)), ToStored(faces->itemText(1))}));
    // Nothing chosen: nothing named.
    faces->setCurrentIndex(-1);
    ChooseFromList(faces, -1);
    EXPECT_EQ(m_faces.back(), "");
}

TEST_F(TextAttrBarTest, OffersTheEvenSizesFrom8To70AndStartsAt12)
{
    const auto bar = MakeBar();
    QStringList expected;
    for (int size = 8; size <= 70; size += 2)
        expected << QString::number(size);
    EXPECT_EQ(Items(bar->SizeBox()), expected);
    EXPECT_EQ(bar->SizeBox()->currentText(), "12");

    // From 8 to 70 in steps of 2 there are 32 sizes, at 0 to 31. The 13 is not among them and is
    // added at the end, at 32, without being sorted in. The 14 below is there already, so the
    // count stays at 33.
    bar->ShowSize(13);
    EXPECT_EQ(bar->SizeBox()->count(), 33);
    EXPECT_EQ(bar->SizeBox()->itemText(32), "13");
    EXPECT_EQ(bar->SizeBox()->currentIndex(), 32);
    bar->ShowSize(14);
    EXPECT_EQ(bar->SizeBox()->count(), 33);
    EXPECT_EQ(bar->SizeBox()->currentText(), "14");
}

// The text typed into the field, the number the size handler should get for it, and what the field
// shows afterwards.
struct SizeCase {
    const char* typed;
    int sent;
    const char* shown;
    // Google Test finds this by the type of its argument and uses it to print the case. The quotes
    // make an empty text and a leading blank visible.
    friend void PrintTo(const SizeCase& c, std::ostream* out) { *out << "\"" << c.typed << "\""; }
};

class TextAttrBarSizeTest : public TextAttrBarTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(TextAttrBarSizeTest, ATypedSizeIsSentWhenTheBarIsClickedAndAnythingUnusableIs12)
{
    const SizeCase& c = GetParam();
    const auto bar = MakeBar();
    // The extra 80 pixels leave bare background at the right end, where the click 10 pixels from
    // the edge lands.
    bar->resize(bar->sizeHint().width() + 80, bar->sizeHint().height());
    bar->show();
    bar->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(bar.get()));
    QComboBox* sizes = bar->SizeBox();
    sizes->setFocus();
    // The field starts with "12", so without this a typed "14" would be added to that text.
    sizes->lineEdit()->clear();
    QTest::keyClicks(sizes, c.typed);
    // Typing alone sends nothing, so the one size found below comes from the click.
    EXPECT_TRUE(m_sizes.empty());
    // The bar's own background, right of its controls.
    QTest::mouseClick(bar.get(), Qt::LeftButton, {}, QPoint(bar->width() - 10, bar->height() / 2));
    EXPECT_EQ(m_sizes, std::vector<int>{c.sent});
    EXPECT_EQ(sizes->currentText(), c.shown);
}

// The usable sizes end at 999: that one is kept, 1000 is not. Zero, a letter after a digit, a
// leading blank and an empty field become 12 too. The longest number does not fit a signed 64-bit
// integer, so it also covers digits that cannot be converted at all.
INSTANTIATE_TEST_SUITE_P(Typed, TextAttrBarSizeTest,
                         ::testing::Values(SizeCase{"14", 14, "14"}, SizeCase{"13", 13, "13"},
                                           SizeCase{"999", 999, "999"}, SizeCase{"1a", 12, "12"},
                                           SizeCase{"", 12, "12"}, SizeCase{"0", 12, "12"},
                                           SizeCase{"1000", 12, "12"}, SizeCase{"100000", 12, "12"},
                                           SizeCase{"99999999999999999999", 12, "12"},
                                           SizeCase{" 14", 12, "12"}));

TEST_F(TextAttrBarTest, ASizeChosenFromTheListOrEnteredIsSentOnce)
{
    const auto bar = MakeBar();
    bar->show();
    QComboBox* sizes = bar->SizeBox();
    // The 20 is at (20 - 8) / 2 = 6; it is looked up by its text so that the test does not depend
    // on that.
    ChooseFromList(sizes, sizes->findText("20"));
    EXPECT_EQ(sizes->currentText(), "20");
    // Keys go to the box, which hands them to its field.
    for (const char* typed : {"15", "16"}) {
        sizes->lineEdit()->clear();
        QTest::keyClicks(sizes, typed);
        QTest::keyClick(sizes, Qt::Key_Return);
    }
    // Compares the whole list, so a size sent twice, once by the key and once by some other event,
    // would fail.
    EXPECT_EQ(m_sizes, (std::vector<int>{20, 15, 16}));
}

TEST_F(TextAttrBarTest, TheColourButtonsShowTheDefaultsAndSendTheirCommands)
{
    // Set before the bar is made, because the buttons get their first colours then.
    m_app.Settings().m_crDefaultText = RGB(10, 20, 30);
    m_app.Settings().m_crDefaultHilite = RGB(40, 50, 60);
    const auto bar = MakeBar();
    EXPECT_EQ(bar->TextColorButton()->Color(), RGB(10, 20, 30));
    EXPECT_EQ(bar->HiliteColorButton()->Color(), RGB(40, 50, 60));
    bar->TextColorButton()->click();
    bar->HiliteColorButton()->click();
    EXPECT_EQ(m_commands, (std::vector<int>{cmd::kTextColor, cmd::kHiliteTextColor}));
}

TEST_F(TextAttrBarTest, ChoosingAColourChangesTheDefaultItStandsFor)
{
    const auto bar = MakeBar();
    const COLORREF hilite = m_app.Settings().m_crDefaultHilite;
    // Takes the place of the colour dialog: it returns the properties it was given with another
    // textColor, and the bar reads its answer from that field.
    m_editors->AnswerOk([](const ObjectProps& p) {
        ObjectProps answer = p;
        answer.textColor = RGB(0, 128, 0);
        return std::optional<ObjectProps>(answer);
    });
    EXPECT_TRUE(bar->ChooseTextColor());
    EXPECT_EQ(m_app.Settings().m_crDefaultText, RGB(0, 128, 0));
    EXPECT_EQ(m_app.Settings().m_crDefaultHilite, hilite);
    m_editors->AnswerCancel();
    EXPECT_FALSE(bar->ChooseHiliteColor());
    EXPECT_EQ(m_app.Settings().m_crDefaultHilite, hilite);
    ASSERT_EQ(m_editors->AskedDialogs().size(), 2u);
    // The chooser gets its starting colour in textColor even when the highlight colour is the one
    // being changed.
    EXPECT_EQ(m_editors->AskedDialogs()[1].initial.textColor, hilite);
}

TEST_F(TextAttrBarTest, RefreshShowsTheDefaultFontsFaceAndPointsAndTheColours)
{
    const auto bar = MakeBar();
    const QString face = bar->FaceBox()->itemText(1);
    SetDefaultFace(ToStored(face));
    m_app.Settings().m_crDefaultText = RGB(3, 4, 5);
    m_app.Settings().m_crDefaultHilite = RGB(6, 7, 8);
    struct Case {
        int height;
        const char* points;
    };
    // At 96 pixels per inch: -16 pixels are 12 points, -17 are 12.75.
    const int screen = CScreenMetrics::LogicalPixelsPerInchY();
    // The density is shared by the whole process, so the old value is put back after the loop. The
    // checks in between do not end the test, so that line is reached.
    CScreenMetrics::SetLogicalPixelsPerInchY(96);
    // Points are pixels * 72 / 96. The 12.75 of the second case is shown rounded as 13, a size the
    // list does not offer at first, and 32 pixels give 24.
    for (const Case& c : {Case{-16, "12"}, Case{-17, "13"}, Case{-32, "24"}}) {
        m_app.Settings().m_defaultFont.lfHeight = c.height;
        // Changing the settings does not reach the bar by itself; this call brings over the face,
        // the size and both colours.
        bar->RefreshTextAttributes();
        EXPECT_EQ(bar->SizeBox()->currentText(), c.points) << c.height;
    }
    CScreenMetrics::SetLogicalPixelsPerInchY(screen);
    EXPECT_EQ(bar->FaceBox()->currentText(), face);
    EXPECT_EQ(bar->TextColorButton()->Color(), RGB(3, 4, 5));
    EXPECT_EQ(bar->HiliteColorButton()->Color(), RGB(6, 7, 8));
}

}  // namespace
