// The property dialogs run against an environment of their own, with no
// designer application: the catalog their bitmaps load into, the settings
// they start from, the boxes, common dialogs and colour chooser they ask,
// the tutorial and the status bar all are the environment's.

#include "tests/support/BmpFixture.h"
#include "model/ConsoleFrame.h"
#include "model/ObjectCodes.h"
#include "tests/designer/ScriptedPropertyEnvironment.h"
#include "resources/StringTables.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"
#include "designer/properties/ImagePropDlg.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/ProjectSettings.h"
#include "designer/properties/SettingsPageThree.h"
#include "designer/properties/SettingsPageTwo.h"
#include "designer/properties/TextPropDlg.h"

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

using namespace designer;

namespace {

// Gives each test a fresh scripted environment and a temporary directory. Answers are queued in
// the environment before the click that needs them, and what was asked is read from it afterwards.
class PropertyEnvironmentTest : public ::testing::Test {
protected:
    static ObjectProps NewImage()
    {
        ObjectProps p;
        p.type = kImageObject;
        return p;
    }

    // Writes a 4 x 3 bitmap with 8 bits per pixel, whose grey index is x + y and so runs from 0 to
    // 5, and returns its full path.
    std::string Bitmap(const std::string& name) const
    {
        return m_dir.Write(name, BmpFixture::Indexed8(4, 3, GreyPalette(), [](int x, int y) {
                                     return std::uint8_t(x + y);
                                 }).Build());
    }

    // Writes a 6 x 4 PNG of one colour and returns its path. The name may contain folders, which
    // are created first because saving an image does not create them.
    std::string Png(const std::string& relative) const
    {
        const std::filesystem::path path = m_dir.Path() / relative;
        std::filesystem::create_directories(path.parent_path());
        QImage image(6, 4, QImage::Format_ARGB32);
        image.fill(QColor(200, 40, 90));
        // EXPECT and not ASSERT, since a fatal assertion needs a function that returns void.
        EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
        return path.string();
    }

    template <typename T>
    static T* Control(QWidget& d, int id)
    {
        // The dialogs name their controls by the decimal id. A wrong id or type gives a null
        // pointer, which the callers use unchecked.
        return d.findChild<T*>(QString::number(id));
    }
    // Takes the object name itself, because the OK button is called IDOK while other buttons carry
    // a number.
    static void Click(QWidget& d, const char* name) { d.findChild<QPushButton*>(name)->click(); }

    CTempDir m_dir;
    CScriptedPropertyEnvironment m_env;
};

// First OK with a file that does not exist, then with a real one in the same dialog. The failure
// must cost one box, leave the dialog open and add nothing to the catalog, so that the user can
// correct the name and go on.
TEST_F(PropertyEnvironmentTest, TheImageDialogLoadsIntoTheEnvironmentsCatalogAndRefusesThroughItsBoxes)
{
    CImagePropDlg d(m_env, NewImage());
    d.show();
    const std::string missing = m_dir.File("missing.bmp");
    Control<QLineEdit>(d, CImagePropDlg::kImage)->setText(QString::fromStdString(missing));
    m_env.m_boxes.Answer(MessageAnswer::Ok);
    Click(d, "IDOK");
    ASSERT_EQ(m_env.m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_env.m_boxes.ShownBoxes()[0].text,
              DesignerStrings().Format(strings::designer::kCannotLoadImage, {missing}));
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(m_env.Catalog().Find(missing), nullptr);

    const std::string good = Bitmap("good.bmp");
    Control<QLineEdit>(d, CImagePropDlg::kImage)->setText(QString::fromStdString(good));
    // No answer is queued for this click, as a bitmap that loads asks nothing.
    Click(d, "IDOK");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Result().imageFile, good);
    EXPECT_NE(m_env.Catalog().Find(good), nullptr);
}

TEST_F(PropertyEnvironmentTest, TheImageDialogBrowsesConvertsBesideTheProjectAndOpensItsTutorial)
{
    // The project path decides where a converted picture goes: for work/console.omd it is
    // work/pictures. The test does not create that folder, so the import has to.
    m_env.m_strProjectPath = (m_dir.Path() / "work" / "console.omd").string();
    CImagePropDlg d(m_env, NewImage());
    d.show();
    m_env.m_dialogs.AnswerOpenFile(Png("photos/sunset.png"));
    // Browsing to photos/sunset.png converts it at once, and the field then names the new
    // sunset.bmp and not the file chosen.
    Click(d, "1028");
    const std::string target = (m_dir.Path() / "work" / "pictures" / "sunset.bmp").string();
    EXPECT_EQ(Control<QLineEdit>(d, CImagePropDlg::kImage)->text().toStdString(), target);
    EXPECT_TRUE(std::filesystem::is_regular_file(target));
    EXPECT_EQ(m_env.m_status,
              std::vector<std::string>{DesignerStrings().Format(CPictureImport::kMessageConverted, {target})});

    Click(d, "10001");
    EXPECT_EQ(m_env.m_tutorials, std::vector<int>{CImagePropDlg::kHelpTopic});
}

TEST_F(PropertyEnvironmentTest, TheTextDialogStartsAtTheEnvironmentsFontAndAsksItsChoosers)
{
    // The default font is set before the dialog is built, since the dialog takes its starting font
    // from the settings.
    std::strcpy(m_env.Settings().m_defaultFont.lfFaceName, "Courier New");
    m_env.Settings().m_defaultFont.lfHeight = -21;
    ObjectProps text;
    text.type = kTextObject;
    text.text = "hello";
    CTextPropDlg d(m_env, text);
    d.show();
    EXPECT_EQ(d.Font(), m_env.Settings().m_defaultFont);

    // The scripted chooser returns the properties it was given with one colour changed, so other
    // properties pass through as they were.
    m_env.m_editors.AnswerOk([](const ObjectProps& p) {
        ObjectProps chosen = p;
        chosen.textColor = RGB(1, 2, 3);
        return chosen;
    });
    Click(d, "1062");
    LOGFONT bigger = m_env.Settings().m_defaultFont;
    bigger.lfHeight = -40;
    m_env.m_dialogs.AnswerFont(bigger);
    Click(d, "1059");
    Click(d, "IDOK");

    ASSERT_EQ(m_env.m_editors.AskedDialogs().size(), 1u);
    EXPECT_EQ(m_env.m_editors.AskedDialogs()[0].dialog, "color");
    ASSERT_EQ(m_env.m_dialogs.ShownDialogs().size(), 1u);
    // The font dialog must open at the font in use, height -21; the -40 is only the answer it
    // gives back.
    EXPECT_EQ(m_env.m_dialogs.ShownDialogs()[0].initialFont, m_env.Settings().m_defaultFont);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.Result().props.textColor, RGB(1, 2, 3));
    EXPECT_EQ(d.Result().font, bigger);
    EXPECT_TRUE(m_env.m_boxes.ShownBoxes().empty());
}

TEST_F(PropertyEnvironmentTest, TheProjectSheetResolvesTheBackgroundAndPlaysThroughTheEnvironment)
{
    // The sheet is given a pointer to the frame, so the frame is declared first and outlives it.
    CConsoleFrame frame(m_env.Resolver());
    frame.m_strName = "Frame 1";
    CProjectSettings sheet(m_env, m_env.Settings(), {&frame}, "Project Settings", nullptr, 1);
    sheet.show();
    const std::string back = Bitmap("back.bmp");
    sheet.Page(1)->Control<QLineEdit>(CSettingsPageTwo::kImage)->setText(QString::fromStdString(back));

    // Page 1 must let go before page 3's controls are used, so the switch is asserted with the
    // background already typed in.
    ASSERT_TRUE(sheet.SetActivePage(2));
    const std::string wave = m_dir.Write("start.wav", WaveOfSize(64));
    sheet.Page(2)->Control<QAbstractButton>(CSettingsPageThree::kHasSound)->click();
    sheet.Page(2)->Control<QLineEdit>(CSettingsPageThree::kSound)->setText(QString::fromStdString(wave));
    // Play uses the path in the field at that moment, before the sheet is accepted and the sound
    // is stored in the settings.
    sheet.Page(2)->Control<QAbstractButton>(CSettingsPageThree::kPlay)->click();
    ASSERT_EQ(m_env.m_sounds.Plays().size(), 1u);
    EXPECT_EQ(m_env.m_sounds.Plays()[0].path, wave);

    // Accepting is what writes to the settings: the typed background is resolved to a bitmap in
    // the catalog, and the sound is stored as its path.
    sheet.accept();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(m_env.Settings().m_defaultBg.Name(), back);
    EXPECT_NE(m_env.Catalog().Find(back), nullptr);
    EXPECT_EQ(m_env.Settings().m_strStartupSound, wave);
    EXPECT_TRUE(m_env.m_boxes.ShownBoxes().empty());
}

}  // namespace
