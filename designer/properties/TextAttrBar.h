#pragma once

#include "platform/core/Color.h"

#include <QToolBar>

#include <array>
#include <functional>
#include <string>

class QComboBox;

namespace designer {

class CColorButton;
class CCommandDispatcher;
class CPropertyEnvironment;

// "Text Attributes": the project's default text attributes. The font face
// and size boxes report the user's choice to the main window, which makes
// it the default font and applies it to the selected texts; Bold, Italic
// and Underline are the main window's own commands; the two colour
// buttons stand for the default text and hilite colours and send their
// commands (Text Color, Hilight Text Color) like any button. The bar never
// changes a text object itself.
class CTextAttrBar : public QToolBar {
public:
    // The buttons are the dispatcher's actions for their commands; the
    // boxes and colour buttons show their texts in controlsFont.
    CTextAttrBar(CPropertyEnvironment& env, CCommandDispatcher& dispatcher, const QFont& controlsFont,
                 QWidget* parent = nullptr);

    // Told the face chosen in the face box (at most kFaceLimit bytes, cut
    // at a character), when its list closes.
    void SetFaceHandler(std::function<void(const std::string& face)> handler) { m_faceHandler = std::move(handler); }
    // Told the size in points (1 to kMaxSize), when the size box's list
    // closes, Return is pressed in it or it loses the focus.
    void SetSizeHandler(std::function<void(int points)> handler) { m_sizeHandler = std::move(handler); }

    // Selects the listed face equal to face but for case; the first face
    // when none is.
    void ShowFaceName(const std::string& face);
    // Selects the size, adding it at the end of the list when missing.
    void ShowSize(int points);
    void ShowTextColor(COLORREF color);
    void ShowHiliteColor(COLORREF color);
    // Runs the colour button's choice, which changes the project's default
    // text (hilite) colour; true when it changed.
    bool ChooseTextColor();
    bool ChooseHiliteColor();
    // Brings the bar up to date with the project's defaults: face, size in
    // points at the screen's resolution, both colours.
    void RefreshTextAttributes();

    QComboBox* FaceBox() const { return m_pFaces; }
    QComboBox* SizeBox() const { return m_pSizes; }
    CColorButton* TextColorButton() const { return m_pTextColor; }
    CColorButton* HiliteColorButton() const { return m_pHiliteColor; }

    static constexpr int kFaceBox = 3467;
    static constexpr int kSizeBox = 3468;
    // The face is stored in 32 bytes, its terminating zero included.
    static constexpr std::size_t kFaceLimit = 31;
    static constexpr int kDefaultSize = 12;
    static constexpr int kMaxSize = 999;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateCombos(const QFont& font);
    void CreateColorButtons(CCommandDispatcher& dispatcher, const QFont& font);
    void AddStyleButton(CCommandDispatcher& dispatcher, int command);
    void FillFaces();
    void SendFace();
    void SendSize();
    void WatchSizeFocus(const QEvent& event);

    CPropertyEnvironment& m_env;
    QComboBox* m_pFaces = nullptr;
    QComboBox* m_pSizes = nullptr;
    CColorButton* m_pTextColor = nullptr;
    CColorButton* m_pHiliteColor = nullptr;
    std::array<char, kFaceLimit + 1> m_face{};
    bool m_bSizeFocused = false;
    std::function<void(const std::string&)> m_faceHandler;
    std::function<void(int)> m_sizeHandler;
};

}  // namespace designer
