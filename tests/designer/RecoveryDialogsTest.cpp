// The recovery dialogs: Resource Not Found as the designer's recovery of a
// bitmap that does not load, and Recover Resources listing an archive and
// restoring what is selected.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/RecoveryFixture.h"

#include "resources/StringTables.h"
#include "designer/build/RecoverResourcesDlg.h"
#include "designer/build/ResourceNotFoundDlg.h"
#include "designer/build/ResourceRecovery.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>

using namespace designer;

namespace {

namespace fs = std::filesystem;

std::string Text(int id)
{
    return DesignerStrings().Text(id);
}

// Finds a field by its control id, which is also its object name in decimal. Null if there is
// none, and the tests use the result without a check.
QLineEdit* Box(QWidget& dialog, int id)
{
    return dialog.findChild<QLineEdit*>(QString::number(id));
}

QPushButton* Button(QWidget& dialog, int id)
{
    return dialog.findChild<QPushButton*>(QString::number(id));
}

QTreeWidget* List(QWidget& dialog)
{
    return dialog.findChild<QTreeWidget*>(QString::number(CRecoverResourcesDlg::kList));
}

std::string Shown(QLineEdit* box)
{
    return box->text().toStdString();
}

class RecoveryDialogsTest : public DesignerTest {
protected:
    void SetUp() override
    {
        // The base must be set up before Start, and the files are written afterwards. The archive
        // lists its entries as a, b, c and then the wave, so the tests can use row 1 for b and row
        // 3 for the wave.
        DesignerTest::SetUp();
        Start();
        m_a = m_files.Bitmap("a.bmp", 1);
        m_b = m_files.Bitmap("b.bmp", 2);
        m_c = m_files.Bitmap("c.bmp", 3);
        m_wave = m_files.Wave("s.wav");
        m_archive = m_files.Archive({m_a, m_b, m_c}, m_wave);
    }

    // Checks the latest file dialog only, so it is called right after the click that opened it.
    // The start is the path the dialog was asked to open at. If no dialog was shown, the ASSERT
    // leaves this helper but not the test that called it.
    void ExpectArchiveBrowse(const std::string& start) const
    {
        ASSERT_FALSE(m_dialogs.ShownDialogs().empty());
        const CScriptedFileDialogs::Shown& shown = m_dialogs.ShownDialogs().back();
        EXPECT_EQ(shown.kind, CScriptedFileDialogs::Kind::OpenFile);
        EXPECT_EQ(shown.request.title, "Select Resource Archive");
        EXPECT_EQ(shown.request.filter, Text(strings::designer::kResourceArchiveFilter));
        EXPECT_EQ(shown.request.defaultExtension, "omr");
        EXPECT_EQ(shown.request.initialPath, start);
    }

    CRecoveryFiles m_files;
    // Restored files go to a directory of their own, so the originals stay untouched and can be
    // compared with them byte for byte.
    CTempDir m_out;
    std::string m_a, m_b, m_c, m_wave, m_archive;
};

// Walks one dialog through its states: OK without an archive is refused, a cancelled browse
// changes nothing, a browse that is answered fills the field, and OK then accepts.
TEST_F(RecoveryDialogsTest, ResourceNotFoundNeedsAnArchive)
{
    CResourceNotFoundDlg dialog(m_boxes, m_dialogs, "", m_a, &Window());
    dialog.show();
    EXPECT_EQ(Shown(Box(dialog, CResourceNotFoundDlg::kResource)), m_a);
    EXPECT_TRUE(Box(dialog, CResourceNotFoundDlg::kResource)->isReadOnly());
    EXPECT_EQ(Box(dialog, CResourceNotFoundDlg::kArchive)->maxLength(), 255);

    m_boxes.Answer(MessageAnswer::Ok);
    // Button 1 is the OK button here, as in the other dialog of these tests.
    Button(dialog, 1)->click();
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "You must select a resource archive.");
    EXPECT_TRUE(dialog.isVisible()) << "the dialog stays";
    // focusWidget names the child that would have the focus, so this holds even when the window is
    // not active.
    EXPECT_EQ(dialog.focusWidget(), Box(dialog, CResourceNotFoundDlg::kArchive));

    m_dialogs.Cancel(CScriptedFileDialogs::Kind::OpenFile);
    Button(dialog, CResourceNotFoundDlg::kBrowse)->click();
    EXPECT_EQ(Shown(Box(dialog, CResourceNotFoundDlg::kArchive)), "");
    Box(dialog, CResourceNotFoundDlg::kArchive)->setText("typed.omr");
    m_dialogs.AnswerOpenFile(m_archive);
    Button(dialog, CResourceNotFoundDlg::kBrowse)->click();
    // The browse starts from what stands in the field, even if it was typed and names no real
    // file.
    ExpectArchiveBrowse("typed.omr");
    EXPECT_EQ(Shown(Box(dialog, CResourceNotFoundDlg::kArchive)), m_archive);

    Button(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Archive(), m_archive);
}

// The setting can hold a marker text instead of a path. The marker is shown as a prompt, while an
// empty setting stays empty and a path is proposed as it stands.
TEST_F(RecoveryDialogsTest, RecoverMissingProposesTheProjectsArchive)
{
    const struct {
        std::string setting;
        std::string shown;
    } cases[] = {
        {"archive never built", "Select Resource Archive"},
        {"", ""},
        {"/media/disc/Ombrix.omr", "/media/disc/Ombrix.omr"},
    };
    CResourceRecovery recovery(App(), &Window());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        App().Settings().m_strArchivePath = c.setting;
        std::string proposed, resource;
        // The variables start at the opposite of what is expected, so a dialog handler that did
        // not run, or a result that was not set, fails the checks below.
        bool painting = true;
        std::string restored = "unchanged";
        bool recovered = true;
        // The second function opens the dialog and blocks in it; the first is run on that dialog
        // meanwhile and must close it. The result is how many dialogs were handled.
        const int dialogs = WhileDialogs<CResourceNotFoundDlg>(
            [&](CResourceNotFoundDlg& dialog) {
                proposed = Shown(Box(dialog, CResourceNotFoundDlg::kArchive));
                resource = Shown(Box(dialog, CResourceNotFoundDlg::kResource));
                painting = Window().updatesEnabled();
                EXPECT_TRUE(dialog.updatesEnabled()) << "the dialog paints";
                dialog.reject();
            },
            [&] { recovered = recovery.RecoverMissing(m_b, restored); });
        EXPECT_EQ(dialogs, 1);
        EXPECT_FALSE(recovered);
        // A rejected recovery returns false and leaves the caller's string alone.
        EXPECT_EQ(restored, "unchanged");
        EXPECT_EQ(proposed, c.shown);
        EXPECT_EQ(resource, m_b);
        EXPECT_FALSE(painting) << "the window does not paint while a recovery runs";
        // Painting must be back on after a rejected dialog too, or the window would stay frozen.
        EXPECT_TRUE(Window().updatesEnabled());
    }
}

// The settings already name the archive, so the dialog proposes it and a plain OK is enough. The
// recovery then asks where to save, writes the entry there and returns that new path instead of
// the missing one.
TEST_F(RecoveryDialogsTest, RecoverMissingRestoresFromTheChosenArchive)
{
    CResourceRecovery recovery(App(), &Window());
    App().Settings().m_strArchivePath = m_archive;
    const std::string target = m_out.File("b.bmp");
    m_dialogs.AnswerSaveFile(target);
    std::string restored;
    bool recovered = false;
    WhileDialogs<CResourceNotFoundDlg>([](CResourceNotFoundDlg& dialog) { Button(dialog, 1)->click(); },
                                       [&] { recovered = recovery.RecoverMissing(m_b, restored); });
    EXPECT_TRUE(recovered);
    EXPECT_EQ(restored, target);
    EXPECT_EQ(CTempDir::Read(target), CTempDir::Read(m_b));
}

// Here an empty setting shows the prompt as well, and the marker is recognised in capitals too. A
// file that is no archive keeps its path in the field, lists nothing and brings up one box.
TEST_F(RecoveryDialogsTest, RecoverResourcesListsTheArchiveAsItOpens)
{
    const std::string notArchive = m_a;
    const struct {
        std::string setting;
        std::string shown;
        std::vector<std::string> names;
        std::string message;
    } cases[] = {
        {"", "Select Resource Archive", {}, ""},
        {"ARCHIVE NEVER BUILT", "Select Resource Archive", {}, ""},
        {m_archive, m_archive, {m_a, m_b, m_c, m_wave}, ""},
        {notArchive, notArchive, {}, DesignerStrings().Format(strings::designer::kCannotLoadArchive, {notArchive})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // Queued before the dialog exists, because the archive is already loaded while it opens.
        if (!c.message.empty())
            m_boxes.Answer(MessageAnswer::Ok);
        // Boxes add up over the cases, so each case compares with the count it started from.
        const std::size_t before = m_boxes.ShownBoxes().size();
        CRecoverResourcesDlg dialog(c.setting, App(), &Window());
        dialog.show();
        EXPECT_EQ(Shown(Box(dialog, CRecoverResourcesDlg::kArchive)), c.shown);
        EXPECT_EQ(dialog.ListedNames(), c.names);
        QTreeWidget* list = List(dialog);
        ASSERT_EQ(list->topLevelItemCount(), int(c.names.size()));
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            EXPECT_EQ(list->topLevelItem(i)->text(0).toStdString(), c.names[std::size_t(i)]);
        EXPECT_EQ(list->headerItem()->text(0), "Resources in Archive");
        EXPECT_EQ(m_boxes.ShownBoxes().size(), before + (c.message.empty() ? 0 : 1));
        if (!c.message.empty()) {
            EXPECT_EQ(m_boxes.ShownBoxes().back().text, c.message);
        }
    }
}

// Takes one dialog from nothing selected, through a good archive and a bad file, back to the good
// archive and an accepted selection.
TEST_F(RecoveryDialogsTest, RecoverResourcesBrowseAndOk)
{
    CRecoverResourcesDlg dialog("", App(), &Window());
    dialog.show();
    m_boxes.Answer(MessageAnswer::Ok);
    Button(dialog, 1)->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(m_boxes.ShownBoxes().back().text, "You have not selected any resources to restore.");
    EXPECT_EQ(dialog.focusWidget(), List(dialog));

    m_dialogs.AnswerOpenFile(m_archive);
    Button(dialog, CRecoverResourcesDlg::kBrowse)->click();
    // The field shows the prompt at this point, yet the browse starts at an empty path: the prompt
    // must not be taken for a file name.
    ExpectArchiveBrowse("");
    EXPECT_EQ(Shown(Box(dialog, CRecoverResourcesDlg::kArchive)), m_archive);
    EXPECT_EQ(dialog.ListedNames().size(), 4u);

    // A file that is no archive empties the list.
    m_dialogs.AnswerOpenFile(m_a);
    m_boxes.Answer(MessageAnswer::Ok);
    Button(dialog, CRecoverResourcesDlg::kBrowse)->click();
    // This browse started at the archive chosen before. The bad file then replaces it and the old
    // names go, so nothing can be selected from an archive no longer open.
    ExpectArchiveBrowse(m_archive);
    EXPECT_TRUE(dialog.ListedNames().empty());
    EXPECT_EQ(m_boxes.ShownBoxes().back().text,
              "Failed to load the resource archive. \nProbable cause: The file is not an Ombrix resource "
              "archive.\nThe file is corrupt.\nWrong Archive Version");

    m_dialogs.AnswerOpenFile(m_archive);
    Button(dialog, CRecoverResourcesDlg::kBrowse)->click();
    QTreeWidget* list = List(dialog);
    // Selected in reverse, the wave before b, to show that the result follows the rows and not the
    // order of the clicks.
    list->topLevelItem(3)->setSelected(true);
    list->topLevelItem(1)->setSelected(true);
    Button(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Archive(), m_archive);
    EXPECT_EQ(dialog.Selected(), (std::vector<std::string>{m_b, m_wave})) << "in list order";
}

// A name may hold escape, bell, newline or delete characters. The list shows each as a backslash,
// x and two hex digits, so a newline becomes \x0a, but the selection must return the raw name, as
// the entry is stored under that one.
TEST_F(RecoveryDialogsTest, RecoverResourcesShowsControlCharactersEscapedAndSelectsNamesAsStored)
{
    const std::string odd = m_files.Bitmap("x\x1b]0;t\x07\ny\x7f.bmp", 4);
    // With no wave given, the archive has a single entry.
    const std::string archive = m_files.Archive({odd}, "", "odd.omr");
    CRecoverResourcesDlg dialog(archive, App(), &Window());
    dialog.show();
    QTreeWidget* list = List(dialog);
    ASSERT_EQ(list->topLevelItemCount(), 1);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), m_files.Dir().File("x\\x1b]0;t\\x07\\x0ay\\x7f.bmp"));
    list->topLevelItem(0)->setSelected(true);
    Button(dialog, 1)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected(), std::vector<std::string>{odd});
}

// The save dialogs are answered in list order: a is saved, b is cancelled and c is saved. A cancel
// skips that entry alone, without a message, and the loop goes on to the next.
TEST_F(RecoveryDialogsTest, RecoverResourcesRestoresEachSelectedEntry)
{
    App().Settings().m_strArchivePath = m_archive;
    m_dialogs.AnswerSaveFile(m_out.File("a.bmp"));
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::SaveFile);
    m_dialogs.AnswerSaveFile(m_out.File("c.bmp"));
    CResourceRecovery recovery(App(), &Window());
    WhileDialogs<CRecoverResourcesDlg>(
        [](CRecoverResourcesDlg& dialog) {
            QTreeWidget* list = List(dialog);
            // Rows 0 to 2 are the bitmaps. The wave in row 3 stays unselected, so three queued
            // answers are enough.
            for (int i = 0; i < 3; ++i)
                list->topLevelItem(i)->setSelected(true);
            Button(dialog, 1)->click();
        },
        [&] { recovery.RecoverResources(); });
    EXPECT_EQ(CTempDir::Read(m_out.File("a.bmp")), CTempDir::Read(m_a));
    EXPECT_FALSE(fs::exists(m_out.File("b.bmp")));
    EXPECT_EQ(CTempDir::Read(m_out.File("c.bmp")), CTempDir::Read(m_c));
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

}  // namespace
