#include "ObjectPool.h"

#include <atomic>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kGrain = alignof(std::max_align_t);
constexpr std::size_t kClasses = CObjectPool::kLargest / kGrain;
// Room is cut from the system in chunks, and handed to a thread a batch
// of blocks at a time.
constexpr std::size_t kChunk = 64 * 1024;
constexpr int kBatch = 64;

struct Block {
    Block* next;
};

std::size_t ClassOf(std::size_t size)
{
    return (size + kGrain - 1) / kGrain - 1;
}

std::size_t BlockSize(std::size_t sizeClass)
{
    return (sizeClass + 1) * kGrain;
}

// What all threads share: the room not yet handed out and the blocks of
// threads that ended.
class Depot {
public:
    // A list of blocks of the class, at least one.
    Block* Take(std::size_t sizeClass)
    {
        const std::lock_guard hold(m_lock);
        if (Block* list = m_free[sizeClass]) {
            m_free[sizeClass] = nullptr;
            return list;
        }
        const std::size_t size = BlockSize(sizeClass);
        Block* list = nullptr;
        for (int i = 0; i < kBatch; ++i) {
            if (std::size_t(m_end - m_next) < size) {
                // The end of the old chunk, less than one block, is left.
                m_next = static_cast<char*>(::operator new(kChunk));
                m_end = m_next + kChunk;
            }
            auto* block = reinterpret_cast<Block*>(m_next);
            m_next += size;
            block->next = list;
            list = block;
        }
        return list;
    }

    void Give(std::size_t sizeClass, Block* list) noexcept
    {
        Block* last = list;
        while (last->next)
            last = last->next;
        const std::lock_guard hold(m_lock);
        last->next = m_free[sizeClass];
        m_free[sizeClass] = list;
    }

private:
    std::mutex m_lock;
    Block* m_free[kClasses] = {};
    char* m_next = nullptr;
    char* m_end = nullptr;
};

Depot& TheDepot()
{
    // Never destroyed: objects held by static objects may go after it.
    static auto* depot = new Depot;
    return *depot;
}

// A thread's own blocks. Trivially destructible, so that it stays usable
// after its thread's exit handlers ran (objects held by static objects are
// destroyed after them): from then on blocks go straight to the depot.
struct Cache {
    Block* free[kClasses];
    bool registered;
    bool retired;
};
constinit thread_local Cache t_cache{};

// Hands the thread's blocks to the depot when the thread ends.
struct CacheReturn {
    CacheReturn() { t_cache.registered = true; }
    ~CacheReturn()
    {
        t_cache.retired = true;
        for (std::size_t c = 0; c < kClasses; ++c)
            if (Block* list = t_cache.free[c]) {
                t_cache.free[c] = nullptr;
                TheDepot().Give(c, list);
            }
    }
};

void Register()
{
    thread_local CacheReturn giveBackAtExit;
    (void)giveBackAtExit;
}

void* Refill(std::size_t sizeClass)
{
    Block* list = TheDepot().Take(sizeClass);
    if (t_cache.retired) {
        if (Block* rest = list->next)
            TheDepot().Give(sizeClass, rest);
        return list;
    }
    if (!t_cache.registered)
        Register();
    t_cache.free[sizeClass] = list->next;
    return list;
}

}  // namespace

void* CObjectPool::Allocate(std::size_t size)
{
    if (size > kLargest || size == 0)
        return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Block* block = t_cache.free[c];
    if (!block)
        return Refill(c);
    t_cache.free[c] = block->next;
    return block;
}

void CObjectPool::Free(void* block, std::size_t size) noexcept
{
    if (size > kLargest || size == 0)
        return ::operator delete(block);
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<Block*>(block);
    if (t_cache.retired) {
        b->next = nullptr;
        TheDepot().Give(c, b);
        return;
    }
    if (!t_cache.registered)
        Register();
    b->next = t_cache.free[c];
    t_cache.free[c] = b;
}
