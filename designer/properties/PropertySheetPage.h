#pragma once

#include "platform/core/Color.h"
#include "imaging/PaletteConverter.h"
#include "resources/StringNumbers.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class CFileDialogs;
class CMessageBox;
class CSoundOutput;

namespace designer {

class CColorButton;
class CPropertyEnvironment;
class CFieldExchange;
class CPropertyEditors;
class CSheetSoundButton;

// One page of a property sheet. The page holds its values from its
// construction; its controls are made only when the sheet first shows it,
// so a page the user never opened still gives back what it started with.
// The sheet calls the virtuals: OnInitDialog once, OnSetActive each time
// the page comes to the front, OnKillActive when the user leaves it (false
// keeps the user there), OnOK for every page that was shown when the sheet
// is accepted, OnHelp for the sheet's Help button.
class CPropertySheetPage : public QWidget {
public:
    // boxes: where the page's messages go; title: the tab's label;
    // templateSize: the page in dialog units.
    CPropertySheetPage(CMessageBox& boxes, const std::string& title, QSize templateSize);

    const QString& Title() const { return m_title; }
    CMessageBox& Boxes() const { return m_boxes; }
    bool IsCreated() const { return m_bCreated; }
    // Makes the controls (once).
    void Create();

    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    virtual void OnHelp() {}

    // The control with that number, once the page is created.
    template <class T>
    T* Control(int id) const
    {
        return findChild<T*>(QString::number(id), Qt::FindDirectChildrenOnly);
    }
    // Gives the focus to the first control that takes it.
    void FocusFirstControl();

    // The open-file dialogs of the pages (and of the image dialog) for a
    // wave file ("Select Sound File") and a bitmap (titled by the string
    // of that number), starting from current: the chosen full path,
    // nothing on Cancel or for a path longer than the field's maxBytes (the
    // user has been told: nothing is cut).
    static constexpr int kSelectBackgroundImage = 61233;
    static std::optional<std::string> BrowseSound(CMessageBox& boxes, CFileDialogs& dialogs, const std::string& current,
                                                  std::size_t maxBytes = 255);
    // A bitmap may be chosen among pictures of any format: one that is no
    // console bitmap is imported into the project (CPictureImport) and
    // the imported bitmap's path is given, converted as the preferences
    // say unless told.
    static constexpr int kPictureFilter = strings::designer::kPicturesFilter;
    static std::optional<std::string> BrowseBitmap(const CPropertyEnvironment& env, const std::string& current,
                                                   std::size_t maxBytes = 255, int title = kSelectBackgroundImage,
                                                   std::optional<CPaletteConverter::Dither> dither = std::nullopt);

protected:
    virtual void OnInitDialog() = 0;
    // Pairs the page's values with its controls, both ways; the page has
    // no fields unless it says so.
    virtual void Exchange(CFieldExchange& dx);
    // Puts the values into the controls.
    void ShowValues();
    // Takes the controls' values back; false when a field was refused (the
    // user has been told, the field has the focus).
    bool ReadControls();

    // A browse button's work for a sound or bitmap field: what was typed
    // counts (the dialog starts from it, the other fields keep it); the
    // file chosen goes into file and is shown. dialogs shows the dialog.
    enum class FileKind { kSound };
    void BrowseInto(CFileDialogs& dialogs, std::string& file, FileKind kind, std::size_t maxBytes = 255);
    void BrowseBitmapInto(const CPropertyEnvironment& env, std::string& file);
    // A colour button's work: the chooser starts from color; the colour
    // chosen goes into color and onto the button.
    void ChooseColorFor(CPropertyEditors& editors, CColorButton* button, COLORREF& color);

    // Controls placed by their template rectangles (dialog units), in tab
    // order. A width of 0 takes what the control's text needs.
    QLabel* AddLabel(const std::string& text, int x, int y, int width = 0, int height = 8);
    QLineEdit* AddEdit(int id, int x, int y, int width, int height = 12);
    // An edit taking digits only.
    QLineEdit* AddNumberEdit(int id, int x, int y, int width, int height = 12);
    QPushButton* AddButton(int id, const std::string& text, int x, int y, int width, int height = 14);
    QCheckBox* AddCheckBox(int id, const std::string& text, int x, int y, int width = 0, int height = 10);
    QRadioButton* AddRadioButton(int id, const std::string& text, int x, int y, int width = 0, int height = 10);
    // A sound page's play button (its top-left at x, y), named for the
    // screen reader: it plays file as typed, once the page's fields read.
    CSheetSoundButton* AddPlayButton(CSoundOutput& sounds, int id, const char* name, const std::string& file, int x,
                                     int y);
    // A drop-down list (not sorted); only its width is the template's, a
    // closed list being as high as an edit.
    QComboBox* AddDropList(int id, int x, int y, int width);
    QGroupBox* AddGroupBox(const std::string& text, int x, int y, int width, int height);
    // The background pages' untied "BG Color" button, at the top-left of
    // the template's hidden place for it (x, y): as large as its caption
    // plus 5 pixels above and below and 15 at the right, for the swatch.
    CColorButton* AddColorButton(int id, int x, int y, COLORREF color);
    // Where a template rectangle lies on the page, in pixels.
    static QRect Place(int x, int y, int width, int height);

    // The sound pages' check: a sound switched on without a file name is
    // refused (the user told, field focused; false). The checks the pages
    // share with the dialogs are CFieldExchange's.
    bool CheckSoundNamed(bool hasSound, const std::string& name, QWidget* field) const;
    // The caption of the pages' messages.
    static const std::string& MessageCaption();

private:
    void Position(QWidget* control, int x, int y, int width, int height);

    CMessageBox& m_boxes;
    QString m_title;
    bool m_bCreated = false;
};

}  // namespace designer
