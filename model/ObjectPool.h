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
    // Blocks are aligned for any type; sizes above kLargest are passed to
    // the global operator new.
    static constexpr std::size_t kLargest = 512;

    static void* Allocate(std::size_t size);
    // size as given to Allocate.
    static void Free(void* block, std::size_t size) noexcept;
};
