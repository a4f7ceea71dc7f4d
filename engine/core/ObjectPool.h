#pragma once
// Memory for an engine's objects, components and their life tokens: a destroyed instance's
// blocks serve the next one of the same size, so steady instantiation does not reach the heap.
// Blocks of one size are carved in address order from slabs, so that what the frame walks
// (objects, components of a kind, their tokens) sits together rather than spread over the heap.
// Freed blocks wait on a list per size until reused; a trim gives wholly free slabs back.
// Every block holds its slab and the slab its pool, so an object or a Ref that outlives its
// engine still frees into a live pool (the pool goes when the engine and its last block have).
// Blocks from no pool (no engine current) come from the heap and free there.
#include <array>
#include <atomic>
#include <cstddef>
#include <mutex>

namespace engine {

class ObjectPool {
public:
    // A pool held by the caller, who lets it go with Release.
    static ObjectPool* Create();
    // The current engine's pool; nullptr when there is no engine.
    static ObjectPool* Current();
    void Release();

    // `size` bytes, aligned for any scalar type, from `pool` (nullptr: the heap).
    static void* Allocate(ObjectPool* pool, std::size_t size);
    // A block from Allocate of the same size.
    static void Free(void* block, std::size_t size) noexcept;

    // Gives the slabs whose blocks are all free back to the heap: a run that ends trims them
    // so that the heap can shrink. Freed blocks of slabs still in use stay kept.
    void Trim();

    // Blocks taken and not yet freed, for tests.
    std::size_t blocksInUse() const { return _refs.load(std::memory_order_relaxed) - 1; }
    // Freed blocks kept for reuse.
    std::size_t blocksKept() const;

private:
    static constexpr std::size_t GRAIN = 16;
    static constexpr std::size_t LARGEST = 4096;  // larger blocks come from the heap each time
    static constexpr std::size_t SLAB_BYTES = 16384;
    static constexpr std::size_t CLASSES = LARGEST / GRAIN;
    struct Slab;
    // The block's header: its slab (nullptr: from the heap), then the free list's link.
    struct BlockHeader {
        Slab* slab;
        BlockHeader* nextFree;
    };
    // The part of a class's newest slab not handed out yet.
    struct Carve {
        Slab* slab = nullptr;
        char* next = nullptr;
        char* end = nullptr;
    };
    ObjectPool() = default;
    ~ObjectPool() { Trim(); }
    BlockHeader* Carved(std::size_t index);
    std::atomic<std::size_t> _refs{1};
    // Locked: the last Ref to a token may go on another thread.
    mutable std::mutex _mutex;
    std::array<BlockHeader*, CLASSES> _free{};
    std::array<Carve, CLASSES> _carve{};
    Slab* _slabs = nullptr;
    std::size_t _kept = 0;
};

}  // namespace engine
