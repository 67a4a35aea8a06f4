#pragma once

#include "designer/editor/tools/EditorTool.h"

#include <QPointer>

struct LOGFONT;
class CTextObject;

namespace designer {

class CInPlaceEdit;

// Types texts in place: a press on a text (also one below a link, as a
// button's words are) opens a box over it to edit its words; a press
// elsewhere opens one for a new text there. The box's words become one
// step when it closes.
class CTextTool : public CEditorTool {
public:
    using CEditorTool::CEditorTool;
    ~CTextTool() override;

    void Press(const ToolEvent& event) override;
    void Reset() override;

    // The box being typed in, or null.
    CInPlaceEdit* Edit() const { return m_pEdit; }

private:
    void BeginNewText(POINT point);
    void BeginEditText(CTextObject& text);
    void Open(int kind, POINT topLeft, int bottom, const LOGFONT& font, const std::string& words);
    void Commit(CInPlaceEdit& edit);
    static int MeasureLineHeight(const LOGFONT& font);

    CInPlaceEdit* m_pEdit = nullptr;
    POINT m_ptDown{};
};

}  // namespace designer
