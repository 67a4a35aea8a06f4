/*
 * Fits the shared sound page to a frame: the constructor hands CSoundPage the texts, control
 * numbers and the frame's present flag and file name, and OnOK writes the edited pair back.
 */
#include "designer/properties/FramePropTwo.h"

#include "model/ConsoleFrame.h"
#include "resources/StringTables.h"
#include "designer/properties/PropertyEnvironment.h"

namespace designer {

CFramePropTwo::CFramePropTwo(CPropertyEnvironment& env, CConsoleFrame& frame)
    : CSoundPage(env.Boxes(), env.Dialogs(), env.Sounds(), DesignerStrings().Text(strings::designer::kFrameSoundPage),
                 QSize(275, 126), {"Has Sound", 91, ".wav File (played when frame is shown):", 13, 204, 219, 233},
                 kTextLimit, frame.m_bHasSound, frame.m_strSound),
      m_env(env), m_frame(frame) {}

void CFramePropTwo::OnInitDialog()
{
    CSoundPage::OnInitDialog();
    // Follows the base's set-up, so that the enabling matches the values the page opens with.
    ApplyEnabling();
}

void CFramePropTwo::OnOK()
{
    ReadControls();
    m_frame.m_bHasSound = m_bHasSound;
    // Switched off, the frame keeps its file name for the next time.
    if (m_bHasSound)
        m_frame.SetSoundFile(m_strSound.c_str());
}

void CFramePropTwo::OnHelp()
{
    m_env.LaunchTutorial(12);
}

}  // namespace designer
