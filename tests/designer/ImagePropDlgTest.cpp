// The image dialog: what it starts with for a new and an existing image,
// the checks of OK in their order with the message and the focus each
// leaves, the bitmaps it loads into the catalog, and browsing.

#include "tests/support/BmpFixture.h"
#include "model/ObjectCodes.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "designer/shell/DesignerSettings.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "resources/StringTables.h"
#include "tests/support/TempDir.h"
#include "imaging/Dib.h"
#include "platform/gui/PictureLoader.h"
#include "designer/properties/ImagePropDlg.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/PropertySheetPage.h"
#include "designer/shell/DesignerApp.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace designer;

namespace {

// Drives the image dialog as a user would: widgets are found by numeric id, filled and clicked,
// and the outcome is read from the result record, the shown fields, the recorded message boxes and
// the bitmap catalog. The fixture runs a designer app over scripted boxes, file dialogs and sound,
// so nothing waits for a person. Answers have to be queued before the click that needs them,
// because a click runs its handler to the end before it returns. Later tests derive a second
// fixture that writes pictures of other formats and checks their conversion, which happens on
// browsing and not on OK.
const std::string kBmpData = OMBRIX_TEST_DATA "/bmp/";

// Googletest builds a fresh fixture for each test, so recorded boxes, queued answers, the
// temporary folder and the catalog start anew. Within one test they accumulate, also across the
// dialogs it opens.
class ImagePropDlgTest : public ::testing::Test {
protected:
    // Shows the dialog without a modal loop, so control returns to the test at once. Showing it
    // matters: PressOk takes a hidden dialog as a closed one, which a dialog never shown would
    // satisfy too. The caller owns the dialog, and as a local of the test it goes before the app
    // it was given.
    std::unique_ptr<CImagePropDlg> Open(const ObjectProps& initial)
    {
        auto dialog = std::make_unique<CImagePropDlg>(m_app, initial, nullptr);
        dialog->show();
        return dialog;
    }

    static ObjectProps NewImageAt(int x, int y)
    {
        ObjectProps p;
        p.type = kImageObject;
        // A click gives only a point, so the rectangle has no extent: right equals left and bottom
        // equals top.
        p.rect = {x, y, x, y};
        return p;
    }

    // A 100 x 50 image at 40, 30 named by a bitmap that loads.
    ObjectProps ExistingImage(bool hasHilite, bool transparent)
    {
        // The size of 100 x 50 differs from the 4 x 3 pixels of the file, so a test can tell a
        // kept rectangle from one taken from the bitmap.
        ObjectProps p;
        p.type = kImageObject;
        p.rect = {40, 30, 140, 80};
        p.imageFile = Bitmap("picture.bmp");
        p.hasHiliteImage = hasHilite;
        p.hiliteImageFile = hasHilite ? Bitmap("hilite.bmp") : std::string();
        p.transparent = transparent;
        return p;
    }

    // Writes an 8-bit grey bitmap of 4 x 3 pixels into the test's folder and returns its path.
    // Pixel values are x + y, thus 0 to 5. The same name writes to the same path again.
    std::string Bitmap(const std::string& name) const
    {
        return m_dir.Write(name, BmpFixture::Indexed8(4, 3, GreyPalette(), [](int x, int y) {
                                     return std::uint8_t(x + y);
                                 }).Build());
    }

    // The dialog's widgets carry their control id in decimal as the object name, which is what
    // findChild looks up. An id without a widget of the asked type gives null, and most callers
    // use the pointer unchecked.
    static QLineEdit* Edit(CImagePropDlg& d, int id) { return d.findChild<QLineEdit*>(QString::number(id)); }
    static QCheckBox* Box(CImagePropDlg& d, int id) { return d.findChild<QCheckBox*>(QString::number(id)); }
    // Takes the object name itself because OK is named by a word; the browse buttons are "1026"
    // for the hilite image and "1028" for the image.
    static QPushButton* Button(CImagePropDlg& d, const char* name) { return d.findChild<QPushButton*>(name); }
    static std::string Shown(CImagePropDlg& d, int id) { return Edit(d, id)->text().toStdString(); }

    // OK pressed; true when the dialog closed with it.
    static bool PressOk(CImagePropDlg& d)
    {
        // Runs all of the dialog's checks before returning, so the answer to an expected message
        // must already be queued. After a refusal the result is not Accepted and the dialog is
        // still visible, and both are looked at so that neither half alone passes.
        Button(d, "IDOK")->click();
        return d.result() == QDialog::Accepted && !d.isVisible();
    }

    // The field has the focus with all its text selected.
    static void ExpectFocusSelected(CImagePropDlg& d, int id)
    {
        QLineEdit* edit = Edit(d, id);
        EXPECT_EQ(d.focusWidget(), edit) << "focus on " << id;
        // For an empty field both sides are empty, so there only the focus check above says
        // anything.
        EXPECT_EQ(edit->selectedText(), edit->text());
    }

    // The texts of all boxes since the test began, oldest first. Comparing the whole list also
    // proves that no further box came up.
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& shown : m_boxes.ShownBoxes())
            texts.push_back(shown.text);
        return texts;
    }

    // The scripted services stand before m_app because members are built in this order and
    // destroyed in reverse: the app is handed references to them and must not outlive them.
    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CTempDir m_dir;
    CScriptedSoundOutput m_sounds;
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
};

TEST_F(ImagePropDlgTest, ANewImageStartsAtTheClickWithoutAHiliteImage)
{
    const auto d = Open(NewImageAt(30, 45));
    EXPECT_EQ(Shown(*d, CImagePropDlg::kImage), "");
    EXPECT_EQ(Shown(*d, CImagePropDlg::kHilite), "");
    EXPECT_FALSE(Box(*d, CImagePropDlg::kHasHilite)->isChecked());
    EXPECT_FALSE(Box(*d, CImagePropDlg::kTransparent)->isChecked());
    EXPECT_EQ(Shown(*d, CImagePropDlg::kLeft), "30");
    EXPECT_EQ(Shown(*d, CImagePropDlg::kTop), "45");
    EXPECT_FALSE(Edit(*d, CImagePropDlg::kHilite)->isEnabled());
    EXPECT_EQ(d->focusWidget(), Edit(*d, CImagePropDlg::kImage));
}

TEST_F(ImagePropDlgTest, AnExistingImageShowsItsRecordAndTheHiliteStateEnablesItsField)
{
    // The state is tried both ways, since a field that is simply always enabled or always disabled
    // would pass one of them.
    for (const bool hasHilite : {false, true}) {
        SCOPED_TRACE(hasHilite);
        const ObjectProps image = ExistingImage(hasHilite, true);
        const auto d = Open(image);
        EXPECT_EQ(Shown(*d, CImagePropDlg::kImage), image.imageFile);
        EXPECT_EQ(Shown(*d, CImagePropDlg::kHilite), image.hiliteImageFile);
        EXPECT_EQ(Box(*d, CImagePropDlg::kHasHilite)->isChecked(), hasHilite);
        EXPECT_TRUE(Box(*d, CImagePropDlg::kTransparent)->isChecked());
        EXPECT_EQ(Shown(*d, CImagePropDlg::kLeft), "40");
        EXPECT_EQ(Shown(*d, CImagePropDlg::kTop), "30");
        EXPECT_EQ(Edit(*d, CImagePropDlg::kHilite)->isEnabled(), hasHilite);
        EXPECT_EQ(Button(*d, "1026")->isEnabled(), hasHilite);
        // The box's click applies the state again.
        Box(*d, CImagePropDlg::kHasHilite)->click();
        // One click inverts the box, so the field and its browse button must now show the opposite
        // of the state the record gave them.
        EXPECT_EQ(Edit(*d, CImagePropDlg::kHilite)->isEnabled(), !hasHilite);
        EXPECT_EQ(Button(*d, "1026")->isEnabled(), !hasHilite);
    }
}

TEST_F(ImagePropDlgTest, MovingAnImageKeepsItsSizeAndHandsBackTheFilesAndFlags)
{
    const auto d = Open(ExistingImage(false, false));
    Edit(*d, CImagePropDlg::kLeft)->setText("10");
    Edit(*d, CImagePropDlg::kTop)->setText("20");
    Box(*d, CImagePropDlg::kTransparent)->click();
    ASSERT_TRUE(PressOk(*d));
    const ObjectProps& r = d->Result();
    // The old size is added to the new corner: 10 + 100 = 110 for the right edge and 20 + 50 = 70
    // for the bottom.
    EXPECT_EQ(r.rect, (RECT{10, 20, 110, 70}));
    EXPECT_EQ(r.type, kImageObject);
    EXPECT_EQ(r.imageFile, m_dir.File("picture.bmp"));
    EXPECT_FALSE(r.hasHiliteImage);
    EXPECT_TRUE(r.transparent);
    // OK loads the bitmap under the very name the result carries, so that name finds it in the
    // catalog.
    EXPECT_NE(m_app.Catalog().Find(r.imageFile), nullptr);
}

TEST_F(ImagePropDlgTest, AHiliteImageAskedForMustBeNamedUntilTheBoxIsCleared)
{
    const auto d = Open(NewImageAt(5, 6));
    Box(*d, CImagePropDlg::kHasHilite)->click();
    Edit(*d, CImagePropDlg::kImage)->setText(QString::fromStdString(Bitmap("a.bmp")));
    // One answer is enough for this test: the first OK is refused with one message and the second
    // has to pass without any.
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressOk(*d));
    EXPECT_EQ(BoxTexts(),
              std::vector<std::string>{DesignerStrings().Text(strings::designer::kHiliteImageFileNameMissing)});
    ExpectFocusSelected(*d, CImagePropDlg::kHilite);
    // The image was proven (and loaded) before the hilite was asked for.
    EXPECT_NE(m_app.Catalog().Find(m_dir.File("a.bmp")), nullptr);

    // Cleared, a hilite name typed is neither checked nor loaded, but kept.
    Edit(*d, CImagePropDlg::kHilite)->setText("missing.bmp");
    Box(*d, CImagePropDlg::kHasHilite)->click();
    ASSERT_TRUE(PressOk(*d));
    // The 4 x 3 bitmap was loaded, yet the rectangle keeps the empty extent it started with: OK
    // does not size a new image from its file.
    EXPECT_EQ(d->Result().rect, (RECT{5, 6, 5, 6}));
    EXPECT_FALSE(d->Result().hasHiliteImage);
    EXPECT_EQ(d->Result().hiliteImageFile, "missing.bmp");
    EXPECT_EQ(m_app.Catalog().Find("missing.bmp"), nullptr);
}

TEST_F(ImagePropDlgTest, BothBitmapsOfAnImageWithAHiliteAreLoaded)
{
    const ObjectProps image = ExistingImage(true, false);
    const auto d = Open(image);
    ASSERT_TRUE(PressOk(*d));
    EXPECT_TRUE(d->Result().hasHiliteImage);
    EXPECT_EQ(d->Result().hiliteImageFile, image.hiliteImageFile);
    EXPECT_NE(m_app.Catalog().Find(image.imageFile), nullptr);
    EXPECT_NE(m_app.Catalog().Find(image.hiliteImageFile), nullptr);
}

// One pair of typed positions and its outcome. The texts are strings because some of them are no
// numbers at all; for an accepted pair they must convert with std::stoi.
struct PositionCase {
    const char* left;
    const char* top;
    int field;            // the field refused, 0 for none
    const char* message;  // the message shown
    // Googletest finds this friend by argument lookup and prints the two texts in quotes, so an
    // empty one can be seen in a failure.
    friend void PrintTo(const PositionCase& c, std::ostream* out)
    {
        *out << "\"" << c.left << "\", \"" << c.top << "\"";
    }
};

// Adds the parameter to the existing fixture through WithParamInterface, as TestWithParam would
// bring in a second Test base.
class ImagePositionTest : public ImagePropDlgTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ImagePositionTest, LeftAndTopAreIntegersFrom0To2400)
{
    const PositionCase& c = GetParam();
    const auto d = Open(ExistingImage(false, false));
    // setText bypasses the filter that typing goes through, so values such as "-1" and "1a" reach
    // the checks of OK.
    Edit(*d, CImagePropDlg::kLeft)->setText(c.left);
    Edit(*d, CImagePropDlg::kTop)->setText(c.top);
    if (c.field == 0) {
        ASSERT_TRUE(PressOk(*d));
        EXPECT_EQ(d->Result().rect.left, std::stoi(c.left));
        EXPECT_EQ(d->Result().rect.top, std::stoi(c.top));
        return;
    }
    // Exactly one answer, because the first bad field ends the checks: with "x" and "3000" only
    // the left is reported.
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressOk(*d));
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.message});
    ExpectFocusSelected(*d, c.field);
}

// Covers both ends of the range, one step beyond each, and text that is no integer. An empty text
// counts as no integer, not as 0, and a number out of range gets a message of its own.
INSTANTIATE_TEST_SUITE_P(
    Edges, ImagePositionTest,
    ::testing::Values(PositionCase{"2400", "2400", 0, ""}, PositionCase{"0", "0", 0, ""},
                      PositionCase{"2401", "0", CImagePropDlg::kLeft, "Please enter an integer between 0 and 2400."},
                      PositionCase{"0", "2401", CImagePropDlg::kTop, "Please enter an integer between 0 and 2400."},
                      PositionCase{"-1", "0", CImagePropDlg::kLeft, "Please enter an integer between 0 and 2400."},
                      PositionCase{"", "0", CImagePropDlg::kLeft, "Please enter an integer."},
                      PositionCase{"0", "1a", CImagePropDlg::kTop, "Please enter an integer."},
                      // The left is checked first.
                      PositionCase{"x", "3000", CImagePropDlg::kLeft, "Please enter an integer."}));

TEST_F(ImagePropDlgTest, NumberFieldsTakeOnlyDigitsFromTheKeyboard)
{
    const auto d = Open(NewImageAt(0, 0));
    QLineEdit* left = Edit(*d, CImagePropDlg::kLeft);
    left->clear();
    // insert acts like typing and is subject to the field's filter, unlike setText. Of 1, a, - and
    // 2 only the digits stay, giving 12; a minus is dropped as well, since no position is
    // negative.
    for (const QString& key : {QString("1"), QString("a"), QString("-"), QString("2")})
        left->insert(key);
    EXPECT_EQ(left->text(), "12");
}

// The limit counts UTF-8 bytes, not characters. From 254 bytes, é would make 256 and is dropped
// whole; s makes 255 and fits; t would make 256 and is dropped.
TEST_F(ImagePropDlgTest, ANameTakesAtMost255StoredBytes)
{
    const auto d = Open(NewImageAt(0, 0));
    QLineEdit* image = Edit(*d, CImagePropDlg::kImage);
    image->setText(QString(254, 'n'));
    // Puts the caret last with nothing selected, so that the inserts append instead of replacing
    // text.
    image->end(false);
    image->insert(QString::fromUtf8("é"));  // two bytes: one too many
    EXPECT_EQ(image->text().size(), 254);
    image->insert("s");
    image->insert("t");
    EXPECT_EQ(image->text(), QString(254, 'n') + "s");
}

TEST_F(ImagePropDlgTest, AnEmptyImageNameIsRefusedFirst)
{
    const auto d = Open(NewImageAt(0, 0));
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(PressOk(*d));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{DesignerStrings().Text(strings::designer::kImageFileNameMissing)});
    ExpectFocusSelected(*d, CImagePropDlg::kImage);
}

// A file that fails to load and the messages this must bring. With bitmapMessage set, two boxes
// appear, the bitmap's reason and then the dialog's own; with 0 only the dialog's.
struct LoadCase {
    const char* name;
    const char* file;         // under the bitmap test data; a name there that does not exist
    bool hilite;              // named as the hilite image (the image loads)
    int bitmapMessage;        // the bitmap's own message first, 0 for none
    const char* insert;
    friend void PrintTo(const LoadCase& c, std::ostream* out) { *out << c.name; }
};

class ImageLoadTest : public ImagePropDlgTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ImageLoadTest, ABitmapThatDoesNotLoadKeepsTheDialogOpen)
{
    const LoadCase& c = GetParam();
    const std::string path = kBmpData + c.file;
    // The image starts with files that load, and the conditional below picks the one field to
    // spoil. In a hilite case the image itself still passes, so the refusal can only come from the
    // hilite file.
    ObjectProps image = ExistingImage(c.hilite, false);
    (c.hilite ? image.hiliteImageFile : image.imageFile) = path;
    const auto d = Open(image);
    std::vector<std::string> expected;
    if (c.bitmapMessage != 0) {
        // Answers are queued in the order the boxes will appear, and the expected texts are
        // collected in the same order.
        m_boxes.Answer(MessageAnswer::Ok);
        expected.push_back(DesignerStrings().Format(c.bitmapMessage, {std::string(c.insert)}));
    }
    m_boxes.Answer(MessageAnswer::Ok);
    expected.push_back(DesignerStrings().Format(strings::designer::kCannotLoadImage, {path}));
    EXPECT_FALSE(PressOk(*d));
    EXPECT_EQ(BoxTexts(), expected);
    ExpectFocusSelected(*d, c.hilite ? CImagePropDlg::kHilite : CImagePropDlg::kImage);
    // A bitmap that failed must leave no entry behind under its name.
    EXPECT_EQ(m_app.Catalog().Find(path), nullptr);
}

// The lambda at the end turns the name field into the test's name, so names must be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Files, ImageLoadTest,
    ::testing::Values(LoadCase{"MissingImage", "no-such.bmp", false, 0, ""},
                      LoadCase{"TrueColorImage", "g/rgb24.bmp", false, 61330, "True Color (greater than 256)"},
                      LoadCase{"CompressedImage", "g/pal8rle.bmp", false, 61334, ""},
                      LoadCase{"MissingHilite", "no-such.bmp", true, 0, ""},
                      LoadCase{"TrueColorHilite", "g/rgb24.bmp", true, 61330, "True Color (greater than 256)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImagePropDlgTest, BothBrowseButtonsStartAtTheImageAsTypedAndFillTheirOwnField)
{
    const auto d = Open(ExistingImage(true, false));
    Edit(*d, CImagePropDlg::kImage)->setText("/typed/image.bmp");
    Edit(*d, CImagePropDlg::kLeft)->setText("77");
    // The hilite is browsed first on purpose: its choice must not move the starting path, so the
    // second dialog still starts at the image name as typed.
    m_dialogs.AnswerOpenFile("/chosen/hilite.bmp");
    Button(*d, "1026")->click();
    m_dialogs.AnswerOpenFile("/chosen/image.bmp");
    Button(*d, "1028")->click();

    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 2u);
    const FileDialogRequest& hilite = m_dialogs.ShownDialogs()[0].request;
    EXPECT_EQ(hilite.title, "Select Bitmap Image");
    EXPECT_EQ(hilite.filter, DesignerStrings().Text(CPropertySheetPage::kPictureFilter));
    EXPECT_EQ(hilite.defaultExtension, "bmp");
    EXPECT_EQ(hilite.initialPath, "/typed/image.bmp");
    EXPECT_EQ(m_dialogs.ShownDialogs()[1].request.initialPath, "/typed/image.bmp");
    EXPECT_EQ(Shown(*d, CImagePropDlg::kHilite), "/chosen/hilite.bmp");
    EXPECT_EQ(Shown(*d, CImagePropDlg::kImage), "/chosen/image.bmp");
    // What was typed elsewhere stays.
    EXPECT_EQ(Shown(*d, CImagePropDlg::kLeft), "77");
}

TEST_F(ImagePropDlgTest, ACancelledOrOverlongBrowseChangesNothing)
{
    const ObjectProps image = ExistingImage(false, false);
    const auto d = Open(image);
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::OpenFile);
    Button(*d, "1028")->click();
    EXPECT_EQ(Shown(*d, CImagePropDlg::kImage), image.imageFile);

    // 1 + 255 + 4 = 260 bytes, more than the 255 a name may have. Unlike a cancelled browse, which
    // stays silent, this one is answered with a message.
    const std::string overlong = "/" + std::string(255, 'p') + ".bmp";
    m_dialogs.AnswerOpenFile(overlong);
    m_boxes.Answer(MessageAnswer::Ok);
    Button(*d, "1028")->click();
    EXPECT_EQ(Shown(*d, CImagePropDlg::kImage), image.imageFile);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kPathTooLong,
                                                                            {overlong, std::int64_t(255)})});
}

}  // namespace

namespace {

// Pictures of other formats chosen in the image dialog are imported.
class ImagePictureImportTest : public ImagePropDlgTest {
protected:
    // Collects the app's status messages, by which an import reports success; a refused one uses a
    // message box instead.
    void SetUp() override
    {
        m_app.SetStatusSink([this](const std::string& message) { m_status.push_back(message); });
    }
    // Saves a 6 x 4 picture under the test folder, creating the folders in the relative path, and
    // returns its full path. Every pixel is set, as a new QImage has undefined contents, and the
    // largest components, 5 * 40 = 200 and 3 * 60 = 180, stay within 255. The format is passed
    // explicitly and must suit the extension the caller chose.
    std::string Picture(const std::string& relative, const char* format = "PNG") const
    {
        const std::filesystem::path path = m_dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        QImage image(6, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                image.setPixelColor(x, y, QColor(x * 40, y * 60, 90));
        // An EXPECT, because the ASSERT macros return without a value and cannot stand in a
        // function that returns a string.
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), format));
        return path.string();
    }
    // Browses to the file in a new dialog and returns what the image field then holds. OK is never
    // pressed, so files and messages found afterwards come from browsing alone.
    std::string Choose(const std::string& chosen)
    {
        const auto d = Open(NewImageAt(0, 0));
        m_dialogs.AnswerOpenFile(chosen);
        Button(*d, "1028")->click();
        return Shown(*d, CImagePropDlg::kImage);
    }
    std::vector<std::string> m_status;
};

TEST_F(ImagePictureImportTest, APictureBecomesABitmapInThePicturesFolderBesideTheProject)
{
    struct Case {
        const char* name;
        const char* project;  // "" untitled
        const char* source;
        const char* format;
        const char* expected;  // relative to the test folder
    };
    const Case cases[] = {
        {"png beside the project", "work/console.omd", "photos/sunset.png", "PNG", "work/pictures/sunset.bmp"},
        {"24-bit bitmap", "work/console.omd", "photos/deep.bmp", "BMP", "work/pictures/deep.bmp"},
        {"jpeg", "work/console.omd", "photos/shot.jpg", "JPEG", "work/pictures/shot.bmp"},
        {"untitled: beside the source", "", "loose/drawing.png", "PNG", "loose/drawing.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the path of the project is set; no project file is written. For the first case even
        // the folder work does not exist yet, so the import has to create it along with pictures.
        m_app.SetProjectPath(*c.project ? (m_dir.Path() / c.project).string() : std::string());
        // Lets each case expect exactly one message, its own.
        m_status.clear();
        const std::string target = (m_dir.Path() / c.expected).string();
        EXPECT_EQ(Choose(Picture(c.source, c.format)), target);
        CDib dib;
        // Loading through CDib proves that the target is a bitmap the designer itself accepts,
        // which a true colour file is not.
        ASSERT_TRUE(dib.LoadFromFile(target));
        EXPECT_EQ(dib.GetWidth(), 6);
        EXPECT_EQ(dib.GetHeight(), 4);
        EXPECT_EQ(m_status, std::vector<std::string>{DesignerStrings().Format(CPictureImport::kMessageConverted, {target})});
    }
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

TEST_F(ImagePictureImportTest, NeverWritesOverAnExistingFile)
{
    m_app.SetProjectPath((m_dir.Path() / "console.omd").string());
    std::filesystem::create_directories(m_dir.Path() / "pictures");
    const std::string taken = m_dir.Write("pictures/logo.bmp", {'k', 'e', 'e', 'p'});
    const std::string source = Picture("logo.png");
    // logo.bmp is taken, so the import moves on to logo-2. Choosing the same source again finds
    // that one taken too and writes logo-3: an earlier import is not reused.
    EXPECT_EQ(Choose(source), (m_dir.Path() / "pictures/logo-2.bmp").string());
    EXPECT_EQ(Choose(source), (m_dir.Path() / "pictures/logo-3.bmp").string());
    // The file's four bytes are no bitmap, so any write over them would show in this comparison.
    std::ifstream kept(taken, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
}

// An 8-bit bitmap needs no conversion: the field gets the chosen path itself, no pictures folder
// appears and no status is reported. The extension alone does not decide this, since the 24-bit
// bitmap above is converted.
TEST_F(ImagePictureImportTest, AConsoleBitmapStaysWhereItIs)
{
    m_app.SetProjectPath((m_dir.Path() / "console.omd").string());
    const std::string bitmap = Bitmap("ready.bmp");
    EXPECT_EQ(Choose(bitmap), bitmap);
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "pictures"));
    EXPECT_TRUE(m_status.empty());
}

TEST_F(ImagePictureImportTest, APictureThatCannotBeReadIsRefusedAndTheFieldKept)
{
    m_app.SetProjectPath((m_dir.Path() / "console.omd").string());
    const std::string bad = m_dir.Write("broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_EQ(Choose(bad), "");
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the text
    // and leaves the reason after the colon open.
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text.rfind(bad + " cannot be read as a picture:", 0), 0u) << m_boxes.ShownBoxes()[0].text;
    EXPECT_FALSE(std::filesystem::exists(m_dir.Path() / "pictures"));
    EXPECT_TRUE(m_status.empty());
}

}  // namespace

namespace {

// The preview follows the image field: empty at first, filled by browsing, and cleared once the
// field names a file that cannot be shown.
TEST_F(ImagePictureImportTest, ThePreviewShowsThePictureInConsoleColours)
{
    m_app.SetProjectPath((m_dir.Path() / "console.omd").string());
    const auto d = Open(NewImageAt(0, 0));
    auto* preview = d->findChild<QLabel*>(QString::number(CImagePropDlg::kPreview));
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->pixmap().isNull()) << "nothing chosen, nothing shown";

    m_dialogs.AnswerOpenFile(Picture("view.png"));
    Button(*d, "1028")->click();
    const QImage shown = preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(6, 4));
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFile(Shown(*d, CImagePropDlg::kImage)));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            // The imported bitmap stores palette indices, so each goes through the colour table
            // before it is compared with the preview. The mask drops the alpha byte and leaves
            // only red, green and blue.
            const RGBQUAD q = dib.GetColorTable()[dib.GetPixelValue(x, y)];
            EXPECT_EQ(shown.pixel(x, y) & 0xFFFFFF, qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue) & 0xFFFFFF) << x << "," << y;
        }

    Edit(*d, CImagePropDlg::kImage)->setText(QString::fromStdString(m_dir.File("missing.png")));
    EXPECT_TRUE(preview->pixmap().isNull());
}

}  // namespace

namespace {

TEST_F(ImagePictureImportTest, TheDialogsDitheringStartsAtThePreferences)
{
    for (const auto& [name, item] : {std::pair{"ordered", 1}, {"none", 2}, {"diffusion", 0}}) {
        // Written before the dialog opens, because the opening dialog takes its choice from the
        // setting.
        DesignerSettings().setValue(QStringLiteral("Import/Dither"), QString::fromLatin1(name));
        const auto d = Open(NewImageAt(0, 0));
        auto* choice = d->findChild<QComboBox*>(QString::number(CImagePropDlg::kDither));
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(choice->currentIndex(), item) << name;
    }
    // Settings persist beyond this test, and the next one relies on a dialog that starts at
    // diffusion.
    DesignerSettings().clear();
}

TEST_F(ImagePictureImportTest, TheDialogsDitheringChoiceConvertsTheImport)
{
    m_app.SetProjectPath((m_dir.Path() / "console.omd").string());
    // A grey ramp from 0 to 252 in steps of 4, the same in all eight rows, gives dithering
    // in-between shades to work on.
    QImage ramp(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixelColor(x, y, QColor(x * 4, x * 4, x * 4));
    const std::string source = m_dir.File("ramp.png");
    ASSERT_TRUE(ramp.save(QString::fromStdString(source)));
    struct Case {
        int item;
        CPaletteConverter::Dither dither;
    };
    const Case cases[] = {{0, CPaletteConverter::Dither::Diffusion},
                          {1, CPaletteConverter::Dither::Ordered},
                          {2, CPaletteConverter::Dither::None}};
    for (const Case& c : cases) {
        const auto d = Open(NewImageAt(0, 0));
        auto* choice = d->findChild<QComboBox*>(QString::number(CImagePropDlg::kDither));
        ASSERT_NE(choice, nullptr);
        // Holds on later passes too, although the pass before chose another item: a choice in one
        // dialog does not carry over to the next.
        EXPECT_EQ(choice->currentIndex(), 0) << "diffusion unless chosen";
        // Must come before the browse, since the picture is converted as soon as it is chosen.
        choice->setCurrentIndex(c.item);
        m_dialogs.AnswerOpenFile(source);
        Button(*d, "1028")->click();
        CDib imported;
        ASSERT_TRUE(imported.LoadFromFile(Shown(*d, CImagePropDlg::kImage)));
        // Converts the same source directly with the same method, and the palette indices must
        // agree at every pixel. The imported file is read by the name in the field, as repeated
        // imports of one source get different names.
        const std::optional<CPictureLoader::Loaded> expected = CPictureLoader::Load(QString::fromStdString(source), c.dither);
        ASSERT_TRUE(expected.has_value());
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(imported.GetPixelValue(x, y), expected->dib.GetPixelValue(x, y)) << c.item << " at " << x << "," << y;
    }
}

}  // namespace
