#include "ScreenObject.h"

#include "ObjectPool.h"
#include "RectTracker.h"

namespace {

// The address sanitizer sees every object's lifetime only in blocks of
// its own.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* CScreenObject::operator new(std::size_t size)
{
    return kPooled ? CObjectPool::Allocate(size) : ::operator new(size);
}

void CScreenObject::operator delete(void* object, std::size_t size) noexcept
{
    if (kPooled)
        CObjectPool::Free(object, size);
    else
        ::operator delete(object);  // clang declares no sized delete without -fsized-deallocation
}

bool CScreenObject::HitTestHandle(POINT point, int& handle) const
{
    const CRectTracker tracker(m_rect, CRectTracker::resizeInside | CRectTracker::hatchInside);
    handle = tracker.HitTest(point);
    return handle >= CRectTracker::hitTopLeft && handle <= CRectTracker::hitLeft;
}

void CScreenObject::Offset(int dx, int dy)
{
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
