#include "designer/properties/SheetSoundButton.h"

#include "MessageBox.h"
#include "StringTables.h"
#include "WavePlayer.h"

#include <QDialog>

namespace designer {

CSheetSoundButton::CSheetSoundButton(FileName fileName, QWidget* parent)
    : CSheetBitmapButton(Speaker(), parent), m_fileName(std::move(fileName))
{
    connect(this, &QAbstractButton::clicked, this, &CSheetSoundButton::OnClicked);
    // The page is in its sheet by the time its controls are made.
    if (auto* sheet = qobject_cast<QDialog*>(window()))
        connect(sheet, &QDialog::finished, this, &CSheetSoundButton::Stop);
}

CSheetSoundButton::~CSheetSoundButton()
{
    Stop();
}

bool CSheetSoundButton::IsPlaying() const
{
    return m_bStarted && CWavePlayer::Instance().IsPlaying();
}

void CSheetSoundButton::Stop()
{
    // Only a sound of ours: the player is shared by the whole program.
    if (IsPlaying())
        CWavePlayer::Instance().Stop();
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
    const CWavePlayer::Outcome outcome = CWavePlayer::Instance().PlayFileAsync(*name);
    m_bStarted = outcome == CWavePlayer::Outcome::kPlaying;
    if (!m_bStarted) {
        const int message = outcome == CWavePlayer::Outcome::kNoDevice ? kMessageNoDevice : kMessageCannotPlay;
        ShowMessage(DesignerStrings().Format(message, {*name}), DesignerStrings().Text(57344));
    }
}

}  // namespace designer
