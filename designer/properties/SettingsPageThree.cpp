/*
 * Puts the project's startup sound on the shared sound page, which supplies the controls, the
 * reading and the check on leaving. This class adds the starting values, the control positions and
 * the storing on OK.
 */
#include "designer/properties/SettingsPageThree.h"

#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"
#include "designer/properties/PropertyEnvironment.h"

namespace designer {

CSettingsPageThree::CSettingsPageThree(CPropertyEnvironment& env, ConsoleSettings& settings)
    : CSoundPage(env.Boxes(), env.Dialogs(), env.Sounds(), DesignerStrings().Text(strings::designer::kSoundPage),
                 QSize(236, 118), {"Has Startup Sound", 0, ".wav File:", 7, 183, 191, 205}, kTextLimit,
                 settings.m_bStartupSound,
                 // A sound switched off is not kept: the page starts empty then.
                 settings.m_bStartupSound ? settings.m_strStartupSound : std::string()),
      m_env(env), m_settings(settings) {}

void CSettingsPageThree::OnSetActive()
{
    // The base class builds the controls without setting their enabled state, so it is set here on
    // each activation.
    ApplyEnabling();
}

void CSettingsPageThree::OnOK()
{
    ReadControls();
    m_settings.m_bStartupSound = m_bHasSound;
    m_settings.m_strStartupSound = m_strSound;
}

void CSettingsPageThree::OnHelp()
{
    m_env.LaunchTutorial(9);
}

}  // namespace designer
