#pragma once

#include "designer/properties/PropertySheetPage.h"

#include <cstdint>
#include <string>
#include <vector>

class CConsoleFrame;
class QCheckBox;
class QComboBox;
class QLineEdit;
struct ConsoleSettings;

namespace designer {

class CPropertyEnvironment;
class CFieldExchange;

// The project settings' "Frames" page: what new frames start with (title
// and size), the frame the console opens with, and the style of the
// player's window.
class CSettingsPageOne : public CPropertySheetPage {
public:
    // frames: the project's frames in order, offered as the first frame.
    CSettingsPageOne(CPropertyEnvironment& env, ConsoleSettings& settings, std::vector<CConsoleFrame*> frames);

    void OnSetActive() override;
    bool OnKillActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kTitle = 1081;
    static constexpr int kWidth = 1043;
    static constexpr int kHeight = 1044;
    static constexpr int kFirstFrame = 1126;
    static constexpr int kTitleBar = 1010;
    static constexpr int kSystemMenu = 1011;
    static constexpr int kClientEdge = 1012;
    static constexpr int kTitleLimit = 250;
    static constexpr std::int32_t kMaxWidth = 2400;
    static constexpr std::int32_t kMaxHeight = 2600;

    std::string m_strTitle;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    bool m_bTitleBar;
    bool m_bSystemMenu;
    bool m_bClientEdge;
    std::int32_t m_nFirstFrame;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx) override;
    void ApplyEnabling();

    CPropertyEnvironment& m_env;
    ConsoleSettings& m_settings;
    std::vector<CConsoleFrame*> m_frames;
    QLineEdit* m_pTitle = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QComboBox* m_pFirstFrame = nullptr;
    QCheckBox* m_pTitleBar = nullptr;
    QCheckBox* m_pSystemMenu = nullptr;
    QCheckBox* m_pClientEdge = nullptr;
};

}  // namespace designer
