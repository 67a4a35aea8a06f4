#pragma once

#include "model/ObjectPool.h"

#include <cstddef>
#include <new>
#include <string>

// A standard allocator over CObjectPool, for what screen objects hold in
// blocks of their own: a document's thousands of texts are made and given
// back with it, as the objects are.
template <typename T>
class CPoolAllocator {
public:
    using value_type = T;

    CPoolAllocator() noexcept = default;
    template <typename U>
    CPoolAllocator(const CPoolAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        const std::size_t size = count * sizeof(T);
        return static_cast<T*>(CObjectPool::kInUse ? CObjectPool::Allocate(size) : ::operator new(size));
    }
    void deallocate(T* block, std::size_t count) noexcept
    {
        if (CObjectPool::kInUse)
            CObjectPool::Free(block, count * sizeof(T));
        else
            ::operator delete(block);  // clang declares no sized delete without -fsized-deallocation
    }

    template <typename U>
    bool operator==(const CPoolAllocator<U>&) const noexcept
    {
        return true;
    }
};

// The stored bytes of a text, held in the pool.
using PooledString = std::basic_string<char, std::char_traits<char>, CPoolAllocator<char>>;
