/*
 * Deletes an object by moving its ownership from the frame into m_held, and undoes by handing it
 * back.
 */
#include "designer/undo/DeleteObjectCmd.h"

namespace designer {

CDeleteObjectCmd::CDeleteObjectCmd(CConsoleFrame& frame, CScreenObject& object) : m_held(frame)
{
    m_held.Refer(object);
}

bool CDeleteObjectCmd::Execute()
{
    m_held.TakeOut();
    return true;
}

bool CDeleteObjectCmd::Undo()
{
    m_held.PutIn();
    return true;
}

}  // namespace designer
