#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "model/ObjectProps.h"
#include "designer/properties/PropertyDialog.h"
#include "designer/properties/PropertyEditors.h"

#include <cstdint>
#include <string>

class QLineEdit;
class QPlainTextEdit;

namespace designer {

class CColorSwatch;
class CPropertyEnvironment;
class CFontSample;

// "Text Properties": the words, font, text and hilite colours and the
// position of one text object. It edits copies; the caller applies them.
class CTextPropDlg : public CPropertyDialog {
public:
    // initial: the text object's record; its font is the one the dialog
    // starts from (the project's default font when there is none).
    CTextPropDlg(CPropertyEnvironment& env, const ObjectProps& initial, QWidget* parent = nullptr);

    // After OK: the record with the new words, colours and top-left corner
    // (its size kept; no font pointer), and the chosen font's description.
    TextDialogResult Result() const;
    const LOGFONT& Font() const { return m_logFont; }
    COLORREF TextColor() const { return m_crText; }
    COLORREF HiliteColor() const { return m_crHilite; }

    // OK: checks the position fields, closes when they pass.
    void accept() override;

    // The controls, by their numbers.
    static constexpr int kText = 1012;
    static constexpr int kTextColor = 1062;
    static constexpr int kTextSwatch = 1060;
    static constexpr int kHiliteColor = 1063;
    static constexpr int kHiliteSwatch = 1061;
    static constexpr int kLeft = 1057;
    static constexpr int kTop = 1056;
    static constexpr int kSample = 1070;
    static constexpr int kChangeFont = 1059;
    static constexpr int kHelp = 10001;
    static constexpr int kHelpTopic = 17;
    static constexpr std::int32_t kMaxPosition = 2400;

private:
    bool Exchange(bool read);
    void ChangeFont();
    void ChooseColor(bool hilite);

    ObjectProps m_initial;
    std::string m_strText;
    LOGFONT m_logFont;
    COLORREF m_crText;
    COLORREF m_crHilite;
    std::int32_t m_nLeft;
    std::int32_t m_nTop;

    QPlainTextEdit* m_pText;
    CColorSwatch* m_pTextSwatch;
    CColorSwatch* m_pHiliteSwatch;
    QLineEdit* m_pLeft;
    QLineEdit* m_pTop;
    CFontSample* m_pSample;
};

}  // namespace designer
