#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/PooledAllocator.h"
#include "engine/core/detail/EngineAccess.h"

using namespace engine;

namespace {

struct Marker : Behaviour {
    int value = 7;
};

}  // namespace

// Objects made again and again in the blocks of destroyed ones: a ref to a destroyed object
// stays dead while its block serves others, and a new object starts from its own defaults.
TEST(ObjectPoolTest, ReusedBlocksLeaveOldRefsDeadAndNewObjectsFresh) {
    Engine engine;
    std::vector<Ref<Marker>> old;
    for (int round = 0; round < 20; ++round) {
        auto& go = GameObject::Create("shot");
        Marker* m = go.AddComponent<Marker>();
        EXPECT_EQ(m->value, 7);
        m->value = round;
        old.emplace_back(m);
        Object::Destroy(go);
        engine.Frame(0.016f);
        for (const Ref<Marker>& r : old) EXPECT_FALSE(r);
    }
    auto& go = GameObject::Create("shot");
    EXPECT_EQ(go.AddComponent<Marker>()->value, 7);
}

// A ref kept past its engine frees its token into a pool that is still there.
TEST(ObjectPoolTest, RefsOutliveTheirEngine) {
    Ref<GameObject> kept;
    {
        Engine engine;
        const ObjectPool* pool = detail::EngineAccess::Pool(engine);
        const size_t before = pool->blocksInUse();
        kept = Ref<GameObject>(&GameObject::Create("kept"));
        EXPECT_GT(pool->blocksInUse(), before);
    }
    EXPECT_FALSE(kept);
    kept.Reset();
}

TEST(ObjectPoolTest, BlocksGoBackToThePoolAndTrimmedToTheHeap) {
    Engine engine;
    ObjectPool* pool = detail::EngineAccess::Pool(engine);
    const size_t before = pool->blocksInUse();
    auto& go = GameObject::Create("a");
    go.AddComponent<Marker>();
    EXPECT_EQ(pool->blocksInUse(), before + 7);  // object, its component list, transform, marker, tokens
    const size_t kept = pool->blocksKept();
    Object::DestroyImmediate(Ref<GameObject>(&go));
    EXPECT_EQ(pool->blocksInUse(), before);
    EXPECT_EQ(pool->blocksKept(), kept + 7);
    // The next object takes the kept blocks; after a trim it takes new ones from the heap.
    GameObject::Create("b").AddComponent<Marker>();
    EXPECT_EQ(pool->blocksKept(), kept);
    // A trim keeps only free blocks that share a run with blocks in use (a list's outgrown
    // storage beside the live object's parts).
    pool->Trim();
    EXPECT_LE(pool->blocksKept(), kept);
    EXPECT_EQ(GameObject::Create("c").AddComponent<Marker>()->value, 7);
    EXPECT_EQ(pool->blocksInUse(), before + 14);
}

// A component's list grows in the current engine's blocks and gives them back; it may move to
// a list made under no engine, and free after its engine has gone.
TEST(ObjectPoolTest, PooledListsUseTheCurrentEnginesBlocksAndOutliveIt) {
    PooledVector<std::string> kept;
    {
        Engine engine;
        ObjectPool* pool = detail::EngineAccess::Pool(engine);
        const size_t before = pool->blocksInUse();
        PooledVector<std::string> list;
        for (int i = 0; i < 5; ++i) list.push_back("value " + std::to_string(i) + " kept in the pool");
        EXPECT_EQ(pool->blocksInUse(), before + 1);  // the grown storage only
        const size_t keptBlocks = pool->blocksKept();
        list.shrink_to_fit();
        EXPECT_EQ(pool->blocksInUse(), before + 1);
        EXPECT_EQ(pool->blocksKept(), keptBlocks + 1);
        kept = std::move(list);
        EXPECT_EQ(kept.size(), 5u);
        PooledVector<std::string> again;
        again.reserve(8);  // the size given up by the shrink
        EXPECT_EQ(pool->blocksKept(), keptBlocks);
    }
    EXPECT_EQ(kept[4], "value 4 kept in the pool");
    kept.push_back("grown with no engine, from the heap");
    EXPECT_EQ(kept.size(), 6u);
}

// Blocks of one size come in address order from one run of memory, so a burst of objects of a
// kind sits together; a trim gives back only runs whose blocks are all free.
TEST(ObjectPoolTest, BlocksOfOneSizeAreAdjacentAndTrimKeepsRunsInUse) {
    ObjectPool* pool = ObjectPool::Create();
    constexpr std::size_t SIZE = 100;
    std::vector<char*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<char*>(ObjectPool::Allocate(pool, SIZE)));
    const std::ptrdiff_t stride = blocks[1] - blocks[0];
    EXPECT_GE(stride, static_cast<std::ptrdiff_t>(SIZE));
    EXPECT_LE(stride, static_cast<std::ptrdiff_t>(SIZE + 32));
    for (size_t i = 1; i < blocks.size(); ++i) EXPECT_EQ(blocks[i] - blocks[i - 1], stride);

    // One block still in use holds its run and the freed blocks in it.
    for (size_t i = 1; i < blocks.size(); ++i) ObjectPool::Free(blocks[i], SIZE);
    pool->Trim();
    EXPECT_EQ(pool->blocksKept(), blocks.size() - 1);
    char* again = static_cast<char*>(ObjectPool::Allocate(pool, SIZE));
    EXPECT_EQ(again, blocks.back());  // the last freed serves first
    ObjectPool::Free(again, SIZE);

    ObjectPool::Free(blocks[0], SIZE);
    pool->Trim();
    EXPECT_EQ(pool->blocksKept(), 0u);
    EXPECT_EQ(pool->blocksInUse(), 0u);
    // A fresh run serves after the trim; a block too large for a run comes from the heap.
    void* fresh = ObjectPool::Allocate(pool, SIZE);
    void* large = ObjectPool::Allocate(pool, 10000);
    EXPECT_EQ(pool->blocksInUse(), 1u);
    ObjectPool::Free(large, 10000);
    ObjectPool::Free(fresh, SIZE);
    pool->Release();
}
