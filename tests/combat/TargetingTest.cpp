/*
 * Checks which living entity Targeting picks as nearest and furthest, and the squared distance it
 * hands back. The first test runs a table of small rosters with answers worked out by hand; the
 * second compares the nearest choice on random rosters with a scan written out in the test.
 * Entities are created in the current engine, so an Engine must exist before Make is called, and a
 * frame runs between destroying entities and querying.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "combat/Targeting.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/StatBehaviour.h"

using namespace engine;

namespace {

// What a query reports when it chooses nobody: this value for nearest, its negative for furthest.
constexpr float LARGEST = std::numeric_limits<float>::max();

struct Dummy : Entity {};

// An entity at `at` with `health`; health 0 or below counts as not alive.
Ref<Entity> Make(Vector3 at, float health) {
    Engine::Current().BeginBatch();
    auto& go = GameObject::Create("Dummy");
    go.transform().SetPosition(at);
    auto* stats = go.AddComponent<StatSystem::StatBehaviour>();
    stats->SetStat(StatSystem::StatType::Health, 100);
    auto* e = go.AddComponent<Dummy>();
    e->Reset();
    Engine::Current().EndBatch();
    // Written after Reset and straight to the health, so a roster can hold entities at 0 or below
    // although the stat is 100.
    e->health()->SetValue(health);
    return Ref<Entity>(e);
}

// The defaults describe a living entity, so a row about ties need only give positions. Health is
// ignored for an entry at the origin, which becomes the source itself.
struct Entry {
    Vector3 at;
    float health = 1;
    bool destroyed = false;
};

struct Case {
    const char* name;
    std::vector<Entry> roster;
    int nearest;  // index in the roster, -1 for none
    float nearestSq;
    int furthest;
    float furthestSq;
};

TEST(Targeting, ChoosesTheNearestAndFurthestAliveEntity) {
    // The 3D row needs z: 9 + 16 + 144 = 169 against 14 * 14 = 196. By x and y alone the second
    // entry would be at 0 and win.
    const std::vector<Case> cases = {
        {"empty roster", {}, -1, LARGEST, -1, -LARGEST},
        {"nobody alive", {{{1, 0, 0}, 0}, {{2, 0, 0}, -5}}, -1, LARGEST, -1, -LARGEST},
        {"exactly 0 is skipped, 0.01 is alive", {{{1, 0, 0}, 0}, {{3, 0, 0}, 0.01f}}, 1, 9, 1, 9},
        {"ties keep the earlier entry", {{{0, 2, 0}}, {{2, 0, 0}}, {{0, -2, 0}}, {{-2, 0, 0}}}, 0, 4, 0, 4},
        {"a destroyed entity is none",
         {{{1, 0, 0}, 5, true}, {{4, 0, 0}}, {{9, 0, 0}, 5, true}},
         1,
         16,
         1,
         16},
        {"the squared distance in 3D", {{{3, 4, 12}}, {{0, 0, 14}}}, 0, 169, 1, 196},
        {"the source itself at 0", {{{5, 0, 0}}, {{0, 0, 0}}}, 1, 0, 0, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        Ref<Entity> source = Make(Vector3(0), 10);
        std::vector<Ref<Entity>> roster;
        for (const Entry& e : c.roster) {
            // The entry at the origin stands for the source being listed.
            roster.push_back(e.at == Vector3(0) ? source : Make(e.at, e.health));
            if (e.destroyed) Object::Destroy(roster.back()->gameObject());
        }
        engine.Frame(0.02f);

        float sq = 0;
        Ref<Entity> nearest = Targeting::NearestEntityAlive(*source, roster, sq);
        // Exact comparison works because whole coordinates have squares that a float holds
        // exactly.
        EXPECT_EQ(sq, c.nearestSq);
        if (c.nearest < 0)
            EXPECT_FALSE(nearest);
        else
            EXPECT_TRUE(nearest == roster[static_cast<size_t>(c.nearest)]);

        Ref<Entity> furthest = Targeting::FurthestEntityAlive(*source, roster, sq);
        EXPECT_EQ(sq, c.furthestSq);
        if (c.furthest < 0)
            EXPECT_FALSE(furthest);
        else
            EXPECT_TRUE(furthest == roster[static_cast<size_t>(c.furthest)]);
    }
}

TEST(Targeting, NearestEqualsAPlainScanOverRandomRosters) {
    Engine engine;
    std::mt19937 rng(20261223);
    // Health from -2 to 3 leaves about half of the new entities not alive.
    std::uniform_int_distribution<int> coordinate(-4, 4), size(0, 12), health(-2, 3), roll(0, 9);
    // At x = 0.5 the whole coordinates 0 and 1 are equally far, which adds ties, and only the
    // source itself can be at distance 0.
    Ref<Entity> source = Make(Vector3(0.5f, 0, 0), 10);
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<Ref<Entity>> roster;
        const int n = size(rng);
        for (int i = 0; i < n; ++i) {
            // Whole coordinates make exact ties common.
            Vector3 at(coordinate(rng), coordinate(rng), roll(rng) < 3 ? coordinate(rng) : 0);
            roster.push_back(roll(rng) == 0 ? source : Make(at, static_cast<float>(health(rng))));
            // The source is spared because all trials share it.
            if (roll(rng) == 0 && roster.back() != source) Object::Destroy(roster.back()->gameObject());
            // Lists an entity twice, possibly one just destroyed: roll 7 with 3 entries repeats
            // index 1.
            if (roll(rng) == 0) roster.push_back(roster[static_cast<size_t>(roll(rng)) % roster.size()]);
        }
        engine.Frame(0.02f);

        std::optional<size_t> expected;
        float expectedSq = LARGEST;
        const Vector3 from = source->transform().position();
        for (size_t i = 0; i < roster.size(); ++i) {
            // The reference is tested first, since a destroyed entity has no health to read.
            if (!roster[i] || roster[i]->health()->Value() <= 0) continue;
            const Vector3 d = roster[i]->transform().position() - from;
            const float sq = d.x * d.x + d.y * d.y + d.z * d.z;
            // The strict comparison leaves the earlier of two equal entries in place.
            if (!expected || sq < expectedSq) {
                expected = i;
                expectedSq = sq;
            }
        }

        float sq = 0;
        Ref<Entity> chosen = Targeting::NearestEntityAlive(*source, roster, sq);
        ASSERT_EQ(sq, expectedSq) << "trial " << trial;
        if (!expected) {
            ASSERT_FALSE(chosen) << "trial " << trial;
        } else {
            // The first of equal entries: the same entity listed twice is the same choice.
            ASSERT_TRUE(chosen == roster[*expected]) << "trial " << trial;
        }
    }
}

}  // namespace
