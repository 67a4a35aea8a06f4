/*
 * Moves a screen object's rectangle, remembers its top-left corner and tests its resize handles
 * through a temporary tracker.
 */
#include "model/ScreenObject.h"

#include "platform/core/RectTracker.h"

bool CScreenObject::HitTestHandle(POINT point, int& handle) const
{
    const CRectTracker tracker(m_rect, CRectTracker::resizeInside | CRectTracker::hatchInside);
    handle = tracker.HitTest(point);
    return handle >= CRectTracker::hitTopLeft && handle <= CRectTracker::hitLeft;
}

void CScreenObject::Offset(int dx, int dy)
{
    // Opposite edges shift alike, so the size stays; m_ptSaved is not moved.
    m_rect.left += dx;
    m_rect.right += dx;
    m_rect.top += dy;
    m_rect.bottom += dy;
}

POINT CScreenObject::SaveOrigin()
{
    m_ptSaved = {m_rect.left, m_rect.top};
    return m_ptSaved;
}
