// The roster index must choose exactly what the plain scan chooses: the same entity (ties to the
// earlier entry) and the same squared distance, bit for bit, on random rosters with dead,
// destroyed, doubly listed and coinciding entities, and again after entities move, die, heal,
// are destroyed or re-parented between queries without the index being told.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "combat/FightManager.h"
#include "combat/RosterIndex.h"
#include "combat/Targeting.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "foundation/StatBehaviour.h"

using namespace engine;

namespace {

struct Dummy : Entity {};

Ref<Entity> Make(Vector3 at, float health, Transform* parent = nullptr) {
    Engine::Current().BeginBatch();
    auto& go = GameObject::Create("Dummy", parent);
    go.transform().SetPosition(at);
    go.AddComponent<StatSystem::StatBehaviour>()->SetStat(StatSystem::StatType::Health, 100);
    auto* e = go.AddComponent<Dummy>();
    e->Reset();
    Engine::Current().EndBatch();
    e->health()->SetValue(health);
    return Ref<Entity>(e);
}

class RandomRosters {
public:
    explicit RandomRosters(unsigned seed) : _rng(seed) {}

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(_rng); }
    // Coarse coordinates make coinciding positions and equal distances common.
    Vector3 Position() {
        if (Int(0, 3) == 0)
            return {std::uniform_real_distribution<float>(-40, 40)(_rng),
                    std::uniform_real_distribution<float>(-3, 3)(_rng), 0};
        return {static_cast<float>(Int(-12, 12)), static_cast<float>(Int(-2, 2)),
                static_cast<float>(Int(0, 1))};
    }
    float Health() {
        static constexpr float HEALTHS[] = {-3, 0, 0.01f, 1, 40};
        return HEALTHS[Int(0, 4)];
    }

private:
    std::mt19937 _rng;
};

// Both rules from `source` over `roster`; the index is given the roster as it stands.
void ExpectSameChoice(const RosterIndex& index, const Entity& source,
                      const std::vector<Ref<Entity>>& roster) {
    float plainSq = 0, indexSq = 0;
    const Ref<Entity> plain = Targeting::NearestEntityAlive(source, roster, plainSq);
    const Ref<Entity> indexed = index.NearestAlive(source, roster, indexSq);
    ASSERT_EQ(plain.TryGet(), indexed.TryGet());
    ASSERT_EQ(std::memcmp(&plainSq, &indexSq, sizeof(float)), 0) << plainSq << " against " << indexSq;
}

TEST(TargetingIndex, ChoosesExactlyWhatThePlainScanChoosesOnRandomRosters) {
    RandomRosters random(20261223);
    for (int round = 0; round < 12; ++round) {
        Engine engine;
        auto& holder = GameObject::Create("Holder");
        for (int r = 0; r < 25; ++r) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", roster " << r);
            // Sizes below and well above the point where the index starts sorting.
            const int size = r == 0 ? 0 : r == 1 ? 1 : random.Int(2, 160);
            std::vector<Ref<Entity>> roster;
            for (int i = 0; i < size; ++i) {
                if (i > 0 && random.Int(0, 9) == 0)
                    roster.push_back(roster[random.Int(0, i - 1)]);  // twice
                else
                    roster.push_back(Make(random.Position(), random.Health(),
                                          random.Int(0, 4) == 0 ? &holder.transform() : nullptr));
            }
            for (auto& e : roster)
                if (random.Int(0, 12) == 0) Object::Destroy(e->gameObject());
            engine.Frame(0.02f);

            RosterIndex index;
            std::vector<Ref<Entity>> sources;
            for (int s = 0; s < 6; ++s) sources.push_back(Make(random.Position(), 10));
            // At and just past the roster's ends, where the search for the split is skipped.
            for (const auto& e : roster) {
                if (!e || random.Int(0, 7) != 0) continue;
                const Vector3 at = e->transform().position();
                for (float dx : {0.0f, -0.5f, 0.5f, -100.0f, 100.0f})
                    sources.push_back(Make(at + Vector3(dx, 0, 0), 10));
            }
            for (const auto& e : roster)
                if (e && random.Int(0, 3) == 0) sources.push_back(e);  // a listed source finds itself
            for (const auto& s : sources) ExpectSameChoice(index, *s, roster);

            // Changes the index is not told of: moves, deaths, heals, a moved parent.
            for (int change = 0; change < 4; ++change) {
                for (auto& e : roster) {
                    if (!e || random.Int(0, 5) != 0) continue;
                    if (random.Int(0, 1) == 0)
                        e->transform().SetPosition(random.Position());
                    else
                        e->health()->SetValue(random.Health());
                }
                if (change == 2) holder.transform().SetPosition(random.Position());
                for (const auto& s : sources)
                    if (s) ExpectSameChoice(index, *s, roster);
            }
            // Destroyed between queries, then a changed roster the index is told of.
            for (auto& e : roster)
                if (e && random.Int(0, 6) == 0) Object::Destroy(e->gameObject());
            engine.Frame(0.02f);
            for (const auto& s : sources)
                if (s) ExpectSameChoice(index, *s, roster);
            if (!roster.empty())
                roster.erase(roster.begin() + random.Int(0, static_cast<int>(roster.size()) - 1));
            roster.push_back(Make(random.Position(), 5));
            index.Invalidate();
            for (const auto& s : sources)
                if (s) ExpectSameChoice(index, *s, roster);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(TargetingIndex, FollowsEntitiesCarriedByTheirParents) {
    Engine engine;
    auto& far = GameObject::Create("Far");
    far.transform().SetPosition(Vector3(100, 0, 0));
    // A falling body carries its child entity: physics moves the parent alone.
    auto& faller = GameObject::Create("Faller");
    faller.transform().SetPosition(Vector3(0, 15, 0));
    faller.AddComponent<Rigidbody2D>();
    std::vector<Ref<Entity>> roster;
    for (int i = 0; i < 40; ++i) roster.push_back(Make(Vector3(10 + i, 0, 0), 5));
    roster.push_back(Make(Vector3(0, 15, 0), 5, &faller.transform()));
    const Ref<Entity> source = Make(Vector3(0), 5);
    RosterIndex index;
    ExpectSameChoice(index, *source, roster);
    for (int frame = 0; frame < 100; ++frame) {
        engine.Frame(0.02f);
        ExpectSameChoice(index, *source, roster);
    }
    float sq = 0;
    EXPECT_EQ(index.NearestAlive(*source, roster, sq).TryGet(), roster.back().TryGet()) << "it fell closest";

    // Given a parent that was never looked at, which then brings it closest.
    roster[30]->transform().SetParent(&far.transform());
    ExpectSameChoice(index, *source, roster);
    far.transform().SetPosition(Vector3(60.5f, 0, 0));
    ExpectSameChoice(index, *source, roster);
    EXPECT_EQ(index.NearestAlive(*source, roster, sq).TryGet(), roster[30].TryGet());
}

TEST(TargetingIndex, TakesBackAnEntityWhosePositionWasNotFinite) {
    Engine engine;
    std::vector<Ref<Entity>> roster;
    for (int i = 0; i < 40; ++i) roster.push_back(Make(Vector3(10 + i, 0, 0), 5));
    const Ref<Entity> source = Make(Vector3(0), 5);
    RosterIndex index;
    ExpectSameChoice(index, *source, roster);
    // Left out while its x cannot be sorted, through moves of the others...
    roster[20]->transform().SetPosition(Vector3(std::numeric_limits<float>::infinity(), 0, 0));
    ExpectSameChoice(index, *source, roster);
    roster[3]->transform().SetPosition(Vector3(70, 1, 0));
    ExpectSameChoice(index, *source, roster);
    // ...and taken back once it can, the index not being told.
    roster[20]->transform().SetPosition(Vector3(1, 0, 0));
    ExpectSameChoice(index, *source, roster);
    float sq = 0;
    EXPECT_EQ(index.NearestAlive(*source, roster, sq).TryGet(), roster[20].TryGet());
    // Moves that reverse the whole order.
    for (int i = 0; i < 40; ++i) roster[i]->transform().SetPosition(Vector3(100 - 2 * i, i % 3, 0));
    ExpectSameChoice(index, *source, roster);
    EXPECT_EQ(index.NearestAlive(*source, roster, sq).TryGet(), roster[39].TryGet());
}

}  // namespace
