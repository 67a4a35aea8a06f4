#include "designer/undo/InsertLinkCmd.h"

#include "model/LinkObject.h"

namespace designer {

CInsertLinkCmd::CInsertLinkCmd(CConsoleFrame& frame, CObjectFitter& fitter, const ObjectProps& props)
    : m_fitter(fitter), m_props(props), m_held(frame)
{
    m_props.font = nullptr;  // a link has none, and the record outlives the sheet's
}

bool CInsertLinkCmd::Execute()
{
    m_held.Hold(std::make_unique<CLinkObject>(m_props));
    return m_held.PutIn();
}

bool CInsertLinkCmd::Undo()
{
    m_held.TakeOut();
    return true;
}

bool CInsertLinkCmd::Redo()
{
    return m_held.PutInIfFits(m_fitter);
}

}  // namespace designer
