/*
 * Turns a move already made into two opposite offsets: from a saved left of 10 to a present left
 * of 25, Execute shifts by 15 and Undo by -15. The constructor moves nothing, so calling Execute
 * straight after it would shift the object twice.
 */
#include "designer/undo/MoveObjectCmd.h"

#include "model/ScreenObject.h"

namespace designer {

CMoveObjectCmd::CMoveObjectCmd(CScreenObject& object, POINT savedOrigin) : m_object(object)
{
    const RECT& r = *object.GetRect();
    m_forward = {r.left - savedOrigin.x, r.top - savedOrigin.y};
    m_backward = {-m_forward.x, -m_forward.y};
}

bool CMoveObjectCmd::Execute()
{
    m_object.Offset(m_forward.x, m_forward.y);
    return true;
}

bool CMoveObjectCmd::Undo()
{
    m_object.Offset(m_backward.x, m_backward.y);
    return true;
}

}  // namespace designer
