#pragma once

#include "model/ObjectProps.h"
#include "designer/properties/PropertySheetPage.h"

#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace designer {

class CPropertyEnvironment;
class CFieldExchange;
class CSheetSoundButton;

// The link sheet's "Sound" page: the sounds played when the mouse enters
// the link and when it is clicked. A group's file field, browse and play
// buttons work only while its "Has Sound" box is checked; a checked group
// needs a file name to leave the page. Browse and Play take the names as
// typed.
class CLinkPropFour : public CPropertySheetPage {
public:
    CLinkPropFour(CPropertyEnvironment& env, const ObjectProps& link);

    bool OnKillActive() override;
    void OnHelp() override;

    static constexpr int kHasOverSound = 1137;
    static constexpr int kOverSound = 1134;
    static constexpr int kBrowseOver = 1135;
    static constexpr int kPlayOver = 1078;
    static constexpr int kHasClickSound = 1010;
    static constexpr int kClickSound = 1039;
    static constexpr int kBrowseClick = 1048;
    static constexpr int kPlayClick = 1077;
    static constexpr int kTextLimit = 255;

    bool m_bHasOverSound;
    std::string m_strOverSound;
    bool m_bHasClickSound;
    std::string m_strClickSound;

protected:
    void OnInitDialog() override;

private:
    // One group's controls.
    struct Group {
        QCheckBox* has = nullptr;
        QLineEdit* file = nullptr;
        QPushButton* browse = nullptr;
        CSheetSoundButton* play = nullptr;
    };
    void Exchange(CFieldExchange& dx) override;
    void ApplyEnabling();

    CPropertyEnvironment& m_env;
    Group m_over;
    Group m_click;
};

}  // namespace designer
