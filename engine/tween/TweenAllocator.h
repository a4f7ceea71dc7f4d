#pragma once
// Allocates tweens from their module's pool: a finished tween's memory (the tween and its
// shared count, in one block) goes back to the pool for the next one, so steady playing and
// delayed calls do not reach the heap. Each allocator holds the pool, so a tween whose handle
// outlives its module still frees into a live pool.
#include <cstddef>
#include <memory>
#include <memory_resource>

namespace engine::tween {

template <class T>
class TweenAllocator {
public:
    using value_type = T;

    explicit TweenAllocator(std::shared_ptr<std::pmr::memory_resource> pool) : _pool(std::move(pool)) {}
    template <class U>
    TweenAllocator(const TweenAllocator<U>& other) : _pool(other.pool()) {}

    T* allocate(std::size_t n) { return static_cast<T*>(_pool->allocate(n * sizeof(T), alignof(T))); }
    void deallocate(T* p, std::size_t n) { _pool->deallocate(p, n * sizeof(T), alignof(T)); }

    const std::shared_ptr<std::pmr::memory_resource>& pool() const { return _pool; }
    template <class U>
    bool operator==(const TweenAllocator<U>& other) const {
        return _pool == other.pool();
    }

private:
    std::shared_ptr<std::pmr::memory_resource> _pool;
};

}  // namespace engine::tween
