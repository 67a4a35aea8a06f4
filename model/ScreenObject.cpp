#include "ScreenObject.h"

#include "RectTracker.h"

#include <memory_resource>
#include <mutex>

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

// Objects are made and destroyed on the user-interface thread; the lock
// keeps any other thread safe all the same.
struct ObjectPool {
    std::mutex lock;
    // Large chunks, and a pool for every object size up to 512 bytes.
    std::pmr::unsynchronized_pool_resource pool{std::pmr::pool_options{65536, 512}};
};

ObjectPool& Pool()
{
    // Never destroyed: objects held by other static objects may go after it.
    static auto* pool = new ObjectPool;
    return *pool;
}

}  // namespace

void* CScreenObject::operator new(std::size_t size)
{
    if (!kPooled)
        return ::operator new(size);
    ObjectPool& p = Pool();
    const std::lock_guard hold(p.lock);
    return p.pool.allocate(size, alignof(std::max_align_t));
}

void CScreenObject::operator delete(void* object, std::size_t size) noexcept
{
    if (!kPooled)
        return ::operator delete(object);  // clang declares no sized delete without -fsized-deallocation
    ObjectPool& p = Pool();
    const std::lock_guard hold(p.lock);
    p.pool.deallocate(object, size, alignof(std::max_align_t));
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
