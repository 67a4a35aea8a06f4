/*
 * Drives the Qt file and font dialogs as a user would, inside the modal loops they run. A test
 * first queues an action with OnDialog, then makes the blocking call that opens the dialog; the
 * action runs from within that call, notes what is on screen in the test's own variables, and
 * accepts or rejects. The checks on those notes come after the call has returned. Queuing must
 * come before the call, since nothing after it runs until the dialog closes.
 */
#include "platform/gui/QtFileDialogs.h"

#include "imaging/ConsolePalette.h"
#include "platform/core/ScreenMetrics.h"
#include "tests/support/TempDir.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// QFileDialog hides the slot it overrides.
void Accept(QDialog& dialog)
{
    // Reached through QDialog, where accept is public. The call is virtual, so QFileDialog's
    // version still runs, with its handling of the typed name and its question about replacing a
    // file.
    dialog.accept();
}

// What a file dialog showed when it came up.
struct Seen {
    QString title;
    QStringList nameFilters;
    QString folder;
    QStringList selected;
    // Starts false, so a test that expects true also fails when its action never ran.
    bool nonNative = false;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    QWidget* parent = nullptr;
};

// Copies the values out, so they can be compared after the call that showed the dialog has
// returned. They are listed in the order of Seen's members; a member added or moved there has to
// be matched here.
Seen Look(const QFileDialog& dialog)
{
    return {dialog.windowTitle(), dialog.nameFilters(), dialog.directory().absolutePath(), dialog.selectedFiles(),
            dialog.testOption(QFileDialog::DontUseNativeDialog), dialog.fileMode(), dialog.acceptMode(),
            dialog.parentWidget()};
}

QString Q(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

void Touch(const fs::path& path)
{
    // The unnamed stream closes at the end of the statement, so the file is complete on disk
    // before a dialog reads the folder. An existing file is cut to this one byte.
    std::ofstream(path) << "x";
}

// GoogleTest builds a new fixture for each test, so an action left waiting in one test cannot fire
// in the next.
class QtFileDialogsTest : public ::testing::Test {
protected:
    // Runs action on the modal dialog of type T once it is on screen. A
    // dialog the action leaves open is cancelled, so that a failing test
    // cannot hang; an action still waiting when the test ends is dropped.
    template <class T>
    void OnDialog(std::function<void(T&)> action)
    {
        // A zero timer fires when an event loop next runs, which is the loop the modal dialog
        // starts inside the call under test. As the timer's context object, m_actions takes a
        // pending action with it when it is destroyed.
        QTimer::singleShot(0, &m_actions, [action] {
            QWidget* modal = QApplication::activeModalWidget();
            // Gives null both when no modal widget is up and when it is of another type, such as a
            // message box where a file dialog was expected.
            T* dialog = qobject_cast<T*>(modal);
            if (!dialog) {
                ADD_FAILURE() << "no " << T::staticMetaObject.className() << " on screen";
                // Closing the unexpected widget ends its loop, so the blocked call can return and
                // the test goes on to fail.
                if (modal)
                    modal->close();
                return;
            }
            action(*dialog);
            // Accept does not always close the dialog: a refused replacement, for one, leaves it
            // up.
            if (dialog->isVisible())
                dialog->reject();
        });
    }

    QObject m_actions;
    CTempDir m_dir;
    CQtFileDialogs m_dialogs;
};

TEST_F(QtFileDialogsTest, OpenFileShowsTheRequestAndGivesTheChosenFile)
{
    Touch(m_dir.Path() / "console.omd");
    Seen seen;
    // Capturing by reference works because the action runs inside OpenFile below, while seen is
    // still alive.
    OnDialog<QFileDialog>([&](QFileDialog& dialog) {
        seen = Look(dialog);
        dialog.selectFile(Q(m_dir.Path() / "console.omd"));
        Accept(dialog);
    });
    // The title holds é as the single byte E9, which is not valid UTF-8, so it has to be decoded
    // from a one-byte character set to match the title checked below.
    const FileDialogRequest request{"Open Caf\xe9", "Ombrix Files (*.omd)|*.omd| All Files (*.*)|*.*|||", "omd",
                                    m_dir.Path().string()};
    EXPECT_EQ(m_dialogs.OpenFile(request), m_dir.File("console.omd"));
    EXPECT_EQ(seen.title, QStringLiteral("Open Caf\u00e9"));
    // The request pairs a label with a pattern, split by bars. The blank before "All Files" is
    // dropped, *.* becomes *, and the surplus bars at the end add no empty filter.
    EXPECT_EQ(seen.nameFilters, QStringList({"Ombrix Files (*.omd)", "All Files (*)"}));
    EXPECT_EQ(seen.folder, Q(m_dir.Path()));
    EXPECT_TRUE(seen.nonNative);
    EXPECT_EQ(seen.mode, QFileDialog::ExistingFile);
    EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptOpen);
}

TEST_F(QtFileDialogsTest, AFileAsInitialPathIsOfferedInItsFolder)
{
    Touch(m_dir.Path() / "console.omd");
    Seen seen;
    OnDialog<QFileDialog>([&](QFileDialog& dialog) {
        seen = Look(dialog);
        // Accepted without choosing anything, so the file returned can only be the one the initial
        // path put forward.
        Accept(dialog);
    });
    EXPECT_EQ(m_dialogs.OpenFile({"Open", "", "", m_dir.File("console.omd")}), m_dir.File("console.omd"));
    EXPECT_EQ(seen.folder, Q(m_dir.Path()));
    EXPECT_EQ(seen.selected, QStringList({Q(m_dir.Path() / "console.omd")}));
}

TEST_F(QtFileDialogsTest, CancellingGivesNothing)
{
    // Each action serves one dialog, so it is queued anew before each of the three calls.
    // Cancelling must give an empty optional, not an empty path.
    OnDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(m_dialogs.OpenFile({"Open", "", "", m_dir.Path().string()}), std::nullopt);
    OnDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(m_dialogs.SaveFile({"Save As", "", "omd", m_dir.Path().string()}), std::nullopt);
    OnDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(m_dialogs.ChooseFolder("Build to", m_dir.Path().string()), std::nullopt);
}

TEST_F(QtFileDialogsTest, SaveFileAddsTheDefaultExtension)
{
    struct Case {
        const char* typed;
        const char* extension;
        const char* saved;
    };
    // The extension is added only to a name that has none: "new" becomes "new.omd", while
    // "notes.txt" stays as typed although the filter offers *.omd alone. With an empty default,
    // "new" is left bare.
    const Case cases[] = {
        {"new", "omd", "new.omd"},
        {"new.omd", "omd", "new.omd"},
        {"notes.txt", "omd", "notes.txt"},
        {"new", "", "new"},
    };
    for (const Case& c : cases) {
        Seen seen;
        OnDialog<QFileDialog>([&](QFileDialog& dialog) {
            seen = Look(dialog);
            dialog.selectFile(c.typed);
            Accept(dialog);
        });
        EXPECT_EQ(m_dialogs.SaveFile({"Save As", "Ombrix Files (*.omd)|*.omd||", c.extension, m_dir.Path().string()}),
                  m_dir.File(c.saved))
            << c.typed;
        EXPECT_EQ(seen.acceptMode, QFileDialog::AcceptSave);
        EXPECT_TRUE(seen.nonNative);
    }
}

TEST_F(QtFileDialogsTest, SaveFileAsksBeforeReplacingTheFileWithItsExtension)
{
    Touch(m_dir.Path() / "console.omd");
    QStringList questions;
    // The question about the name typed without its extension, answered No
    // and then Yes.
    const auto answer = [&](QMessageBox::StandardButton button) {
        // The file dialog's action is still running when this one fires, in the loop of the
        // message box that Accept opens. The box has to offer the button asked for, as button()
        // gives null otherwise.
        OnDialog<QMessageBox>([&questions, button](QMessageBox& box) {
            questions << box.text();
            box.button(button)->click();
        });
    };
    bool bStillOpenAfterNo = false;
    OnDialog<QFileDialog>([&](QFileDialog& dialog) {
        // No file is called "console", only "console.omd", so a question comes up only if the
        // extension is added before the check for an existing file.
        dialog.selectFile("console");
        // Queued before Accept, which does not return until the question has been answered.
        answer(QMessageBox::No);
        Accept(dialog);
        // Read between the two answers: No must bring the user back to the same dialog, from which
        // the second Accept then succeeds.
        bStillOpenAfterNo = dialog.isVisible();
        answer(QMessageBox::Yes);
        Accept(dialog);
    });
    EXPECT_EQ(m_dialogs.SaveFile({"Save As", "", "omd", m_dir.Path().string()}), m_dir.File("console.omd"));
    EXPECT_TRUE(bStillOpenAfterNo);
    // Stops the test here if a question is missing, since the next line reads the first one.
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains("console.omd")) << questions[0].toStdString();
}

TEST_F(QtFileDialogsTest, ChooseFolderGivesAFolder)
{
    fs::create_directory(m_dir.Path() / "build");
    Seen seen;
    OnDialog<QFileDialog>([&](QFileDialog& dialog) {
        seen = Look(dialog);
        EXPECT_TRUE(dialog.testOption(QFileDialog::ShowDirsOnly));
        // Picks the subfolder, so that the result differs from the folder the dialog started in.
        dialog.selectFile(Q(m_dir.Path() / "build"));
        Accept(dialog);
    });
    EXPECT_EQ(m_dialogs.ChooseFolder("Build to", m_dir.Path().string()), m_dir.File("build"));
    EXPECT_EQ(seen.title, "Build to");
    EXPECT_EQ(seen.folder, Q(m_dir.Path()));
    EXPECT_EQ(seen.mode, QFileDialog::Directory);
    EXPECT_TRUE(seen.nonNative);
}

// The names the dialog lists in its folder, in order, once the folder has
// been read (the file system model reads it on a thread of its own) or
// after 5 s.
std::vector<std::string> Listed(QFileDialog& dialog, int expected)
{
    // An object name from inside Qt's own file dialog, which exists only when the dialog is drawn
    // with Qt widgets.
    auto* view = dialog.findChild<QAbstractItemView*>(QStringLiteral("treeView"));
    if (!view)
        return {"no file list"};
    QElapsedTimer clock;
    clock.start();
    // Events have to be processed while waiting, as the rows read on the other thread enter the
    // model through this thread's event loop. The wait looks at the number of rows only, not their
    // order, and on timeout the rows present so far are returned.
    while (view->model()->rowCount(view->rootIndex()) < expected && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<std::string> names;
    // Counts rows under the view's root index, because the model covers the file system and not
    // just this folder.
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names.push_back(view->model()->index(row, 0, view->rootIndex()).data().toString().toStdString());
    return names;
}

// Programs carry no extension here: "Applications (*)" lists every folder
// and file, the programs (an execute bit) right after the folders.
TEST_F(QtFileDialogsTest, TheProgramsFilterListsEverythingProgramsFirst)
{
    fs::create_directory(m_dir.Path() / "tools");
    for (const char* name : {"alpha.txt", "beta-run", "gamma.sh", "Zeta"})
        Touch(m_dir.Path() / name);
    // Sets the owner's execute bit, which a file made by Touch does not have by default.
    fs::permissions(m_dir.Path() / "beta-run", fs::perms::owner_all);
    fs::permissions(m_dir.Path() / "Zeta", fs::perms::owner_all);
    std::vector<std::string> programsFirst, allFiles;
    OnDialog<QFileDialog>([&](QFileDialog& dialog) {
        programsFirst = Listed(dialog, 5);
        dialog.selectNameFilter(QStringLiteral("All Files (*)"));
        // Selecting a filter from code does not send this signal as a user's pick would, so it is
        // sent by hand for whatever listens to it.
        emit dialog.filterSelected(QStringLiteral("All Files (*)"));
        allFiles = Listed(dialog, 5);
        // Typed, as selectFile leaves alone the name field that has the focus.
        dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("Zeta"));
        Accept(dialog);
    });
    // Both filters have the pattern *, so they list the same five entries and differ only in
    // order. The flag set below is what marks the first as the one for programs.
    FileDialogRequest request{"Browse", "Applications (*)|*|All Files (*)|*||", "", m_dir.Path().string()};
    request.firstFilterExecutables = true;
    EXPECT_EQ(m_dialogs.OpenFile(request), m_dir.File("Zeta"));
    // Case is ignored within each group: beta-run comes before Zeta among the programs, and under
    // the plain filter Zeta comes last, after gamma.sh.
    EXPECT_EQ(programsFirst, (std::vector<std::string>{"tools", "beta-run", "Zeta", "alpha.txt", "gamma.sh"}));
    EXPECT_EQ(allFiles, (std::vector<std::string>{"tools", "alpha.txt", "beta-run", "gamma.sh", "Zeta"}));
}

TEST_F(QtFileDialogsTest, DialogsOpenOverTheParent)
{
    // Neither window is ever shown, so neither can be the active one a dialog might fall back on.
    QWidget window;
    QWidget other;
    // Opens a folder dialog just to read its parent. The action leaves it open, and OnDialog then
    // cancels it.
    const auto parentOfNext = [this] {
        QWidget* parent = nullptr;
        OnDialog<QFileDialog>([&](QFileDialog& dialog) { parent = dialog.parentWidget(); });
        m_dialogs.ChooseFolder("Build to", "");
        return parent;
    };
    EXPECT_EQ(parentOfNext(), nullptr) << "no window is active";
    m_dialogs.SetParent(&window);
    EXPECT_EQ(parentOfNext(), &window);
    CQtFileDialogs given(&other);
    QWidget* parent = nullptr;
    OnDialog<QFileDialog>([&](QFileDialog& dialog) { parent = dialog.parentWidget(); });
    given.OpenFile({});
    EXPECT_EQ(parent, &other);
}

LOGFONT Initial()
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Liberation Serif");
    // A negative height is the character height in pixels; 16 pixels are 12 points at 96 pixels
    // per inch.
    lf.lfHeight = -16;
    lf.lfWeight = 400;
    lf.lfUnderline = 1;
    lf.lfQuality = LOGFONT::kNonAntialiasedQuality;
    return lf;
}

TEST_F(QtFileDialogsTest, ChooseFontStartsFromTheInitialFontAndKeepsItsLines)
{
    const int oldPixelsPerInch = CScreenMetrics::LogicalPixelsPerInchY();
    // Fixes the resolution for the conversion from points: 14 * 96 / 72 = 18.67, which rounds to
    // the 19 expected below.
    CScreenMetrics::SetLogicalPixelsPerInchY(96);
    QFont shown;
    bool bNonNative = false;
    // Stays -1 if the action never runs, which the check for 0 then catches.
    int visibleCheckBoxes = -1;
    OnDialog<QFontDialog>([&](QFontDialog& dialog) {
        shown = dialog.currentFont();
        bNonNative = dialog.testOption(QFontDialog::DontUseNativeDialog);
        visibleCheckBoxes = 0;
        // Counts boxes on screen rather than boxes that exist, so hiding them is enough.
        for (const QCheckBox* box : dialog.findChildren<QCheckBox*>())
            visibleCheckBoxes += box->isVisible();
        QFont chosen("Liberation Sans", 14);
        chosen.setBold(true);
        chosen.setItalic(true);
        dialog.setCurrentFont(chosen);
        Accept(dialog);
    });
    const std::optional<LOGFONT> chosen = m_dialogs.ChooseFont(Initial());
    // Restored before the checks, because a failing ASSERT_TRUE leaves the function and later
    // tests would run at 96.
    CScreenMetrics::SetLogicalPixelsPerInchY(oldPixelsPerInch);

    EXPECT_EQ(shown.family(), "Liberation Serif");
    EXPECT_TRUE(bNonNative);
    EXPECT_EQ(visibleCheckBoxes, 0) << "underline and strike-out are not offered";
    ASSERT_TRUE(chosen);
    EXPECT_STREQ(chosen->lfFaceName, "Liberation Sans");
    EXPECT_EQ(chosen->lfHeight, -19);  // 14 points at 96 pixels per inch
    EXPECT_EQ(chosen->lfWeight, 700);
    EXPECT_EQ(chosen->lfItalic, 1);
    // The font picked in the dialog has no underline; this one comes from Initial(), as does the
    // quality.
    EXPECT_EQ(chosen->lfUnderline, 1);
    EXPECT_EQ(chosen->lfStrikeOut, 0);
    EXPECT_EQ(chosen->lfQuality, LOGFONT::kNonAntialiasedQuality);
}

TEST_F(QtFileDialogsTest, CancellingTheFontDialogGivesNothing)
{
    OnDialog<QFontDialog>([](QFontDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(m_dialogs.ChooseFont(Initial()), std::nullopt);
}

}  // namespace

namespace {

TEST_F(QtFileDialogsTest, APictureDialogPreviewsTheCurrentPictureInConsoleColours)
{
    // Off the palette: the preview shows console colours only.
    QImage picture(20, 10, QImage::Format_RGB32);
    picture.fill(qRgb(0x10, 0xF0, 0x08));
    ASSERT_TRUE(picture.save(Q(m_dir.Path() / "green.png")));
    Touch(m_dir.Path() / "notes.txt");
    // Hides the outer Seen within this test. textShown starts true, so the final check fails
    // unless the action has run and found the preview empty.
    struct Seen {
        bool hasPreview = false;
        QImage green;
        bool textShown = true;
    };
    for (const bool wanted : {true, false}) {
        Seen seen;
        OnDialog<QFileDialog>([&](QFileDialog& dialog) {
            auto* preview = dialog.findChild<QLabel*>(QStringLiteral("picturePreview"));
            seen.hasPreview = preview != nullptr;
            if (!preview)
                return;
            // Sent by hand in place of the user moving to a file in the list.
            emit dialog.currentChanged(Q(m_dir.Path() / "green.png"));
            // Taken before the next signal, which replaces what the label shows.
            seen.green = preview->pixmap().toImage();
            emit dialog.currentChanged(Q(m_dir.Path() / "notes.txt"));
            seen.textShown = !preview->pixmap().isNull();
        });
        FileDialogRequest request{"Pick", "Pictures (*.png)|*.png||", "", m_dir.Path().string()};
        request.previewPictures = wanted;
        // The action never accepts, so the dialog ends by being cancelled and the result is of no
        // interest.
        m_dialogs.OpenFile(request);
        EXPECT_EQ(seen.hasPreview, wanted);
        if (!wanted)
            continue;
        // A picture this small must be shown at its own size; stopping here also keeps the loops
        // below within the image.
        ASSERT_EQ(seen.green.size(), QSize(20, 10));
        // qRgb makes opaque values, so the pixels get full alpha before the lookup, whatever alpha
        // the preview image carries.
        std::set<QRgb> console;
        const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
        for (int i = 0; i < 256; ++i)
            console.insert(qRgb(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x)
                ASSERT_EQ(console.count(seen.green.pixel(x, y) | 0xFF000000u), 1u) << x << "," << y;
        EXPECT_FALSE(seen.textShown) << "a file that is no picture shows nothing";
    }
}

}  // namespace
