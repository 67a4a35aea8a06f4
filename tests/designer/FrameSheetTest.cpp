// The frame property sheet in the running designer: what it starts with,
// the size's range, what OK writes to the frame and its editor (title,
// background, the editor resized to the new size or the bitmap's), the
// bitmap and sound checks.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"
#include "tests/designer/ScriptedPropertyEditors.h"
#include "tests/designer/SheetControls.h"

#include "model/ConsoleFrame.h"
#include "imaging/Dib.h"
#include "resources/StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/FramePropOne.h"
#include "designer/properties/FramePropTwo.h"
#include "designer/properties/FrameProperties.h"
#include "designer/shell/FramesTree.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace designer;

namespace {

// Works the frame property sheet as a user would, on a project of one frame. SetUp fills in that
// frame, writes the project and starts the designer on it; a test then opens the sheet, types and
// clicks, and either turns the page, which runs that page's checks, or ends with OK. After that it
// reads the frame, its editor and the boxes shown. Sheet() and Boxes() tell the shared control
// helpers what to work on, so Open() has to come before a control is touched. The answer to a box
// or dialog has to be queued before the step that raises it.
class FrameSheetTest : public DesignerTest, protected CSheetControls {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        // The two bitmaps differ in size from each other and from the frame's 300 by 200, so an
        // editor's size tells where it came from.
        m_ownBitmap = m_project.Bitmap("own.bmp", 50, 40, 7);
        m_defaultBitmap = m_project.Bitmap("default.bmp", 60, 30, 9);
        CConsoleFrame& frame = m_project.AddFrame("Frame 1", 2, "Edit", 300, 200);
        frame.m_bHasSound = true;
        frame.m_strSound = "/sounds/frame.wav";
        frame.Background().m_bUseDefault = false;
        frame.Background().SetColor(RGB(10, 20, 30));
        // The designer starts from what Write() returns, so the frame must be complete by now.
        Start(m_project.Write());
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        // Taken before the move: the application owns the editors from then on and m_editors only
        // borrows them.
        m_editors = editors.get();
        App().SetPropertyEditors(std::move(editors));
    }
    void TearDown() override
    {
        // The sheet was built on the application, the frame and the main window. Left to its
        // member's destructor, it would still be there while the base tears down.
        m_sheet.reset();
        DesignerTest::TearDown();
    }

    // The frame the designer loaded, not the one m_project holds.
    CConsoleFrame& Frame() { return *Window().Tree().Frames().at(0); }
    // Null while the frame has no editor open.
    CFrameEditView* View() { return CDesignerFrame::Of(Frame()).View(); }

    CFrameProperties& Open(int firstPage = 0)
    {
        // The new sheet is built before the assignment destroys the one before it, whose typed
        // values are dropped unless OK was given.
        m_sheet = std::make_unique<CFrameProperties>(App(), Frame(), "Frame Properties", &Window(), firstPage);
        m_sheet->show();
        return *m_sheet;
    }
    // OK, and what follows in the editor.
    bool Ok()
    {
        m_sheet->accept();
        Settle();
        // A sheet that refuses OK does not have the result Accepted, so false means that a page
        // kept the user.
        return m_sheet->result() == QDialog::Accepted;
    }
    const CPropertySheet& Sheet() const override { return *m_sheet; }
    const CScriptedMessageBox& Boxes() const override { return m_boxes; }

    CProjectFixture m_project;
    std::string m_ownBitmap, m_defaultBitmap;
    CScriptedPropertyEditors* m_editors = nullptr;
    std::unique_ptr<CFrameProperties> m_sheet;
};

TEST_F(FrameSheetTest, StartsWithTheFrameAndTheTitleFocused)
{
    CFrameProperties& sheet = Open();
    EXPECT_EQ(Edit(0, CFramePropOne::kTitle)->text().toStdString(), "Edit");
    EXPECT_EQ(Edit(0, CFramePropOne::kImage)->text().toStdString(), "");
    EXPECT_EQ(Edit(0, CFramePropOne::kWidth)->text().toStdString(), "300");
    EXPECT_EQ(Edit(0, CFramePropOne::kHeight)->text().toStdString(), "200");
    EXPECT_FALSE(On<QCheckBox>(0, CFramePropOne::kUseDefault)->isChecked());
    EXPECT_FALSE(On<QCheckBox>(0, CFramePropOne::kSizeToImage)->isChecked());
    EXPECT_EQ(On<CColorButton>(0, CFramePropOne::kColor)->Color(), RGB(10, 20, 30));
    // QWidget::focusWidget() gives the child that has or would get the keys, so this does not
    // depend on the sheet being the active window.
    EXPECT_EQ(sheet.focusWidget(), Edit(0, CFramePropOne::kTitle));
    // The sound page was not turned to, so it must not have been created yet.
    EXPECT_FALSE(sheet.Page(1)->IsCreated());
}

TEST_F(FrameSheetTest, SizeIsCheckedAtItsEdges)
{
    const auto range = [](int max) {
        return DesignerStrings().Format(strings::designer::kIntegerOutOfRange, {std::int64_t(1), std::int64_t(max)});
    };
    const struct {
        int field;
        const char* typed;
        std::string message;  // empty: accepted
    } cases[] = {
        {CFramePropOne::kWidth, "2401", range(2400)},
        {CFramePropOne::kWidth, "0", range(2400)},
        {CFramePropOne::kHeight, "2601", range(2600)},
        {CFramePropOne::kHeight, "100000", range(2600)},
        {CFramePropOne::kWidth, "", DesignerStrings().Text(strings::designer::kIntegerExpected)},
        {CFramePropOne::kWidth, "2400", ""},
        {CFramePropOne::kHeight, "2600", ""},
    };
    // A new sheet for each case, so that a bad value typed in the last one cannot fail this one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + " " + c.typed);
        CFrameProperties& sheet = Open();
        Type(0, c.field, c.typed);
        if (!c.message.empty())
            m_boxes.Answer(MessageAnswer::Ok);
        // The page turn succeeds just when the size is in range: 2400 passes and 2401 is refused
        // for the width, 2600 and 2601 likewise for the height.
        EXPECT_EQ(sheet.SetActivePage(1), c.message.empty());
        if (c.message.empty())
            continue;
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(sheet.ActivePageIndex(), 0);
        EXPECT_EQ(sheet.focusWidget(), Edit(0, c.field));
        // The whole text is selected, so that typing replaces it. For the empty field both sides
        // are empty.
        EXPECT_EQ(Edit(0, c.field)->selectedText(), Edit(0, c.field)->text());
    }
    // Even the width of 2400, which passed the page's check, is not written without OK.
    EXPECT_EQ(Frame().m_nWidth, 300) << "a refused or cancelled sheet leaves the frame";
}

TEST_F(FrameSheetTest, OkWritesTheFrameAndSizesItsEditor)
{
    Open();
    Type(0, CFramePropOne::kTitle, "Welcome");
    Type(0, CFramePropOne::kWidth, "320");
    Type(0, CFramePropOne::kHeight, "240");
    Click(0, CFramePropOne::kTransparent);
    // Queued before the click that opens the chooser. The function sees the properties the chooser
    // was given and returns the ones picked.
    m_editors->AnswerOk([](const ObjectProps& p) {
        EXPECT_EQ(p.textColor, RGB(10, 20, 30)) << "the chooser starts at the frame's colour";
        ObjectProps chosen;
        chosen.textColor = RGB(200, 100, 0);
        return chosen;
    });
    Click(0, CFramePropOne::kColor);
    ASSERT_TRUE(Ok());

    EXPECT_EQ(Frame().m_strTitle, "Welcome");
    EXPECT_TRUE(Frame().Background().m_bTransparent);
    EXPECT_EQ(Frame().Background().GetColor(), RGB(200, 100, 0));
    ASSERT_NE(View(), nullptr);
    // The size typed is that of the view inside the editor window, not of the window with its
    // border.
    EXPECT_EQ(View()->size(), QSize(320, 240));
    EXPECT_EQ(Frame().m_nWidth, 320);
    EXPECT_EQ(Frame().m_nHeight, 240);
    EXPECT_EQ(CDesignerFrame::Of(Frame()).Window()->windowTitle().toStdString(), "Frame 1:Welcome");
    // Row 0 is the root, so the only frame is at 1.
    EXPECT_EQ(TreeTexts().at(1), "Frame 1:Welcome");
}

TEST_F(FrameSheetTest, ReturnInTheTitleIsOk)
{
    Open();
    Type(0, CFramePropOne::kTitle, "Typed");
    // Ok() is not used here, because the key itself has to end the sheet.
    QTest::keyClick(Edit(0, CFramePropOne::kTitle), Qt::Key_Return);
    Settle();
    EXPECT_EQ(m_sheet->result(), QDialog::Accepted);
    EXPECT_EQ(Frame().m_strTitle, "Typed");
}

TEST_F(FrameSheetTest, TheSameSizeLeavesTheEditorWhereItIs)
{
    Open();
    CFrameEditWindow* window = CDesignerFrame::Of(Frame()).Window();
    ASSERT_NE(window, nullptr);
    // The title alone changes, so OK writes the same 300 by 200 and must neither move nor resize
    // the window.
    const QRect before = window->geometry();
    Type(0, CFramePropOne::kTitle, "Other");
    ASSERT_TRUE(Ok());
    EXPECT_EQ(window->geometry(), before);
}

TEST_F(FrameSheetTest, SizeToBackgroundImage)
{
    const struct {
        const char* what;
        bool useDefault;
        bool ownImage;
        bool projectDefault;
        QSize size;
    } cases[] = {
        {"own bitmap", false, true, true, {50, 40}},
        {"default bitmap, even with an own one", true, true, true, {60, 30}},
        {"default wanted but none set: the own one", true, true, false, {50, 40}},
        {"no bitmap anywhere: the typed size", false, false, false, {310, 210}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The default is set anew for each case; an empty name takes away the one from the case
        // before.
        ASSERT_TRUE(App().Settings().SetDefaultBackground(App().Resolver(), c.projectDefault ? m_defaultBitmap : ""));
        Open();
        Type(0, CFramePropOne::kImage, c.ownImage ? m_ownBitmap : "");
        // 310 by 210 matches neither bitmap, so it can only come out where no bitmap gave the
        // size.
        Type(0, CFramePropOne::kWidth, "310");
        Type(0, CFramePropOne::kHeight, "210");
        // Set, not clicked: the box opens as the last case left the frame, and a click would turn
        // over whatever is there.
        On<QCheckBox>(0, CFramePropOne::kUseDefault)->setChecked(c.useDefault);
        Click(0, CFramePropOne::kSizeToImage);
        ASSERT_TRUE(Ok());
        EXPECT_EQ(View()->size(), c.size);
        EXPECT_EQ(QSize(Frame().m_nWidth, Frame().m_nHeight), c.size);
        // The own name is written even when the default bitmap gave the size.
        EXPECT_EQ(Frame().Background().GetImageName(), c.ownImage ? m_ownBitmap : "");
    }
    Open();
    EXPECT_FALSE(On<QCheckBox>(0, CFramePropOne::kSizeToImage)->isChecked()) << "cleared each time the sheet opens";
}

TEST_F(FrameSheetTest, ABitmapThatDoesNotLoadKeepsThePage)
{
    // A 24-bit bitmap is explained before the file is named.
    BmpFixture trueColor = BmpFixture::Indexed8(4, 4, GreyPalette(), [](int, int) { return 0; });
    trueColor.bitCount = 24;
    const std::string unsupported = m_project.Dir().Write("true-color.bmp", trueColor.Build());
    const std::string missing = m_project.File("missing.bmp");
    CFrameProperties& sheet = Open();
    for (const std::string& name : {missing, unsupported}) {
        SCOPED_TRACE(name);
        Type(0, CFramePropOne::kImage, name);
        const std::size_t before = m_boxes.ShownBoxes().size();
        // A missing file takes one box, the 24-bit one two, and each box needs its answer.
        m_boxes.Answer(MessageAnswer::Ok);
        if (name == unsupported)
            m_boxes.Answer(MessageAnswer::Ok);
        EXPECT_FALSE(sheet.SetActivePage(1));
        EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kCannotLoadImage, {name}));
        if (name == unsupported) {
            ASSERT_EQ(m_boxes.ShownBoxes().size(), before + 2);
            // With two boxes, the one at index "before" is the explanation, and LastMessage()
            // above is the one naming the file.
            EXPECT_EQ(m_boxes.ShownBoxes()[before].text,
                      DesignerStrings().Format(strings::designer::kBitmapNot256Colours,
                                               {std::string("True Color (greater than 256)")}));
        }
        EXPECT_EQ(sheet.focusWidget(), Edit(0, CFramePropOne::kImage));
    }
    // The field still holds the 24-bit name, the last of the loop, so OK raises both boxes again
    // and writes nothing.
    m_boxes.Answer(MessageAnswer::Ok);
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(Ok());
    EXPECT_EQ(Frame().Background().GetImageName(), "");
}

TEST_F(FrameSheetTest, BrowsingForTheBackground)
{
    Open();
    Type(0, CFramePropOne::kTitle, "typed");
    m_dialogs.AnswerOpenFile(m_ownBitmap);
    Click(0, CFramePropOne::kBrowse);
    const FileDialogRequest& request = m_dialogs.ShownDialogs().back().request;
    EXPECT_EQ(request.title, DesignerStrings().Text(strings::designer::kSelectBackgroundImageTitle));
    EXPECT_EQ(request.filter, DesignerStrings().Text(CPropertySheetPage::kPictureFilter));
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(Edit(0, CFramePropOne::kImage)->text().toStdString(), m_ownBitmap);
    // Browsing fills in the image's name only; reading the page anew from the frame would bring
    // back "Edit".
    EXPECT_EQ(Edit(0, CFramePropOne::kTitle)->text().toStdString(), "typed");
}

TEST_F(FrameSheetTest, ABackgroundPictureOfAnotherFormatIsImportedBesideTheProject)
{
    QImage picture(12, 8, QImage::Format_RGB32);
    picture.fill(QColor(0x20, 0x90, 0x40));
    const std::string source = m_project.File("field.png");
    ASSERT_TRUE(picture.save(QString::fromStdString(source), "PNG"));
    Open();
    m_dialogs.AnswerOpenFile(source);
    Click(0, CFramePropOne::kBrowse);
    // The import is done by the time the browse click returns, before OK: the field already names
    // the bitmap in the project's pictures folder.
    const std::string imported = m_project.File("pictures/field.bmp");
    EXPECT_EQ(Edit(0, CFramePropOne::kImage)->text().toStdString(), imported);
    ASSERT_TRUE(Ok());
    EXPECT_EQ(Frame().Background().GetImageName(), imported);
    // OK checked the imported bitmap too, and one that did not load would have shown a box.
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

TEST_F(FrameSheetTest, AFrameWithoutEditorGetsOneOnOk)
{
    CFrameEditWindow* window = CDesignerFrame::Of(Frame()).Window();
    ASSERT_NE(window, nullptr);
    // Once the close has settled the frame has no window, and this pointer must not be used again.
    window->close();
    Settle();
    ASSERT_EQ(CDesignerFrame::Of(Frame()).Window(), nullptr);
    Open();
    Type(0, CFramePropOne::kWidth, "222");
    ASSERT_TRUE(Ok());
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(CDesignerFrame::Of(Frame()).Window()->isVisible());
    // The width is the one typed, the height the frame's own 200.
    EXPECT_EQ(View()->size(), QSize(222, 200));
}

TEST_F(FrameSheetTest, SoundPage)
{
    CFrameProperties& sheet = Open(1);
    EXPECT_TRUE(On<QCheckBox>(1, CFramePropTwo::kHasSound)->isChecked());
    EXPECT_EQ(Edit(1, CFramePropTwo::kSound)->text().toStdString(), "/sounds/frame.wav");

    // Switched on without a name: the page keeps the user.
    Type(1, CFramePropTwo::kSound, "");
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kSoundFileInvalid, {std::string()}));
    EXPECT_EQ(sheet.focusWidget(), Edit(1, CFramePropTwo::kSound));

    // Switched off, the frame keeps its name; the page shows it again,
    // disabled.
    Type(1, CFramePropTwo::kSound, "/sounds/other.wav");
    // The switch was on from SetUp, so this click turns it off; the name typed just before is then
    // not written by OK.
    Click(1, CFramePropTwo::kHasSound);
    for (int id : {CFramePropTwo::kSound, CFramePropTwo::kBrowse, CFramePropTwo::kPlay})
        EXPECT_FALSE(On<QWidget>(1, id)->isEnabled()) << id;
    ASSERT_TRUE(Ok());
    EXPECT_FALSE(Frame().m_bHasSound);
    EXPECT_EQ(Frame().m_strSound, "/sounds/frame.wav");
    // Opened anew, the page is filled from the frame, so the typed "/sounds/other.wav" is gone.
    Open(1);
    EXPECT_EQ(Edit(1, CFramePropTwo::kSound)->text().toStdString(), "/sounds/frame.wav");
    EXPECT_FALSE(Edit(1, CFramePropTwo::kSound)->isEnabled());
}

TEST_F(FrameSheetTest, PlayTriesTheTypedName)
{
    Open(1);
    Type(1, CFramePropTwo::kSound, m_ownBitmap);  // a file, but no wave
    // The refusal is set for the file's bytes, not its name, so Play must have read the file typed
    // here and not the frame's own sound.
    m_sounds.Refuse(CTempDir::Read(m_ownBitmap));
    m_boxes.Answer(MessageAnswer::Ok);
    Click(1, CFramePropTwo::kPlay);
    EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kSoundFileInvalid, {m_ownBitmap}));
}

}  // namespace
