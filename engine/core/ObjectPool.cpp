#include "engine/core/ObjectPool.h"

#include <new>

#include "engine/core/detail/EngineAccess.h"

namespace engine {

namespace {

// Each block starts with the pool it came from, padded to keep the object's alignment.
constexpr std::size_t HEADER = alignof(std::max_align_t);
static_assert(HEADER >= sizeof(ObjectPool*));

std::pmr::pool_options Options() {
    std::pmr::pool_options o;
    o.max_blocks_per_chunk = 256;  // bounds what a size class holds beyond its peak
    o.largest_required_pool_block = 4096;
    return o;
}

}  // namespace

ObjectPool::ObjectPool() : _resource(Options()) {}

ObjectPool* ObjectPool::Create() { return new ObjectPool(); }

ObjectPool* ObjectPool::Current() {
    return Engine::HasCurrent() ? detail::EngineAccess::Pool(Engine::Current()) : nullptr;
}

void ObjectPool::Release() {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* ObjectPool::Allocate(ObjectPool* pool, std::size_t size) {
    void* block = pool ? pool->_resource.allocate(HEADER + size, HEADER) : ::operator new(HEADER + size);
    if (pool) pool->_refs.fetch_add(1, std::memory_order_relaxed);
    *static_cast<ObjectPool**>(block) = pool;
    return static_cast<char*>(block) + HEADER;
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    void* block = static_cast<char*>(p) - HEADER;
    ObjectPool* pool = *static_cast<ObjectPool**>(block);
    if (!pool) {
        ::operator delete(block);
        return;
    }
    pool->_resource.deallocate(block, HEADER + size, HEADER);
    pool->Release();
}

}  // namespace engine
