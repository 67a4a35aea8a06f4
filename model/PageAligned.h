#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Room that starts on a page boundary, for a read's bytes. The kernel copies
// a read into it, and on some processors (AMD's Zen 3 among them) that copy
// runs several times slower when the destination lies a few bytes past the
// source within their pages: as a heap block, 16 bytes into its page, does
// for a file read from its start.
// Its elements are left as they are when a vector grows (a read overwrites
// them at once): filling a megabyte of new room with zeros first costs as
// much as a good part of the read.
template <typename T>
struct PageAligned {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};
    PageAligned() = default;
    template <typename U>
    PageAligned(const PageAligned<U>&)
    {
    }
    T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T), kPage)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kPage); }
    // Default-initialised, not value-initialised: no zeros.
    template <typename U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const PageAligned&) const = default;
};
