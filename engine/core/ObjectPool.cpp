/*
 * Hands out blocks by size class: Allocate takes a freed block first and otherwise carves one from
 * a slab, and Free puts it back on its class's list. The mutex guards the lists, slabs and kept
 * count, while the atomic _refs counts the creator's hold plus each pooled block in use. Whoever
 * drops the last reference deletes the pool.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>
#include <new>

#include "engine/core/detail/EngineAccess.h"

namespace engine {

// Heads its blocks; padded like a block header so that blocks keep the object's alignment.
struct alignas(std::max_align_t) ObjectPool::Slab {
    ObjectPool* pool;
    Slab* next;         // the pool's slabs
    std::size_t inUse;  // blocks handed out and not freed
};

namespace {

// Each block starts with its header, padded to keep the object's alignment.
constexpr std::size_t HEADER = alignof(std::max_align_t);

}  // namespace

ObjectPool* ObjectPool::Create() { return new ObjectPool(); }

ObjectPool* ObjectPool::Current() {
    return Engine::HasCurrent() ? detail::EngineAccess::Pool(Engine::Current()) : nullptr;
}

void ObjectPool::Release() {
    // Free lowers inUse before it releases, so at zero no slab has blocks in use and the
    // destructor's Trim frees them all.
    if (_refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
}

ObjectPool::BlockHeader* ObjectPool::Carved(std::size_t index) {
    static_assert(HEADER >= sizeof(BlockHeader) && sizeof(Slab) % HEADER == 0);
    const std::size_t blockBytes = (index + 1) * GRAIN;
    Carve& carve = _carve[index];
    if (carve.next == carve.end) {
        // With a 32-byte Slab, the 4096-byte class gets (16384 - 32) / 4096 = 3 blocks.
        const std::size_t count = std::max<std::size_t>(1, (SLAB_BYTES - sizeof(Slab)) / blockBytes);
        void* memory = ::operator new(sizeof(Slab) + count * blockBytes);
        carve.slab = new (memory) Slab{this, _slabs, 0};
        _slabs = carve.slab;
        carve.next = static_cast<char*>(memory) + sizeof(Slab);
        carve.end = carve.next + count * blockBytes;
    }
    auto* block = reinterpret_cast<BlockHeader*>(carve.next);
    carve.next += blockBytes;
    block->slab = carve.slab;
    return block;
}

void* ObjectPool::Allocate(ObjectPool* pool, std::size_t size) {
    const std::size_t bytes = HEADER + size;
    BlockHeader* block = nullptr;
    if (pool && bytes <= LARGEST) {
        // A 40-byte request with a 16-byte header makes 56 bytes: index 55 / 16 = 3, the class of
        // 64-byte blocks.
        const std::size_t index = (bytes - 1) / GRAIN;
        {
            const std::lock_guard lock(pool->_mutex);
            if ((block = pool->_free[index])) {
                pool->_free[index] = block->nextFree;
                --pool->_kept;
            } else {
                block = pool->Carved(index);
            }
            ++block->slab->inUse;
        }
        // Reached only once a block was obtained, so a heap allocation that throws leaves the
        // count as it was.
        pool->_refs.fetch_add(1, std::memory_order_relaxed);
    } else {
        block = static_cast<BlockHeader*>(::operator new(bytes));
        block->slab = nullptr;
    }
    return reinterpret_cast<char*>(block) + HEADER;
}

void ObjectPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    auto* block = reinterpret_cast<BlockHeader*>(static_cast<char*>(p) - HEADER);
    Slab* slab = block->slab;
    if (!slab) {
        ::operator delete(block);
        return;
    }
    ObjectPool* pool = slab->pool;
    const std::size_t index = (HEADER + size - 1) / GRAIN;
    {
        const std::lock_guard lock(pool->_mutex);
        block->nextFree = pool->_free[index];
        pool->_free[index] = block;
        --slab->inUse;
        ++pool->_kept;
    }
    // Outside the lock, since this may delete the pool and its mutex with it.
    pool->Release();
}

void ObjectPool::Trim() {
    const std::lock_guard lock(_mutex);
    for (std::size_t index = 0; index < CLASSES; ++index) {
        // Keep the order of the blocks that stay.
        BlockHeader** link = &_free[index];
        while (BlockHeader* b = *link) {
            // Blocks lie inside their slab, so they must leave the free list before the slab is
            // deleted below.
            if (b->slab->inUse == 0) {
                *link = b->nextFree;
                --_kept;
            } else {
                link = &b->nextFree;
            }
        }
        // An empty Carve has next equal to end, so the next carving starts a new slab instead of
        // using the deleted one.
        if (_carve[index].slab && _carve[index].slab->inUse == 0) _carve[index] = Carve{};
    }
    Slab** link = &_slabs;
    while (Slab* s = *link) {
        if (s->inUse == 0) {
            *link = s->next;
            ::operator delete(s);
        } else {
            link = &s->next;
        }
    }
}

std::size_t ObjectPool::blocksKept() const {
    const std::lock_guard lock(_mutex);
    return _kept;
}

}  // namespace engine
