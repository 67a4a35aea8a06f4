/*
 * Moves one object to either end of the stacking order, where index 0 is the front, and back to
 * its earlier index on undo.
 */
#include "designer/undo/StackOrderCmd.h"

#include "model/ConsoleFrame.h"

namespace designer {

CStackOrderCmd::CStackOrderCmd(CConsoleFrame& frame, const CScreenObject& object, To to)
    : m_frame(frame), m_object(object), m_to(to)
{
}

bool CStackOrderCmd::Execute()
{
    const int index = m_frame.IndexOf(&m_object);
    const int target = m_to == To::Front ? 0 : m_frame.GetObjectCount() - 1;
    // A negative index means the object is not in the frame. Leaving here also keeps m_nBefore
    // from taking a value that is no position.
    if (index < 0 || index == target)
        return false;
    m_nBefore = std::size_t(index);
    if (m_to == To::Front)
        m_frame.BringToFront(&m_object);
    else
        m_frame.SendToBack(&m_object);
    return true;
}

bool CStackOrderCmd::Undo()
{
    // The object may have left the frame since Execute, and then there is nothing to move back.
    if (m_frame.IndexOf(&m_object) < 0)
        return false;
    m_frame.MoveObject(&m_object, m_nBefore);
    return true;
}

}  // namespace designer
