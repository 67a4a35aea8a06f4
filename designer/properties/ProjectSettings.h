#pragma once

#include "designer/properties/PropertySheet.h"

#include <string>
#include <vector>

class CConsoleFrame;
struct ConsoleSettings;

namespace designer {

class CPropertyEnvironment;
class CSettingsPageOne;
class CSettingsPageThree;
class CSettingsPageTwo;

// The project settings sheet: defaults for new frames, the first frame,
// the player window's style, the default background and the startup
// sound. The pages copy the settings as the sheet is made and write them
// back on OK; what follows (a change counted, repainting) is the caller's.
class CProjectSettings : public CPropertySheet {
public:
    // frames: the project's frames in order, offered as the first frame.
    CProjectSettings(CPropertyEnvironment& env, ConsoleSettings& settings, std::vector<CConsoleFrame*> frames,
                     const std::string& caption, QWidget* parent, int firstPage);

    CSettingsPageOne& PageOne() const { return *m_pOne; }
    CSettingsPageTwo& PageTwo() const { return *m_pTwo; }
    CSettingsPageThree& PageThree() const { return *m_pThree; }

private:
    CSettingsPageOne* m_pOne;
    CSettingsPageTwo* m_pTwo;
    CSettingsPageThree* m_pThree;
};

}  // namespace designer
