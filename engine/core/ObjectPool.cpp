#include "engine/core/ObjectPool.h"

#include <new>

#include "engine/core/detail/EngineAccess.h"

namespace engine {

namespace {

// Each block starts with the pool it came from, padded to keep the object's alignment.
constexpr std::size_t HEADER = alignof(std::max_align_t);
static_assert(HEADER >= sizeof(ObjectPool*));

}  // namespace

ObjectPool* ObjectPool::Create() { return new ObjectPool(); }

ObjectPool* ObjectPool::Current() {
    return Engine::HasCurrent() ? detail::EngineAccess::Pool(Engine::Current()) : nullptr;
}

void ObjectPool::Release() {
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

void* ObjectPool::Allocate(ObjectPool* pool, std::size_t size) {
    const std::size_t bytes = HEADER + size;
    void* block = nullptr;
    if (pool && bytes <= LARGEST) {
        const std::size_t index = (bytes - 1) / GRAIN;
        {
            const std::lock_guard lock(pool->_mutex);
            if (FreeBlock* f = pool->_free[index]) {
                pool->_free[index] = f->next;
                --pool->_kept;
                block = f;
            }
        }
        if (!block) block = ::operator new((index + 1) * GRAIN);
        pool->_refs.fetch_add(1, std::memory_order_relaxed);
    } else {
        block = ::operator new(bytes);
        pool = nullptr;
    }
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
    const std::size_t index = (HEADER + size - 1) / GRAIN;
    {
        const std::lock_guard lock(pool->_mutex);
        auto* f = static_cast<FreeBlock*>(block);
        f->next = pool->_free[index];
        pool->_free[index] = f;
        ++pool->_kept;
    }
    pool->Release();
}

void ObjectPool::Trim() {
    const std::lock_guard lock(_mutex);
    for (FreeBlock*& head : _free) {
        while (FreeBlock* f = head) {
            head = f->next;
            ::operator delete(f);
        }
    }
    _kept = 0;
}

std::size_t ObjectPool::blocksKept() const {
    const std::lock_guard lock(_mutex);
    return _kept;
}

}  // namespace engine
