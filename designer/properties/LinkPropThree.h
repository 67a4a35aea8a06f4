#pragma once

#include "model/ObjectProps.h"
#include "designer/properties/PropertySheetPage.h"

#include <cstdint>

class QComboBox;
class QLineEdit;

namespace designer {

class CPropertyEnvironment;
class CFieldExchange;

// The link sheet's "Visuals" page: the pointer shown over the link and
// the link's rectangle as left, top, width and height, each 0..3200.
class CLinkPropThree : public CPropertySheetPage {
public:
    CLinkPropThree(CPropertyEnvironment& env, const ObjectProps& link);

    bool OnKillActive() override;
    void OnHelp() override;

    static constexpr int kCursorList = 1076;
    static constexpr int kLeft = 1042;
    static constexpr int kTop = 1041;
    static constexpr int kWidth = 1043;
    static constexpr int kHeight = 1044;
    static constexpr std::int32_t kMaxCoordinate = 3200;

    std::int32_t m_nLeft;
    std::int32_t m_nTop;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    std::int32_t m_nCursor;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx) override;

    CPropertyEnvironment& m_env;
    QComboBox* m_pCursors = nullptr;
    QLineEdit* m_pLeft = nullptr;
    QLineEdit* m_pTop = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
};

}  // namespace designer
