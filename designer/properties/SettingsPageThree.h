#pragma once

#include "designer/properties/SoundPage.h"

struct ConsoleSettings;

namespace designer {

class CPropertyEnvironment;

// The project settings' "Sound" page: the wave file the console plays as
// it starts.
class CSettingsPageThree : public CSoundPage {
public:
    CSettingsPageThree(CPropertyEnvironment& env, ConsoleSettings& settings);

    void OnSetActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kTextLimit = 250;

private:
    CPropertyEnvironment& m_env;
    ConsoleSettings& m_settings;
};

}  // namespace designer
