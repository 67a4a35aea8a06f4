#pragma once

#include "designer/properties/PropertySheetPage.h"

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;
struct ConsoleSettings;

namespace designer {

class CDesignerApp;
class CFieldExchange;
class CSheetSoundButton;

// The project settings' "Sound" page: the wave file the console plays as
// it starts.
class CSettingsPageThree : public CPropertySheetPage {
public:
    CSettingsPageThree(CDesignerApp& app, ConsoleSettings& settings);

    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kHasSound = 1008;
    static constexpr int kSound = 1038;
    static constexpr int kBrowse = 1045;
    static constexpr int kPlay = 1080;
    static constexpr int kTextLimit = 250;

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
    ConsoleSettings& m_settings;
    QCheckBox* m_pHasSound = nullptr;
    QLineEdit* m_pSound = nullptr;
    QPushButton* m_pBrowse = nullptr;
    CSheetSoundButton* m_pPlay = nullptr;
};

}  // namespace designer
