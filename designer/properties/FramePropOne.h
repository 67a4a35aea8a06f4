#pragma once

#include "platform/core/Color.h"
#include "designer/properties/PropertySheetPage.h"

#include <cstdint>
#include <string>

class CConsoleFrame;
class QCheckBox;
class QLineEdit;

namespace designer {

class CColorButton;
class CPropertyEnvironment;
class CFieldExchange;

// The frame sheet's "Background" page: the frame's title, its background
// (bitmap, colour, transparency, the project's default bitmap) and its
// size, which "Size to Background Image" can take from the bitmap. On OK
// it writes them to the frame and sizes the frame's editor to it.
class CFramePropOne : public CPropertySheetPage {
public:
    CFramePropOne(CPropertyEnvironment& env, CConsoleFrame& frame);

    bool OnKillActive() override;
    void OnOK() override;
    void OnHelp() override;

    static constexpr int kTitle = 1052;
    static constexpr int kImage = 1048;
    static constexpr int kBrowse = 1028;
    static constexpr int kWidth = 1043;
    static constexpr int kHeight = 1044;
    static constexpr int kTransparent = 1074;
    static constexpr int kUseDefault = 1010;
    static constexpr int kSizeToImage = 1009;
    static constexpr int kColor = 987;
    static constexpr int kTextLimit = 255;
    // A frame is a window of at most the size the project's defaults may
    // give it.
    static constexpr std::int32_t kMaxWidth = 2400;
    static constexpr std::int32_t kMaxHeight = 2600;

    std::string m_strTitle;
    std::string m_strImage;
    bool m_bTransparent;
    bool m_bUseDefault;
    COLORREF m_crColor;
    std::int32_t m_nWidth;
    std::int32_t m_nHeight;
    bool m_bSizeToImage = false;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx) override;
    void ResizeEditor();

    CPropertyEnvironment& m_env;
    CConsoleFrame& m_frame;
    QLineEdit* m_pTitle = nullptr;
    QLineEdit* m_pImage = nullptr;
    QLineEdit* m_pWidth = nullptr;
    QLineEdit* m_pHeight = nullptr;
    QCheckBox* m_pTransparent = nullptr;
    QCheckBox* m_pUseDefault = nullptr;
    QCheckBox* m_pSizeToImage = nullptr;
    CColorButton* m_pColor = nullptr;
};

}  // namespace designer
