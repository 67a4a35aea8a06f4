#pragma once

#include <cstddef>

// The room screen objects are made in. A document makes thousands at once
// and gives them all back when it closes: the blocks closed objects gave
// back serve the next ones instead of going back to the system (and being
// faulted in again). Each thread keeps the blocks it was given back in
// lists of its own, so that neither making nor destroying an object takes
// a lock; a block may be given back on any thread, and the lists of a
// thread that ends go to the others. The room is never given back to the
// system.
class CObjectPool {
public:
    // Whether the room is used at all: the address sanitizer sees every
    // block's lifetime only in blocks of its own.
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kInUse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool kInUse = false;
#else
    static constexpr bool kInUse = true;
#endif
#else
    static constexpr bool kInUse = true;
#endif

    // Blocks are aligned for any type; sizes above kLargest are passed to
    // the global operator new.
    static constexpr std::size_t kLargest = 512;

    // Inline, so that a size known where an object is made picks its list
    // at compile time.
    static void* Allocate(std::size_t size)
    {
        if (size - 1 < kLargest) {
            FreeBlocks& free = t_free[ClassOf(size)];
            if (free.count > 0) {
                // A block given back has often left the caches: the one
                // handed out a few objects from now is asked for now, so
                // that making objects one after another does not wait for
                // memory at each.
                if (free.count > kAhead) {
                    const char* ahead = static_cast<const char*>(free.items[free.count - 1 - kAhead]);
                    for (std::size_t line = 0; line < size; line += 64)
                        __builtin_prefetch(ahead + line, 1);
                }
                return free.items[--free.count];
            }
        }
        return AllocateElsewhere(size);
    }
    // size as given to Allocate.
    static void Free(void* block, std::size_t size) noexcept
    {
        if (size - 1 < kLargest) {
            FreeBlocks& free = t_free[ClassOf(size)];
            if (free.count < free.capacity) {
                free.items[free.count++] = block;
                return;
            }
        }
        FreeElsewhere(block, size);
    }

    // A thread's free blocks of one size, as an array of their addresses
    // rather than a list linked through the blocks: taking one then reads
    // the array, which is small and read in order, never the block itself,
    // which has often left the caches since it was given back (a linked
    // list makes every allocation wait for the last block's memory before
    // the next can start). Trivially destructible, so that it stays usable
    // after its thread's exit handlers ran (objects held by static objects
    // are destroyed after them); the thread's exit gives its blocks back
    // and leaves it without room, so that later blocks go to the others.
    struct FreeBlocks {
        void** items;
        std::size_t count;
        std::size_t capacity;
    };
    static constexpr std::size_t kGrain = alignof(std::max_align_t);
    // How many blocks ahead of the one handed out memory is asked for.
    static constexpr std::size_t kAhead = 4;
    static constexpr std::size_t kClasses = kLargest / kGrain;

private:
    static constexpr std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain - 1; }
    // Sizes the thread's arrays do not serve: none yet, none left, larger
    // ones.
    static void* AllocateElsewhere(std::size_t size);
    static void FreeElsewhere(void* block, std::size_t size) noexcept;
    // At the thread's exit.
    static void GiveBackThreadBlocks() noexcept;
    friend struct CObjectPoolExit;

    static constinit thread_local FreeBlocks t_free[kClasses];
};
