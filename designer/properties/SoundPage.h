#pragma once

#include "designer/properties/PropertySheetPage.h"

#include <cstddef>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
class CFileDialogs;
class CMessageBox;
class CSoundOutput;

namespace designer {

class CFieldExchange;
class CSheetSoundButton;

// A page with one wave file: a "Has Sound" box and the file's field with
// its browse and play buttons, which work only while the box is checked.
// Leaving the page with the box checked needs a file name. The frame
// sheet's and the project settings' sound pages are laid out from it; what
// they start with and what OK does with the values is theirs.
class CSoundPage : public CPropertySheetPage {
public:
    bool OnKillActive() override;

    static constexpr int kHasSound = 1008;
    static constexpr int kSound = 1038;
    static constexpr int kBrowse = 1045;
    static constexpr int kPlay = 1080;

    bool m_bHasSound;
    std::string m_strSound;

protected:
    // Where the controls sit across (dialog units) and what they say; the
    // rows are the same on both pages.
    struct Layout {
        const char* hasSoundCaption;
        int hasSoundWidth;  // 0: as its caption needs
        const char* fileLabel;
        int fileX;
        int fileWidth;
        int browseX;
        int playX;
    };
    // textLimit: the field's stored bytes, also for a browsed path; boxes
    // and dialogs show the page's messages and its browse dialog, sounds
    // plays the file.
    CSoundPage(CMessageBox& boxes, CFileDialogs& dialogs, CSoundOutput& sounds, const std::string& title,
               QSize templateSize, const Layout& layout, std::size_t textLimit, bool hasSound, std::string sound);

    void OnInitDialog() override;
    void Exchange(CFieldExchange& dx) override;
    // The field and its buttons follow the box as it is now.
    void ApplyEnabling();

private:
    CFileDialogs& m_dialogs;
    CSoundOutput& m_sounds;
    Layout m_layout;
    std::size_t m_nTextLimit;
    QCheckBox* m_pHasSound = nullptr;
    QLineEdit* m_pSound = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CSheetSoundButton* m_pPlay = nullptr;
};

}  // namespace designer
