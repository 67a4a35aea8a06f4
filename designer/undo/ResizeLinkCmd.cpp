/*
 * Switches a link between its rectangles before and after a resize. The later one is read at
 * construction, so the resize must be finished by then.
 */
#include "designer/undo/ResizeLinkCmd.h"

#include "model/LinkObject.h"

namespace designer {

CResizeLinkCmd::CResizeLinkCmd(CLinkObject& link, const RECT& before)
    : m_link(link), m_rectBefore(before), m_rectAfter(*link.GetRect())
{
}

bool CResizeLinkCmd::Execute()
{
    m_link.SetRect(m_rectAfter);
    return true;
}

bool CResizeLinkCmd::Undo()
{
    m_link.SetRect(m_rectBefore);
    return true;
}

}  // namespace designer
