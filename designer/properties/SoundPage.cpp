/*
 * Runs a page with one optional wave file: a box that switches the sound on, and a name field with
 * browse and play buttons. The members hold the values, Exchange ties them to the controls, and
 * ApplyEnabling makes the other controls follow the box. Derived pages supply layout and starting
 * values, call ApplyEnabling when they are shown, and store the members on OK.
 */
#include "designer/properties/SoundPage.h"

#include "designer/properties/FieldExchange.h"
#include "designer/properties/SheetSoundButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace designer {

namespace {

// The rows of the box, the label and the field with its buttons.
constexpr int kHasSoundY = 22;
constexpr int kLabelY = 38;
constexpr int kFileY = 49;
// One unit above the field's row.
constexpr int kButtonsY = 48;
constexpr int kBrowseWidth = 14;

}  // namespace

CSoundPage::CSoundPage(CMessageBox& boxes, CFileDialogs& dialogs, CSoundOutput& sounds, const std::string& title,
                       QSize templateSize, const Layout& layout, std::size_t textLimit, bool hasSound,
                       std::string sound)
    : CPropertySheetPage(boxes, title, templateSize),
      m_bHasSound(hasSound),
      m_strSound(std::move(sound)),
      m_dialogs(dialogs),
      m_sounds(sounds),
      m_layout(layout),
      m_nTextLimit(textLimit)
{
}

void CSoundPage::OnInitDialog()
{
    m_pHasSound = AddCheckBox(kHasSound, m_layout.hasSoundCaption, 7, kHasSoundY, m_layout.hasSoundWidth);
    AddLabel(m_layout.fileLabel, 7, kLabelY);
    m_pSound = AddEdit(kSound, m_layout.fileX, kFileY, m_layout.fileWidth);
    m_pBrowse = AddButton(kBrowse, "...", m_layout.browseX, kButtonsY, kBrowseWidth);
    m_pPlay = AddPlayButton(m_sounds, kPlay, "Play Mouseover", m_strSound, m_layout.playX, kButtonsY);

    // Runs after all the controls are made, since Exchange uses their pointers.
    ShowValues();
    connect(m_pHasSound, &QCheckBox::clicked, this, &CSoundPage::ApplyEnabling);
    // The browse call gets the same length limit as typed text.
    connect(m_pBrowse, &QPushButton::clicked, this,
            [this] { BrowseInto(m_dialogs, m_strSound, FileKind::kSound, m_nTextLimit); });
}

void CSoundPage::Exchange(CFieldExchange& dx)
{
    dx.Check(m_pHasSound, m_bHasSound);
    dx.Text(m_pSound, m_strSound, m_nTextLimit);
}

void CSoundPage::ApplyEnabling()
{
    // A click changes only the box itself, so the controls are read first; otherwise m_bHasSound
    // would still have the value from before the click.
    ReadControls();
    m_pSound->setEnabled(m_bHasSound);
    m_pBrowse->setEnabled(m_bHasSound);
    m_pPlay->setEnabled(m_bHasSound);
}

bool CSoundPage::OnKillActive()
{
    // The name check relies on the members just read, so it runs only when reading succeeded.
    return ReadControls() && CheckSoundNamed(m_bHasSound, m_strSound, m_pSound);
}

}  // namespace designer
