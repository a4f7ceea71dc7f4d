#pragma once
// Storage from the current engine's ObjectPool for what objects and components keep (their
// component list, a renderer's materials, a projectile's add-ons, life tokens and own materials
// through std::allocate_shared): an instance made again and again takes back the blocks of the
// last one instead of asking the heap. Every block knows its pool, so any two of these allocators
// free each other's storage and a list may outlive its engine. With no engine current the
// storage comes from the heap.
#include <cstddef>
#include <vector>

#include "engine/core/ObjectPool.h"

namespace engine {

template <class T>
class PooledAllocator {
    static_assert(alignof(T) <= alignof(std::max_align_t), "pool blocks align for scalars only");

public:
    using value_type = T;
    PooledAllocator() noexcept = default;
    template <class U>
    PooledAllocator(const PooledAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        return static_cast<T*>(ObjectPool::Allocate(ObjectPool::Current(), n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { ObjectPool::Free(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PooledAllocator<U>&) const noexcept {
        return true;
    }
};

template <class T>
using PooledVector = std::vector<T, PooledAllocator<T>>;

}  // namespace engine
