/*
 * Switches a text object between two full sets of values: one read from it when the command is
 * built, the other given by the caller. Doing and undoing share one routine with the sets
 * exchanged, so each needs the object to hold the opposite set when it runs.
 */
#include "designer/undo/TextPropsCmd.h"

#include "model/TextObject.h"

namespace designer {

CTextPropsCmd::CTextPropsCmd(CTextObject& text, std::string newText, const LOGFONT& newFont, COLORREF newTextColor,
                             COLORREF newHiliteColor, POINT newTopLeft)
    : m_object(text)
{
    const RECT& r = *text.GetRect();
    m_before = {std::string(text.GetText()), text.GetFont() ? text.GetFont()->GetLogFont() : LOGFONT{}, text.GetTextColor(),
                text.GetHiliteColor(), POINT{r.left, r.top}};
    // What the font made of the description, as the document will store it.
    m_after = {std::move(newText), CFont(newFont).GetLogFont(), newTextColor, newHiliteColor, newTopLeft};
}

bool CTextPropsCmd::Execute()
{
    Apply(m_after, m_before);
    return true;
}

bool CTextPropsCmd::Undo()
{
    Apply(m_before, m_after);
    return true;
}

void CTextPropsCmd::Apply(const Values& to, const Values& from)
{
    m_object.SetFont(to.font);
    m_object.SetColors(to.textColor, to.hiliteColor);
    m_object.SetText(to.text);
    // A corner going from (10, 10) to (25, 5) shifts by (15, -5); undoing shifts by (-15, 5).
    m_object.Offset(to.topLeft.x - from.topLeft.x, to.topLeft.y - from.topLeft.y);
}

}  // namespace designer
