/*
 * Offers a held copy to the fitter and puts it in the frame selected, or drops it when the fit is
 * declined.
 */
#include "designer/undo/PasteCmd.h"

#include "model/ScreenObject.h"
#include "designer/undo/ObjectFitter.h"

namespace designer {

CPasteCmd::CPasteCmd(CConsoleFrame& frame, CObjectFitter& fitter, std::unique_ptr<CScreenObject> copy)
    : m_fitter(fitter), m_held(frame)
{
    m_held.Hold(std::move(copy));
}

bool CPasteCmd::Execute()
{
    // After a declined fit nothing is held, and this test stops a later run, such as CMultiCmd
    // executing its parts again on redo.
    if (!m_held.IsOwned())
        return false;
    if (!m_fitter.FitObject(*m_held.Get())) {
        m_held.Drop();
        return false;
    }
    m_held.Get()->SetHighlighted(true);
    return m_held.PutIn();
}

bool CPasteCmd::Undo()
{
    m_held.TakeOut();
    return true;
}

bool CPasteCmd::Redo()
{
    return m_held.PutInIfFits(m_fitter);
}

}  // namespace designer
