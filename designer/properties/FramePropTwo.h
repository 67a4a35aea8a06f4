#pragma once

#include "designer/properties/SoundPage.h"

class CConsoleFrame;

namespace designer {

class CDesignerApp;

// The frame sheet's "Frame Sound" page: the wave file played when the
// frame is shown. Switching the sound off keeps the frame's file name.
class CFramePropTwo : public CSoundPage {
public:
    CFramePropTwo(CDesignerApp& app, CConsoleFrame& frame);

    void OnOK() override;
    void OnHelp() override;

    static constexpr int kTextLimit = 255;

protected:
    void OnInitDialog() override;

private:
    CDesignerApp& m_app;
    CConsoleFrame& m_frame;
};

}  // namespace designer
