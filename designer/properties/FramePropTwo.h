#pragma once

#include "designer/properties/PropertySheetPage.h"

#include <string>

class CConsoleFrame;
class QCheckBox;
class QLineEdit;
class QPushButton;

namespace designer {

class CDesignerApp;
class CFieldExchange;
class CSheetSoundButton;

// The frame sheet's "Frame Sound" page: the wave file played when the
// frame is shown. Switching the sound off keeps the frame's file name.
class CFramePropTwo : public CPropertySheetPage {
public:
    CFramePropTwo(CDesignerApp& app, CConsoleFrame& frame);

    bool OnKillActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kHasSound = 1008;
    static constexpr int kSound = 1038;
    static constexpr int kBrowse = 1045;
    static constexpr int kPlay = 1080;
    static constexpr int kTextLimit = 255;

    bool m_bHasSound;
    std::string m_strSound;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx);
    void ShowValues();
    bool ReadControls();
    void ApplyEnabling();

    CDesignerApp& m_app;
    CConsoleFrame& m_frame;
    QCheckBox* m_pHasSound = nullptr;
    QLineEdit* m_pSound = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CSheetSoundButton* m_pPlay = nullptr;
};

}  // namespace designer
