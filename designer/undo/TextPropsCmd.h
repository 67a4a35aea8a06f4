#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "designer/undo/UndoCommand.h"

#include <string>

class CTextObject;

namespace designer {

// New words, font, colours and place of a text (its properties dialog or
// an edit in place).
class CTextPropsCmd : public CUndoCommand {
public:
    // The values before are the text's present ones.
    CTextPropsCmd(CTextObject& text, std::string newText, const LOGFONT& newFont, COLORREF newTextColor,
                  COLORREF newHiliteColor, POINT newTopLeft);

    bool Execute() override;
    bool Undo() override;

private:
    struct Values {
        std::string text;
        LOGFONT font;
        COLORREF textColor;
        COLORREF hiliteColor;
        POINT topLeft;
    };
    // The text's size follows its words and font when it is drawn: only
    // its corner is moved, by the difference of the corners.
    void Apply(const Values& to, const Values& from);

    CTextObject& m_object;
    Values m_before;
    Values m_after;
};

}  // namespace designer
