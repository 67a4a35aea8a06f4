// The project settings sheet: what its pages start with, the defaults'
// ranges at their edges, the window style, the first frame, the default
// background's check and the startup sound; settings change only through
// the OK of pages that were shown.

#include "tests/support/BmpFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/designer/ScriptedPropertyEditors.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "tests/designer/SheetControls.h"
#include "tests/support/TempDir.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/ProjectSettings.h"
#include "designer/properties/SettingsPageOne.h"
#include "designer/properties/SettingsPageThree.h"
#include "designer/properties/SettingsPageTwo.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerSettings.h"
#include "platform/gui/PictureLoader.h"

#include <QImage>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace designer;

namespace {

// Runs the settings sheet directly on an app and its settings, without a main window.
// CSheetControls supplies the helpers that find, click and type into controls; it reaches the
// current sheet and the message boxes through the Sheet() and Boxes() overrides, so Open() has to
// come before those helpers.
class ProjectSettingsTest : public ::testing::Test, protected CSheetControls {
protected:
    ProjectSettingsTest()
    {
        // The numbers 2 and 5 differ from the list positions 0 and 1, so code that mixed up a
        // frame's number with its place in the list would fail the tests.
        for (const auto& [name, number, title] :
             {std::tuple{"Frame 1", 2, "Intro"}, std::tuple{"Frame 2", 5, "Menu"}}) {
            auto frame = std::make_unique<CConsoleFrame>(m_app.Resolver());
            frame->m_strName = name;
            frame->m_nNumber = number;
            frame->m_strTitle = title;
            m_frames.push_back(std::move(frame));
        }
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        // The pointer is taken before the move: the app owns the editors from then on, and
        // m_editors is only a way to script their answers.
        m_editors = editors.get();
        m_app.SetPropertyEditors(std::move(editors));
    }
    // Destroys the sheet before the frames and the app it was built with.
    ~ProjectSettingsTest() override { m_sheet.reset(); }

    ConsoleSettings& Settings() { return m_app.Settings(); }
    // Replaces the sheet of an earlier call, so a reference returned by that call must not be used
    // afterwards. The sheet gets plain pointers to the frames, which m_frames keeps alive.
    CProjectSettings& Open(int firstPage = 0)
    {
        std::vector<CConsoleFrame*> frames;
        for (const auto& f : m_frames)
            frames.push_back(f.get());
        m_sheet = std::make_unique<CProjectSettings>(m_app, Settings(), frames, "Project Settings", nullptr, firstPage);
        m_sheet->show();
        return *m_sheet;
    }
    // accept() can be stopped by a page whose check fails, so the result is read from the dialog:
    // false means the sheet was not accepted and the settings were not taken over.
    bool Ok()
    {
        m_sheet->accept();
        return m_sheet->result() == QDialog::Accepted;
    }
    const CPropertySheet& Sheet() const override { return *m_sheet; }
    const CScriptedMessageBox& Boxes() const override { return m_boxes; }
    // Writes an 8-bit bitmap in the console palette, with each pixel at index 3, and returns its
    // path.
    std::string Bitmap(const std::string& name, int width, int height)
    {
        return m_dir.Write(name, BmpFixture::Indexed8(width, height, ConsolePaletteEntries(), [](int, int) {
                                     return 3;
                                 }).Build());
    }

    CTempDir m_dir;
    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    // Built from the three scripted objects above, which therefore have to be declared before it:
    // members are constructed in this order and destroyed in reverse.
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
    CScriptedPropertyEditors* m_editors = nullptr;
    std::vector<std::unique_ptr<CConsoleFrame>> m_frames;
    std::unique_ptr<CProjectSettings> m_sheet;
};

TEST_F(ProjectSettingsTest, FramesPageStartsWithTheSettings)
{
    Settings().m_strDefaultTitle = "Welcome";
    Settings().m_nDefaultWidth = 640;
    Settings().m_nDefaultHeight = 480;
    Settings().m_bClientEdge = false;
    // Chosen by number: 5 belongs to the second frame, so the box must show "Frame 2:Menu", made
    // of the frame's name and title.
    Settings().m_nFirstFrame = 5;
    CProjectSettings& sheet = Open();
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Project Settings");
    EXPECT_EQ(Edit(0, CSettingsPageOne::kTitle)->text().toStdString(), "Welcome");
    EXPECT_EQ(Edit(0, CSettingsPageOne::kWidth)->text().toStdString(), "640");
    EXPECT_EQ(Edit(0, CSettingsPageOne::kHeight)->text().toStdString(), "480");
    // The title bar and system menu flags are not set in this test, so these two lines check what
    // a new app's settings hold.
    EXPECT_TRUE(On<QCheckBox>(0, CSettingsPageOne::kTitleBar)->isChecked());
    EXPECT_TRUE(On<QCheckBox>(0, CSettingsPageOne::kSystemMenu)->isChecked());
    EXPECT_FALSE(On<QCheckBox>(0, CSettingsPageOne::kClientEdge)->isChecked());
    auto* first = On<QComboBox>(0, CSettingsPageOne::kFirstFrame);
    ASSERT_EQ(first->count(), 2);
    EXPECT_EQ(first->itemText(0).toStdString(), "Frame 1:Intro");
    EXPECT_EQ(first->currentText().toStdString(), "Frame 2:Menu");
    EXPECT_EQ(sheet.focusWidget(), Edit(0, CSettingsPageOne::kTitle));
}

// No frame has the number 0, so the box falls back to its first entry. OK then stores that entry's
// frame number, 2, and not its list index, 0.
TEST_F(ProjectSettingsTest, AFirstFrameThatIsGoneBecomesTheFirstListed)
{
    Settings().m_nFirstFrame = 0;  // a new project's: frames start at 2
    Open();
    EXPECT_EQ(On<QComboBox>(0, CSettingsPageOne::kFirstFrame)->currentText().toStdString(), "Frame 1:Intro");
    ASSERT_TRUE(Ok());
    EXPECT_EQ(Settings().m_nFirstFrame, 2);
}

TEST_F(ProjectSettingsTest, DefaultSizeIsCheckedAtItsEdges)
{
    const auto range = [](int max) {
        return DesignerStrings().Format(strings::designer::kIntegerOutOfRange, {std::int64_t(0), std::int64_t(max)});
    };
    // Widths run from 0 to 2400 and heights from 0 to 2600. The rows try one above each limit,
    // then both at once, then an empty field, which is refused as not being a number instead of
    // counting as 0. The accepted row has to stay last, because the loop ends there.
    const struct {
        const char* width;
        const char* height;
        std::string message;  // empty: accepted
        int focus;
    } cases[] = {
        {"2401", "400", range(2400), CSettingsPageOne::kWidth},
        {"400", "2601", range(2600), CSettingsPageOne::kHeight},
        // The height is read first.
        {"2401", "2601", range(2600), CSettingsPageOne::kHeight},
        {"", "400", DesignerStrings().Text(strings::designer::kIntegerExpected), CSettingsPageOne::kWidth},
        {"2400", "2600", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height);
        // A new sheet for each row, so text refused in one row does not carry over to the next.
        CProjectSettings& sheet = Open();
        Type(0, CSettingsPageOne::kWidth, c.width);
        Type(0, CSettingsPageOne::kHeight, c.height);
        // A message box comes up only for a refused value, so only those rows queue an answer.
        if (!c.message.empty())
            m_boxes.Answer(MessageAnswer::Ok);
        // Leaving the page runs its check; a refusal keeps the sheet where it is and returns
        // false.
        EXPECT_EQ(sheet.SetActivePage(2), c.message.empty());
        // Leaves this sheet open with 2400 and 2600 typed in, which the OK after the loop then
        // writes to the settings.
        if (c.message.empty())
            break;
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(sheet.focusWidget(), Edit(0, c.focus));
        // The refused text is selected as a whole, so that typing replaces it.
        EXPECT_EQ(Edit(0, c.focus)->selectedText(), Edit(0, c.focus)->text());
    }
    ASSERT_TRUE(Ok());
    EXPECT_EQ(Settings().m_nDefaultWidth, 2400);
    EXPECT_EQ(Settings().m_nDefaultHeight, 2600);
}

// The system menu box is disabled but keeps its tick when the title bar goes, so the stored flag
// cannot be copied from the box alone: without a title bar it is false. Opening the sheet again
// shows that the box's enabled state also follows the stored title bar flag, not just a click.
TEST_F(ProjectSettingsTest, NoTitleBarMeansNoSystemMenu)
{
    Open();
    Click(0, CSettingsPageOne::kTitleBar);
    EXPECT_FALSE(On<QCheckBox>(0, CSettingsPageOne::kSystemMenu)->isEnabled());
    EXPECT_TRUE(On<QCheckBox>(0, CSettingsPageOne::kSystemMenu)->isChecked());
    Type(0, CSettingsPageOne::kTitle, "Typed");
    ASSERT_TRUE(Ok());
    EXPECT_FALSE(Settings().m_bTitleBar);
    EXPECT_FALSE(Settings().m_bSystemMenu) << "whatever its box shows";
    EXPECT_EQ(Settings().m_strDefaultTitle, "Typed");

    Open();
    EXPECT_FALSE(On<QCheckBox>(0, CSettingsPageOne::kSystemMenu)->isEnabled()) << "as the page becomes active";
    Click(0, CSettingsPageOne::kTitleBar);
    EXPECT_TRUE(On<QCheckBox>(0, CSettingsPageOne::kSystemMenu)->isEnabled());
}

// The image is checked both when the page is left and on OK, so each attempt queues its own answer
// to the message. After both refusals the settings still hold no background.
TEST_F(ProjectSettingsTest, DefaultBackgroundMustLoad)
{
    const std::string missing = m_dir.File("missing.bmp");
    CProjectSettings& sheet = Open(1);
    Type(1, CSettingsPageTwo::kImage, missing);
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kCannotLoadImage, {missing}));
    EXPECT_EQ(sheet.focusWidget(), Edit(1, CSettingsPageTwo::kImage));
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(Ok());
    EXPECT_FALSE(Settings().m_defaultBg.IsHeld());
}

TEST_F(ProjectSettingsTest, BackgroundPageWritesTheDefaults)
{
    // The size matters: the default background rectangle is taken from the picture, so 64 by 48
    // must come out as {0, 0, 64, 48}.
    const std::string bitmap = Bitmap("back.bmp", 64, 48);
    Open(1);
    m_dialogs.AnswerOpenFile(bitmap);
    Click(1, CSettingsPageTwo::kBrowse);
    const FileDialogRequest& request = m_dialogs.ShownDialogs().back().request;
    EXPECT_EQ(request.title, DesignerStrings().Text(strings::designer::kSelectBackgroundImageTitle));
    EXPECT_EQ(request.filter, DesignerStrings().Text(CPropertySheetPage::kPictureFilter));
    Click(1, CSettingsPageTwo::kTransparent);
    // Stands in for the user's choice in the colour editor. The answer carries the colour in
    // textColor even though this page stores it as the background colour, m_crDefaultBg.
    m_editors->AnswerOk([](const ObjectProps&) {
        ObjectProps chosen;
        chosen.textColor = RGB(1, 2, 3);
        return chosen;
    });
    Click(1, CSettingsPageTwo::kColor);
    EXPECT_EQ(On<CColorButton>(1, CSettingsPageTwo::kColor)->Color(), RGB(1, 2, 3));
    // Read before OK, to show afterwards that the colour chosen for the background has not reached
    // the text colour.
    const COLORREF text = Settings().m_crDefaultText;
    ASSERT_TRUE(Ok());
    EXPECT_EQ(Settings().m_defaultBg.Name(), bitmap);
    EXPECT_EQ(Settings().m_rectDefaultBg, (RECT{0, 0, 64, 48}));
    EXPECT_TRUE(Settings().m_bDefaultBgTransparent);
    EXPECT_EQ(Settings().m_crDefaultBg, RGB(1, 2, 3));
    EXPECT_EQ(Settings().m_crDefaultText, text) << "the background's button is not tied to the text colours";
}

// A picture browsed for as the default background is imported with the
// import's one setting (Tools > Preferences), as everywhere else.
TEST_F(ProjectSettingsTest, ABrowsedPictureIsDitheredAsThePreferencesSay)
{
    // A smooth ramp: red rises from 0 to 252 in steps of 4, green falls from 255 to 3 and blue
    // stays at 128. Such in-between colours are where plain matching to a palette and error
    // diffusion give different pixels.
    QImage ramp(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            ramp.setPixelColor(x, y, QColor(x * 4, 255 - x * 4, 128));
    const std::string png = m_dir.File("ramp.png");
    ASSERT_TRUE(ramp.save(QString::fromStdString(png), "PNG"));
    SetImportDither(CPaletteConverter::Dither::None);
    Open(1);
    m_dialogs.AnswerOpenFile(png);
    Click(1, CSettingsPageTwo::kBrowse);
    // The path is read back from the field, because the pixels to compare are those of the file
    // the page will use.
    const std::string imported = Edit(1, CSettingsPageTwo::kImage)->text().toStdString();
    // Cleared as soon as the import is done and ahead of the assertions that can end the test, so
    // the changed preference does not reach other tests. The loads below name their dither mode
    // themselves.
    DesignerSettings().clear();
    CDib dib;
    ASSERT_TRUE(dib.LoadFromFile(imported)) << imported;
    const auto expected = CPictureLoader::Load(QString::fromStdString(png), CPaletteConverter::Dither::None);
    const auto diffused = CPictureLoader::Load(QString::fromStdString(png), CPaletteConverter::Dither::Diffusion);
    ASSERT_TRUE(expected && diffused);
    int differing = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x) {
            ASSERT_EQ(dib.GetPixelValue(x, y), expected->dib.GetPixelValue(x, y)) << x << "," << y;
            // Counts the pixels where diffusion would have given another result. If there were
            // none, the comparison above would pass whichever mode the import had used.
            differing += dib.GetPixelValue(x, y) != diffused->dib.GetPixelValue(x, y);
        }
    EXPECT_GT(differing, 0) << "not the default's picture";
}

TEST_F(ProjectSettingsTest, StartupSound)
{
    // Switched off, the stored name is not offered, and OK empties it.
    Settings().m_bStartupSound = false;
    Settings().m_strStartupSound = "/sounds/old.wav";
    CProjectSettings& sheet = Open(2);
    EXPECT_EQ(Edit(2, CSettingsPageThree::kSound)->text().toStdString(), "");
    for (int id : {CSettingsPageThree::kSound, CSettingsPageThree::kBrowse, CSettingsPageThree::kPlay})
        EXPECT_FALSE(On<QWidget>(2, id)->isEnabled()) << id;

    // Switching the sound on enables the field but leaves it empty, and an empty name is refused
    // when the page is left; the message is therefore formatted with an empty string.
    Click(2, CSettingsPageThree::kHasSound);
    EXPECT_TRUE(Edit(2, CSettingsPageThree::kSound)->isEnabled());
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kSoundFileInvalid, {std::string()}));
    EXPECT_EQ(sheet.focusWidget(), Edit(2, CSettingsPageThree::kSound));

    // The second click switches the sound off again, so the empty name no longer stops OK.
    Click(2, CSettingsPageThree::kHasSound);
    ASSERT_TRUE(Ok());
    EXPECT_FALSE(Settings().m_bStartupSound);
    EXPECT_EQ(Settings().m_strStartupSound, "");

    // A path longer than the field holds is refused, not cut.
    Open(2);
    Click(2, CSettingsPageThree::kHasSound);
    // One slash, 250 letters and ".wav" make 255 characters, 5 more than the 250 the message gives
    // as the limit.
    const std::string longPath = "/" + std::string(250, 's') + ".wav";
    m_dialogs.AnswerOpenFile(longPath);
    // Queued before the click on Browse, since the message appears while that click is being
    // handled.
    m_boxes.Answer(MessageAnswer::Ok);
    Click(2, CSettingsPageThree::kBrowse);
    EXPECT_EQ(LastMessage(), DesignerStrings().Format(strings::designer::kPathTooLong, {longPath, std::int64_t(250)}));
    EXPECT_EQ(Edit(2, CSettingsPageThree::kSound)->text().toStdString(), "");
    m_dialogs.AnswerOpenFile("/sounds/start.wav");
    Click(2, CSettingsPageThree::kBrowse);
    ASSERT_TRUE(Ok());
    EXPECT_TRUE(Settings().m_bStartupSound);
    EXPECT_EQ(Settings().m_strStartupSound, "/sounds/start.wav");
}

// A page is created when it is first shown, and OK asks only created pages for their values. Here
// just page 0 is opened, so its width goes from 100 to 123 while the sound name and background
// colour stay. Writing from all pages regardless would lose the stored sound name, since the sound
// is switched off.
TEST_F(ProjectSettingsTest, PagesNeverShownChangeNothing)
{
    Settings().m_bStartupSound = false;
    Settings().m_strStartupSound = "/sounds/kept.wav";
    Settings().m_crDefaultBg = RGB(9, 8, 7);
    Settings().m_nDefaultWidth = 100;
    Open(0);
    Type(0, CSettingsPageOne::kWidth, "123");
    ASSERT_TRUE(Ok());
    EXPECT_EQ(Settings().m_nDefaultWidth, 123);
    EXPECT_EQ(Settings().m_strStartupSound, "/sounds/kept.wav") << "the Sound page would have emptied it";
    EXPECT_EQ(Settings().m_crDefaultBg, RGB(9, 8, 7));
    EXPECT_FALSE(m_sheet->Page(1)->IsCreated());
    EXPECT_FALSE(m_sheet->Page(2)->IsCreated());
}

TEST_F(ProjectSettingsTest, CancelChangesNothing)
{
    Open(0);
    Type(0, CSettingsPageOne::kWidth, "123");
    m_sheet->reject();
    // 400 is the width a new app starts with, as this test never sets one; the typed 123 stayed in
    // the sheet.
    EXPECT_EQ(Settings().m_nDefaultWidth, 400);
}

}  // namespace
