/*
 * Puts a newly typed text on the frame and takes it off again. Font and colours are copied from
 * the settings when the command is made, so a later change of the defaults does not affect it.
 * Redo offers the held object again instead of building another.
 */
#include "designer/undo/InsertTextCmd.h"

#include "model/ConsoleSettings.h"
#include "model/TextObject.h"

namespace designer {

CInsertTextCmd::CInsertTextCmd(CConsoleFrame& frame, CObjectFitter& fitter, const ConsoleSettings& settings,
                               std::string text, POINT topLeft)
    : m_fitter(fitter),
      m_strText(std::move(text)),
      m_ptTopLeft(topLeft),
      m_font(settings.m_defaultFont),
      m_crText(settings.m_crDefaultText),
      m_crHilite(settings.m_crDefaultHilite),
      m_held(frame)
{
}

bool CInsertTextCmd::Execute()
{
    m_held.Hold(std::make_unique<CTextObject>(m_strText, m_ptTopLeft, m_font, m_crText, m_crHilite));
    return m_held.PutIn();
}

bool CInsertTextCmd::Undo()
{
    m_held.TakeOut();
    return true;
}

bool CInsertTextCmd::Redo()
{
    return m_held.PutInIfFits(m_fitter);
}

}  // namespace designer
