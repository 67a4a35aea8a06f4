#include "model/ObjectPool.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

namespace {

constexpr std::size_t kGrain = CObjectPool::kGrain;
constexpr std::size_t kClasses = CObjectPool::kClasses;
// Room is cut from the system in chunks, and handed to a thread a batch
// of blocks at a time.
constexpr std::size_t kChunk = 64 * 1024;
constexpr std::size_t kBatch = 64;

struct Block {
    Block* next;
};

std::size_t BlockSize(std::size_t sizeClass)
{
    return (sizeClass + 1) * kGrain;
}

using Stack = CObjectPool::FreeBlocks;

bool Grow(Stack& free) noexcept
{
    const std::size_t larger = std::max<std::size_t>(kBatch, free.capacity * 2);
    auto** more = static_cast<void**>(::operator new(larger * sizeof(void*), std::nothrow));
    if (!more)
        return false;
    if (free.count > 0)
        std::memcpy(more, free.items, free.count * sizeof(void*));
    ::operator delete(free.items);
    free.items = more;
    free.capacity = larger;
    return true;
}

// False when there is no room for the array to grow.
bool Push(Stack& free, void* block) noexcept
{
    if (free.count == free.capacity && !Grow(free))
        return false;
    free.items[free.count++] = block;
    return true;
}

// What all threads share: the room not yet handed out and the blocks of
// threads that ended.
class Depot {
public:
    // Blocks of the class into free, at least one; throws std::bad_alloc
    // when there is no room for them.
    void Take(std::size_t sizeClass, Stack& free)
    {
        const std::lock_guard hold(m_lock);
        if (Block* list = m_free[sizeClass]) {
            for (; list; list = list->next)
                if (!Push(free, list))
                    break;
            m_free[sizeClass] = list;
            if (free.count == 0)
                throw std::bad_alloc();
            return;
        }
        const std::size_t size = BlockSize(sizeClass);
        // Pushed from the highest address down, so that they are taken in
        // the order of their addresses.
        char* room[kBatch];
        for (std::size_t i = 0; i < kBatch; ++i) {
            if (std::size_t(m_end - m_next) < size) {
                // The end of the old chunk, less than one block, is left.
                m_next = static_cast<char*>(::operator new(kChunk));
                m_end = m_next + kChunk;
            }
            room[i] = m_next;
            m_next += size;
        }
        for (std::size_t i = kBatch; i-- > 0;)
            if (!Push(free, room[i]))
                break;  // the rest of the batch is left unused
        if (free.count == 0)
            throw std::bad_alloc();
    }

    void Give(std::size_t sizeClass, void* block) noexcept
    {
        auto* b = static_cast<Block*>(block);
        const std::lock_guard hold(m_lock);
        b->next = m_free[sizeClass];
        m_free[sizeClass] = b;
    }

    void Give(std::size_t sizeClass, const Stack& free) noexcept
    {
        if (free.count == 0)
            return;
        for (std::size_t i = 0; i + 1 < free.count; ++i)
            static_cast<Block*>(free.items[i])->next = static_cast<Block*>(free.items[i + 1]);
        auto* last = static_cast<Block*>(free.items[free.count - 1]);
        const std::lock_guard hold(m_lock);
        last->next = m_free[sizeClass];
        m_free[sizeClass] = static_cast<Block*>(free.items[0]);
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

// Whether the thread's exit is arranged to give its blocks back, and
// whether it has (from then on blocks go straight to the depot).
struct ThreadState {
    bool registered;
    bool retired;
};
constinit thread_local ThreadState t_state{};

}  // namespace

// Hands the thread's blocks to the depot when the thread ends.
struct CObjectPoolExit {
    CObjectPoolExit() { t_state.registered = true; }
    ~CObjectPoolExit()
    {
        t_state.retired = true;
        CObjectPool::GiveBackThreadBlocks();
    }
};

namespace {

void Register()
{
    thread_local CObjectPoolExit giveBackAtExit;
    (void)giveBackAtExit;
}

}  // namespace

constinit thread_local CObjectPool::FreeBlocks CObjectPool::t_free[kClasses] = {};

void CObjectPool::GiveBackThreadBlocks() noexcept
{
    for (std::size_t c = 0; c < kClasses; ++c) {
        Stack& free = t_free[c];
        TheDepot().Give(c, free);
        ::operator delete(free.items);
        free = {};
    }
}

void* CObjectPool::AllocateElsewhere(std::size_t size)
{
    if (size > kLargest || size == 0)
        return ::operator new(size);
    const std::size_t c = ClassOf(size);
    if (t_state.retired) {
        Stack one{};
        TheDepot().Take(c, one);
        void* block = one.items[--one.count];
        TheDepot().Give(c, one);
        ::operator delete(one.items);
        return block;
    }
    if (!t_state.registered)
        Register();
    Stack& free = t_free[c];
    TheDepot().Take(c, free);
    return free.items[--free.count];
}

void CObjectPool::FreeElsewhere(void* block, std::size_t size) noexcept
{
    if (size > kLargest || size == 0)
        return ::operator delete(block);
    const std::size_t c = ClassOf(size);
    if (t_state.retired) {
        TheDepot().Give(c, block);
        return;
    }
    if (!t_state.registered)
        Register();
    if (!Push(t_free[c], block))
        TheDepot().Give(c, block);
}
