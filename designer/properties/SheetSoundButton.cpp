/*
 * Makes a speaker button that starts a wave file and stops it again, through a sound output that
 * others use too. A click either stops the button's own sound or asks the page for a file name,
 * starts it and reports a failure. m_bStarted records that this button started a sound, and each
 * stop is decided on it.
 */
#include "designer/properties/SheetSoundButton.h"

#include "platform/core/MessageBox.h"
#include "platform/core/SoundOutput.h"
#include "resources/StringTables.h"

#include <QDialog>

namespace designer {

CSheetSoundButton::CSheetSoundButton(CMessageBox& boxes, CSoundOutput& sounds, FileName fileName, QWidget* parent)
    : CSheetBitmapButton(Speaker(), parent), m_boxes(boxes), m_sounds(sounds), m_fileName(std::move(fileName))
{
    connect(this, &QAbstractButton::clicked, this, &CSheetSoundButton::OnClicked);
    // The page is in its sheet by the time its controls are made.
    if (auto* sheet = qobject_cast<QDialog*>(window()))
        connect(sheet, &QDialog::finished, this, &CSheetSoundButton::Stop);
}

CSheetSoundButton::~CSheetSoundButton()
{
    // Covers a button destroyed without its sheet having sent finished; a repeated stop does no
    // harm, as the flag is then clear.
    Stop();
}

bool CSheetSoundButton::IsPlaying() const
{
    // Both halves are needed: the flag alone stays set after a sound has run out, and the output
    // alone may be playing for someone else.
    return m_bStarted && m_sounds.IsPlaying();
}

void CSheetSoundButton::Stop()
{
    // Only a sound of ours: the output is shared by the whole program.
    if (IsPlaying())
        m_sounds.Stop();
    m_bStarted = false;
}

void CSheetSoundButton::OnClicked()
{
    if (IsPlaying()) {
        Stop();
        return;
    }
    const std::optional<std::string> name = m_fileName();
    if (!name)
        return;
    const CSoundOutput::Outcome outcome = m_sounds.PlayFileAsync(*name);
    m_bStarted = outcome == CSoundOutput::Outcome::kPlaying;
    if (!m_bStarted) {
        const int message = outcome == CSoundOutput::Outcome::kNoDevice ? kMessageNoDevice : kMessageCannotPlay;
        ShowMessage(m_boxes, DesignerStrings().Format(message, {*name}),
                    DesignerStrings().Text(strings::designer::kDesignerName));
    }
}

}  // namespace designer
