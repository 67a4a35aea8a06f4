#include "designer/undo/LinkPropsCmd.h"

#include "model/LinkObject.h"

namespace designer {

CLinkPropsCmd::CLinkPropsCmd(CLinkObject& link, const ObjectProps& after) : m_link(link), m_after(after)
{
    m_link.GetProps(m_before);
    m_after.font = nullptr;  // a link has none, and the record outlives the sheet's
}

bool CLinkPropsCmd::Execute()
{
    m_link.SetProps(m_after);
    return true;
}

bool CLinkPropsCmd::Undo()
{
    m_link.SetProps(m_before);
    return true;
}

}  // namespace designer
