/*
 * Makes an image once, then moves that same object in and out of the frame for undo and redo.
 */
#include "designer/undo/InsertImageCmd.h"

#include "model/ImageObject.h"
#include "designer/undo/ObjectFitter.h"

namespace designer {

CInsertImageCmd::CInsertImageCmd(CConsoleFrame& frame, CObjectFitter& fitter, CResourceResolver& resolver,
                                 const ObjectProps& props)
    : m_fitter(fitter), m_resolver(resolver), m_props(props), m_held(frame)
{
    m_props.font = nullptr;  // an image has none, and the record outlives the dialog's
}

bool CInsertImageCmd::Execute()
{
    m_held.Hold(std::make_unique<CImageObject>(m_resolver, m_props));
    // The fit comes before PutIn, so a declined image never enters the frame.
    if (!m_fitter.FitObject(*m_held.Get())) {
        m_held.Drop();
        return false;
    }
    return m_held.PutIn();
}

bool CInsertImageCmd::Undo()
{
    m_held.TakeOut();
    return true;
}

bool CInsertImageCmd::Redo()
{
    // Redo must not make a new image: a later CImagePropsCmd holds a reference to this one.
    return m_held.PutInIfFits(m_fitter);
}

}  // namespace designer
