#pragma once

#include "designer/properties/SoundPage.h"

class CConsoleFrame;

namespace designer {

class CPropertyEnvironment;

// The frame sheet's "Frame Sound" page: the wave file played when the
// frame is shown. Switching the sound off keeps the frame's file name.
class CFramePropTwo : public CSoundPage {
public:
    CFramePropTwo(CPropertyEnvironment& env, CConsoleFrame& frame);

    void OnOK() override;
    void OnHelp() override;

    static constexpr int kTextLimit = 255;

protected:
    void OnInitDialog() override;

private:
    CPropertyEnvironment& m_env;
    CConsoleFrame& m_frame;
};

}  // namespace designer
