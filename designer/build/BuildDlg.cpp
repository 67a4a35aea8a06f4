/*
 * Lays out the build dialog in font-dependent units and keeps its text boxes in step with a set of
 * build paths. Typing a new folder name or choosing a base folder goes into m_paths, which works
 * out the dependent paths, and the result is written back to the boxes. A flag shared by the
 * handlers stops that writing back from counting as typing. Build runs the name checks, then
 * settles the folder, and closes the dialog only when both went through and the user agreed to any
 * question.
 */
#include "designer/build/BuildDlg.h"

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"
#include "designer/build/BuildEnvironment.h"

#include <QCheckBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace designer {

namespace {

// The dialog's size and where its controls sit, in dialog units: a
// quarter of the font's average character width across, an eighth of its
// height down.
constexpr int kWidth = 234;
// The bottom buttons start at 195 and are 14 high, which leaves the margin of 7 below them.
constexpr int kHeight = 216;
constexpr int kMargin = 7;
constexpr int kBoxHeight = 12;
constexpr int kButtonHeight = 14;
constexpr int kFullWidth = kWidth - 2 * kMargin;
constexpr int kProgramFileLimit = 100;
// The labels beside the two boxes the user types into: room for "Program
// File Name:" in a face wider than the average letter says.
constexpr int kLabelWidth = 82;
// 7 + 82 + 1 = 90, so the program file box is 234 - 7 - 90 = 137 units wide and ends at the right
// margin.
constexpr int kBoxLeft = kMargin + kLabelWidth + 1;

// Decodes file-system bytes for display. The read-only boxes are never read back, so their paths
// keep their original bytes even where decoding loses some.
QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string ToPath(const QString& text)
{
    return QFile::encodeName(text).toStdString();
}

const std::string& Caption()
{
    return DesignerStrings().Text(57344);
}

}  // namespace

// Works on its own copy of the paths, which the caller reads back through Paths() once the dialog
// is accepted. env is held by reference and must outlive the dialog.
CBuildDlg::CBuildDlg(CBuildPaths paths, CBuildEnvironment& env, QWidget* parent)
    : QDialog(parent), m_paths(std::move(paths)), m_env(env)
{
    setObjectName(QStringLiteral("171"));
    setWindowTitle(QStringLiteral("Data File Location"));
    const QFontMetrics metrics(font());
    // Averages the 52 letters' width, rounded to the nearest pixel: an advance of 390 gives 390 /
    // 26 = 15, and (15 + 1) / 2 = 8. Both base units must be set before the first control is
    // added, since every position is computed from them; the minimum of 1 keeps sizes from
    // collapsing to zero.
    m_nBaseX = std::max(1, (metrics.horizontalAdvance(
                                QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2);
    m_nBaseY = std::max(1, metrics.height());

    AddLabel("Ombrix Build Directory:", kMargin, 7, kFullWidth);
    m_pBuildDir = AddBox(kBuildDir, true, kMargin, 17, kFullWidth);
    AddLabel("New Folder:", kMargin, 37, kLabelWidth);
    // The width comes to 234 - 7 - 22 - 90 = 115, so the box ends at 205 and leaves 4 units before
    // the "..." button at 209.
    m_pNewFolder = AddBox(kNewFolder, false, kBoxLeft, 35, kWidth - kMargin - 22 - kBoxLeft);
    AddButton(kBrowse, "...", kWidth - kMargin - 18, 35, 18);
    AddLabel("Program File Name:", kMargin, 54, kLabelWidth);
    m_pProgramFile = AddBox(kProgramFile, false, kBoxLeft, 52, kWidth - kMargin - kBoxLeft);
    m_pProgramFile->setMaxLength(kProgramFileLimit);
    AddLabel("Ombrix Program File Path:", kMargin, 70, kFullWidth);
    m_pProgramDir = AddBox(kProgramDir, true, kMargin, 80, kFullWidth);
    AddLabel("Ombrix Data File:", kMargin, 96, kFullWidth);
    m_pDataFile = AddBox(kDataFile, true, kMargin, 106, kFullWidth);
    AddLabel("Archive File:", kMargin, 122, kFullWidth);
    m_pArchiveFile = AddBox(kArchiveFile, true, kMargin, 132, kFullWidth);
    AddLabel("Autoplay Script:", kMargin, 148, kFullWidth);
    m_pAutoplayFile = AddBox(kAutoplayFile, true, kMargin, 158, kFullWidth);
    m_pDiscImage = new QCheckBox(QString::fromStdString(DesignerStrings().Text(61390)), this);
    m_pDiscImage->setObjectName(QString::number(kDiscImage));
    m_pDiscImage->setGeometry(DialogRect(kMargin, 175, kFullWidth, kBoxHeight));

    // Build and Cancel pass 0 to AddButton because they are named by text here instead of by
    // number.
    QPushButton* build = AddButton(0, "Build", kMargin, 195, 50);
    build->setObjectName(QStringLiteral("IDOK"));
    build->setDefault(true);
    connect(build, &QPushButton::clicked, this, &CBuildDlg::accept);
    QPushButton* cancel = AddButton(0, "Cancel", (kWidth - 50) / 2, 195, 50);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    connect(cancel, &QPushButton::clicked, this, &CBuildDlg::reject);
    connect(AddButton(kHelp, "Help", kWidth - kMargin - 50, 195, 50), &QPushButton::clicked, this,
            [this] { m_env.LaunchTutorial(52); });
    // The button's pointer was not kept, so it is found again by the object name AddButton gave
    // it; it must already exist under that number.
    connect(findChild<QPushButton*>(QString::number(kBrowse)), &QPushButton::clicked, this, &CBuildDlg::OnBrowse);
    connect(m_pNewFolder, &QLineEdit::textChanged, this, &CBuildDlg::OnNewFolderChanged);
    setFixedSize(DialogRect(0, 0, kWidth, kHeight).size());
    FieldsToControls();
    // The paths above it are only shown: the user starts with the new
    // folder's name.
    m_pNewFolder->setFocus(Qt::OtherFocusReason);
}

// Multiplies before dividing, to lose less to whole-number division. With base units 7 and 16, the
// full 234 by 216 becomes 409 by 432 pixels.
QRect CBuildDlg::DialogRect(int x, int y, int width, int height) const
{
    return QRect(x * m_nBaseX / 4, y * m_nBaseY / 8, width * m_nBaseX / 4, height * m_nBaseY / 8);
}

void CBuildDlg::AddLabel(const char* text, int x, int y, int width)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    // Eight units are one font height; half as much is added below, so a height of 16 gives a
    // label of 24 pixels. Its lower edge may run under the box beneath, which is created later and
    // so lies on top.
    label->setGeometry(DialogRect(x, y, width, 8).adjusted(0, 0, 0, m_nBaseY / 2));
}

QLineEdit* CBuildDlg::AddBox(int id, bool readOnly, int x, int y, int width)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::number(id));
    box->setReadOnly(readOnly);
    box->setGeometry(DialogRect(x, y, width, kBoxHeight));
    return box;
}

QPushButton* CBuildDlg::AddButton(int id, const char* text, int x, int y, int width)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    if (id != 0)
        button->setObjectName(QString::number(id));
    // Otherwise a push button in a dialog becomes the default when it gets the focus, and Return
    // would press it instead of Build.
    button->setAutoDefault(false);
    button->setGeometry(DialogRect(x, y, width, kButtonHeight));
    return button;
}

// The choice lives in the check box alone, not in the paths, so it has to be asked while the
// dialog still exists.
bool CBuildDlg::WritesDiscImage() const
{
    return m_pDiscImage->isChecked();
}

void CBuildDlg::FieldsToControls()
{
    // Setting the new folder box emits textChanged. Without the flag, OnNewFolderChanged would run
    // halfway through and read the program file box, not yet refreshed, back over the new value.
    m_bUpdating = true;
    const auto show = [](QLineEdit* box, const std::string& value) {
        // Setting the text moves the cursor to the end, so an unchanged box is left alone;
        // otherwise typing in the middle of the folder name would lose its place at each key.
        if (box->text() != FromPath(value))
            box->setText(FromPath(value));
    };
    show(m_pDataFile, m_paths.m_strDataFile);
    show(m_pBuildDir, m_paths.m_strBuildDir);
    show(m_pArchiveFile, m_paths.m_strArchiveFile);
    show(m_pProgramDir, m_paths.m_strProgramDir);
    show(m_pNewFolder, m_paths.m_strNewFolder);
    show(m_pProgramFile, m_paths.m_strProgramFile);
    show(m_pAutoplayFile, m_paths.m_strAutoplayFile);
    m_bUpdating = false;
}

void CBuildDlg::ControlsToFields()
{
    // The other boxes are read-only: they only ever show the fields.
    m_paths.m_strNewFolder = ToPath(m_pNewFolder->text());
    m_paths.m_strProgramFile = ToPath(m_pProgramFile->text());
}

void CBuildDlg::OnNewFolderChanged()
{
    if (m_bUpdating)
        return;
    // Reads both typed boxes first: the program file box has no change handler, and
    // FieldsToControls would otherwise put its older name back.
    ControlsToFields();
    m_paths.Compose();
    FieldsToControls();
}

void CBuildDlg::OnBrowse()
{
    const std::optional<std::string> folder =
        m_env.Dialogs().ChooseFolder("Select a Build Folder", m_paths.m_strBaseFolder);
    // A cancelled choice leaves the fields and the typed text as they were.
    if (!folder)
        return;
    // Saves what was typed before the boxes are rewritten from the fields.
    ControlsToFields();
    m_paths.SetBaseFolder(*folder);
    FieldsToControls();
}

// Shows the reason, then selects the text of the box at fault so that the next key replaces it.
// The dialog stays open.
void CBuildDlg::Refuse(const BuildRefusal& refusal)
{
    ShowMessage(m_env.Boxes(), refusal.message.Text(), Caption());
    QLineEdit* box = refusal.focus == BuildField::NewFolder ? m_pNewFolder : m_pProgramFile;
    box->setFocus();
    box->selectAll();
}

// Each early return keeps the dialog open for another try.
void CBuildDlg::accept()
{
    ControlsToFields();
    // Names are checked before SettleFolder, which may create the folder, so a refused name leaves
    // nothing behind on disk.
    if (const std::optional<BuildRefusal> refusal = m_paths.CheckNames()) {
        Refuse(*refusal);
        return;
    }
    switch (m_paths.SettleFolder()) {
    // An empty folder that already exists gets the same question as one holding a console; only a
    // folder created just now goes on unasked.
    case BuildFolderState::Empty:
    case BuildFolderState::HoldsConsole:
        if (ShowMessage(m_env.Boxes(), m_paths.OverwriteQuestion().Text(), Caption(), MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return;
        break;
    case BuildFolderState::HoldsOthers:
        // Not a console's folder: Return keeps its files.
        if (ShowMessage(m_env.Boxes(), m_paths.ForeignFilesQuestion().Text(), Caption(),
                        MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes)
            return;
        break;
    case BuildFolderState::Created: break;
    case BuildFolderState::CannotCreate: ShowMessage(m_env.Boxes(), m_paths.CreateFailure().Text(), Caption()); return;
    }
    // The base class's version is named explicitly, since a plain accept() would call this method
    // again. It ends exec() with Accepted, on which the caller starts the build.
    QDialog::accept();
}

}  // namespace designer
