/*
 * Replaces the frame's whole stacking order and restores the earlier one on undo.
 */
#include "designer/undo/ReorderCmd.h"

#include "model/ConsoleFrame.h"

namespace designer {

CReorderCmd::CReorderCmd(CConsoleFrame& frame, std::vector<const CScreenObject*> order)
    : m_frame(frame), m_order(std::move(order))
{
}

bool CReorderCmd::Execute()
{
    std::vector<const CScreenObject*> before;
    before.reserve(std::size_t(m_frame.GetObjectCount()));
    for (const CScreenObject* o : m_frame.Objects())
        before.push_back(o);
    if (before == m_order || !m_frame.Reorder(m_order))
        return false;
    // Kept only once Reorder has accepted the new order, so a refused Execute leaves the order
    // saved by an earlier run untouched.
    m_before = std::move(before);
    return true;
}

bool CReorderCmd::Undo()
{
    return m_frame.Reorder(m_before);
}

}  // namespace designer
