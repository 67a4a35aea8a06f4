/*
 * Gives a sheet's pages their life cycle, their controls and their browse and colour buttons. A
 * derived page makes its controls in OnInitDialog with the Add helpers and pairs them with its
 * values in Exchange, which ShowValues and ReadControls run in opposite directions. The browse
 * functions read the controls first, let the user choose, then store the choice and show the
 * values again. BrowseSound and BrowseBitmap are static, so a dialog that is no page can use them
 * too.
 */
#include "designer/properties/PropertySheetPage.h"

#include "platform/core/FileDialogs.h"
#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/properties/SheetSoundButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdint>

namespace designer {

CPropertySheetPage::CPropertySheetPage(CMessageBox& boxes, const std::string& title, QSize templateSize)
    : m_boxes(boxes), m_title(QString::fromStdString(title))
{
    // Set before any control is made: the children inherit the font, and the widths taken from
    // size hints depend on it.
    setFont(DialogFont());
    // The sheet is as large as its largest page, shown or not.
    setMinimumSize(Place(0, 0, templateSize.width(), templateSize.height()).size());
}

void CPropertySheetPage::Create()
{
    if (m_bCreated)
        return;
    // Set before OnInitDialog, so that a call to Create from inside it returns at once.
    m_bCreated = true;
    OnInitDialog();
}

void CPropertySheetPage::Exchange(CFieldExchange&) {}

void CPropertySheetPage::ShowValues()
{
    CFieldExchange dx(m_boxes, CFieldExchange::kShow);
    Exchange(dx);
}

bool CPropertySheetPage::ReadControls()
{
    CFieldExchange dx(m_boxes, CFieldExchange::kRead);
    Exchange(dx);
    // Exchange itself returns nothing; a refused field is remembered by the exchange object and
    // asked for here.
    return !dx.Failed();
}

void CPropertySheetPage::BrowseInto(CFileDialogs& dialogs, std::string& file, FileKind kind, std::size_t maxBytes)
{
    // ShowValues below rewrites the paired controls from the page's values, so text typed but not
    // yet read would be lost. A refused field ends the browse before the dialog opens.
    if (!ReadControls())
        return;
    (void)kind;  // sounds only: pictures are imported into the project (BrowseBitmapInto)
    if (const std::optional<std::string> chosen = BrowseSound(m_boxes, dialogs, file, maxBytes)) {
        file = *chosen;
        ShowValues();
    }
}

void CPropertySheetPage::BrowseBitmapInto(const CPropertyEnvironment& env, std::string& file)
{
    if (!ReadControls())
        return;
    if (const std::optional<std::string> chosen = BrowseBitmap(env, file)) {
        file = *chosen;
        ShowValues();
    }
}

// Works on the colour and its button alone: no field is read or rewritten, so a half-typed value
// elsewhere neither blocks the chooser nor gets lost. On Cancel the colour stays and the button is
// merely repainted.
void CPropertySheetPage::ChooseColorFor(CPropertyEditors& editors, CColorButton* button, COLORREF& color)
{
    if (const std::optional<COLORREF> chosen = editors.ChooseColor(color, window())) {
        color = *chosen;
        button->SetColor(color);
    }
    button->update();
}

void CPropertySheetPage::FocusFirstControl()
{
    // Qualified because the member of the same name hides the free function.
    designer::FocusFirstControl(this);
}

QRect CPropertySheetPage::Place(int x, int y, int width, int height)
{
    return DialogUnitsToPixels(QRect(x, y, width, height));
}

CColorButton* CPropertySheetPage::AddColorButton(int id, int x, int y, COLORREF color)
{
    const QString caption = QString::fromStdString(DesignerStrings().Text(strings::designer::kBackgroundColourLabel));
    const QRect text = QFontMetrics(font()).boundingRect(caption);
    const QPoint corner = Place(x, y, 0, 0).topLeft();
    auto* button = new CColorButton(caption, this);
    button->setObjectName(QString::number(id));
    button->SetUntied(true);
    // A caption measuring 50 by 13 pixels with its corner at (10, 40) gives a button at (10, 35),
    // 65 by 23 in size: moving it up by 5 spreads the extra height evenly around the text.
    button->setGeometry(corner.x(), corner.y() - 5, text.width() + 15, text.height() + 10);
    button->SetColor(color);
    button->show();
    return button;
}

// Refuses only a sound that is switched on and has an empty name; with the sound off, the name
// does not matter.
bool CPropertySheetPage::CheckSoundNamed(bool hasSound, const std::string& name, QWidget* field) const
{
    // Whether the file plays is tried by Play only.
    if (!hasSound || !name.empty())
        return true;
    ShowMessage(m_boxes, DesignerStrings().Format(CSheetSoundButton::kMessageCannotPlay, {name}), MessageCaption());
    CFieldExchange::FocusField(field);
    return false;
}

namespace {

// An extension of the string table (".wav") as the dialogs take it.
std::string WithoutDot(const std::string& extension)
{
    // ".wav" gives "wav". For a text that is empty or all dots the search finds nothing, and the
    // minimum turns that into the text's size, so substr returns an empty string instead of
    // throwing.
    return extension.substr(std::min(extension.size(), extension.find_first_not_of('.')));
}

// Shows an open-file dialog described by three string numbers. A path of exactly maxBytes is
// accepted, one byte more is refused with a message; the caller gets the same empty result for
// that as for Cancel.
std::optional<std::string> Browse(CMessageBox& boxes, CFileDialogs& dialogs, int title, int filter, int extension,
                                  const std::string& current, std::size_t maxBytes)
{
    const CStringTable& strings = DesignerStrings();
    std::optional<std::string> chosen = dialogs.OpenFile(
        {strings.Text(title), strings.Text(filter), WithoutDot(strings.Text(extension)), current});
    if (chosen && chosen->size() > maxBytes) {
        ShowMessage(boxes, strings.Format(CFieldExchange::kPathTooLong, {*chosen, std::int64_t(maxBytes)}),
                    strings.Text(57344));
        return std::nullopt;
    }
    return chosen;
}

}  // namespace

std::optional<std::string> CPropertySheetPage::BrowseSound(CMessageBox& boxes, CFileDialogs& dialogs,
                                                           const std::string& current, std::size_t maxBytes)
{
    return Browse(boxes, dialogs, 61231, 61230, 61229, current, maxBytes);
}

// Does not go through Browse: the request asks for picture previews, and the length that counts is
// that of the imported path, the one the field will hold, not that of the file chosen. An import
// that gives nothing is passed on as nothing, without a message from here.
std::optional<std::string> CPropertySheetPage::BrowseBitmap(const CPropertyEnvironment& env, const std::string& current,
                                                            std::size_t maxBytes, int title,
                                                            std::optional<CPaletteConverter::Dither> dither)
{
    const CStringTable& strings = DesignerStrings();
    FileDialogRequest request{strings.Text(title), strings.Text(kPictureFilter), WithoutDot(strings.Text(61211)), current};
    request.previewPictures = true;
    const std::optional<std::string> chosen = env.Dialogs().OpenFile(request);
    if (!chosen)
        return std::nullopt;
    const std::optional<std::string> imported = CPictureImport::ImportChosen(env, *chosen, dither);
    if (imported && imported->size() > maxBytes) {
        ShowMessage(env.Boxes(), strings.Format(CFieldExchange::kPathTooLong, {*imported, std::int64_t(maxBytes)}),
                    strings.Text(57344));
        return std::nullopt;
    }
    return imported;
}

const std::string& CPropertySheetPage::MessageCaption()
{
    return DesignerStrings().Text(strings::designer::kDesignerName);
}

// Gives a control its place and shows it. The text must already be set, because a width of 0 is
// replaced by the size hint's; the height still comes from the template.
void CPropertySheetPage::Position(QWidget* control, int x, int y, int width, int height)
{
    QRect r = Place(x, y, width, height);
    if (width == 0)
        r.setWidth(control->sizeHint().width());
    control->setGeometry(r);
    FitText(control);
    // Qt leaves a child hidden when it is added to a parent that is already visible, so it is
    // shown explicitly.
    control->show();
}

QLabel* CPropertySheetPage::AddLabel(const std::string& text, int x, int y, int width, int height)
{
    auto* label = new QLabel(QString::fromStdString(text), this);
    Position(label, x, y, width, height);
    return label;
}

QLineEdit* CPropertySheetPage::AddEdit(int id, int x, int y, int width, int height)
{
    auto* edit = new QLineEdit(this);
    // The number as object name is what Control looks up, among the page's direct children only: a
    // control given another parent would not be found.
    edit->setObjectName(QString::number(id));
    Position(edit, x, y, width, height);
    return edit;
}

QLineEdit* CPropertySheetPage::AddNumberEdit(int id, int x, int y, int width, int height)
{
    QLineEdit* edit = AddEdit(id, x, y, width, height);
    CFieldExchange::AcceptDigitsOnly(edit);
    return edit;
}

QPushButton* CPropertySheetPage::AddButton(int id, const std::string& text, int x, int y, int width, int height)
{
    auto* button = new QPushButton(QString::fromStdString(text), this);
    button->setObjectName(QString::number(id));
    // Return stays with the sheet's OK whichever button has the focus.
    button->setAutoDefault(false);
    Position(button, x, y, width, height);
    return button;
}

QCheckBox* CPropertySheetPage::AddCheckBox(int id, const std::string& text, int x, int y, int width, int height)
{
    auto* box = new QCheckBox(QString::fromStdString(text), this);
    box->setObjectName(QString::number(id));
    Position(box, x, y, width, height);
    return box;
}

// Qt lets radio buttons with the same parent exclude one another. Those made here all belong to
// the page, whatever group box is drawn around them, so separate choices on one page need a
// QButtonGroup each.
QRadioButton* CPropertySheetPage::AddRadioButton(int id, const std::string& text, int x, int y, int width, int height)
{
    auto* button = new QRadioButton(QString::fromStdString(text), this);
    button->setObjectName(QString::number(id));
    Position(button, x, y, width, height);
    return button;
}

CSheetSoundButton* CPropertySheetPage::AddPlayButton(CSoundOutput& sounds, int id, const char* name,
                                                     const std::string& file, int x, int y)
{
    auto* button = new CSheetSoundButton(
        m_boxes, sounds,
        [this, &file]() -> std::optional<std::string> {
            if (!ReadControls())
                return std::nullopt;
            return file;
        },
        this);
    button->setObjectName(QString::number(id));
    button->setAccessibleName(QString::fromUtf8(name));
    // Only the corner comes from the template; the button keeps its own size.
    button->move(Place(x, y, 0, 0).topLeft());
    button->show();
    return button;
}

QComboBox* CPropertySheetPage::AddDropList(int id, int x, int y, int width)
{
    auto* list = new QComboBox(this);
    list->setObjectName(QString::number(id));
    list->setEditable(false);
    Position(list, x, y, width, 12);
    return list;
}

QGroupBox* CPropertySheetPage::AddGroupBox(const std::string& text, int x, int y, int width, int height)
{
    auto* group = new QGroupBox(QString::fromStdString(text), this);
    // A frame only: the controls inside are the page's, as in the template,
    // made after it so that they are drawn over it.
    Position(group, x, y, width, height);
    return group;
}

}  // namespace designer
