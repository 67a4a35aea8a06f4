/*
 * Declares the settings page for the default frame background, which works on its own copies of
 * three settings and holds a reference to the record they came from.
 */
#pragma once

#include "platform/core/Color.h"
#include "designer/properties/PropertySheetPage.h"

#include <string>

class QCheckBox;
class QLineEdit;
struct ConsoleSettings;

namespace designer {

class CColorButton;
class CPropertyEnvironment;
class CFieldExchange;

// The project settings' "Background" page: the default background bitmap
// of frames that use it, its transparency, and the default background
// colour.
class CSettingsPageTwo : public CPropertySheetPage {
public:
    CSettingsPageTwo(CPropertyEnvironment& env, ConsoleSettings& settings);

    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kImage = 1071;
    static constexpr int kBrowse = 1046;
    static constexpr int kTransparent = 1074;
    static constexpr int kColor = 9876;
    // Limit handed to the field exchange for the image name.
    static constexpr int kTextLimit = 255;

    // These three are the working copies: the constructor loads them and OnOK writes them back, so
    // until then the project settings keep their old values.
    std::string m_strImage;
    bool m_bTransparent;
    COLORREF m_crColor;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx) override;

    CPropertyEnvironment& m_env;
    ConsoleSettings& m_settings;
    // Null until OnInitDialog has built the controls, so Exchange must not run before it.
    QLineEdit* m_pImage = nullptr;
    QCheckBox* m_pTransparent = nullptr;
    CColorButton* m_pColor = nullptr;
    // Set by the first activation; from then on OnSetActive refreshes the controls.
    bool m_bShown = false;
};

}  // namespace designer
