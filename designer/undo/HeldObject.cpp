/*
 * Moves an object between its frame and a command by passing one unique_ptr back and forth.
 */
#include "designer/undo/HeldObject.h"

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/undo/ObjectFitter.h"

namespace designer {

void CHeldObject::Hold(std::unique_ptr<CScreenObject> object)
{
    m_pObject = object.get();
    m_pOwned = std::move(object);
}

void CHeldObject::Refer(CScreenObject& inFrame)
{
    m_pOwned.reset();
    m_pObject = &inFrame;
}

void CHeldObject::Drop()
{
    m_pOwned.reset();
    m_pObject = nullptr;
}

bool CHeldObject::PutIn()
{
    if (!m_pOwned)
        return false;
    // m_pObject still points to the object after the move, which lets TakeOut find it in the frame
    // later.
    m_frame.AddObject(std::move(m_pOwned));
    return true;
}

bool CHeldObject::PutInIfFits(CObjectFitter& fitter)
{
    if (!m_pOwned || !fitter.FitObject(*m_pOwned))
        return false;
    return PutIn();
}

bool CHeldObject::TakeOut()
{
    if (!m_pObject || m_pOwned)
        return false;
    std::unique_ptr<CScreenObject> removed = m_frame.RemoveObject(m_pObject);
    // When the frame does not have the object, nothing changes here.
    if (!removed)
        return false;
    m_pOwned = std::move(removed);
    return true;
}

}  // namespace designer
