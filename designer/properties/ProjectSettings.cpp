/*
 * Builds the project settings sheet from three pages, added in order. All of them are given the
 * same ConsoleSettings object by reference, so they work on shared settings; only the first
 * receives the frame list, which is moved into it.
 */
#include "designer/properties/ProjectSettings.h"

#include "designer/properties/SettingsPageOne.h"
#include "designer/properties/SettingsPageThree.h"
#include "designer/properties/SettingsPageTwo.h"

namespace designer {

CProjectSettings::CProjectSettings(CPropertyEnvironment& env, ConsoleSettings& settings, std::vector<CConsoleFrame*> frames,
                                   const std::string& caption, QWidget* parent, int firstPage)
    : CPropertySheet(caption, parent, firstPage),
      m_pOne(new CSettingsPageOne(env, settings, std::move(frames))),
      m_pTwo(new CSettingsPageTwo(env, settings)),
      m_pThree(new CSettingsPageThree(env, settings))
{
    AddPage(m_pOne);
    AddPage(m_pTwo);
    AddPage(m_pThree);
}

}  // namespace designer
