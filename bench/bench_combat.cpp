// The fight's per-frame work: the target choice over a roster, and whole frames of walking or
// holding ball-men made from the game's templates, with heap allocations per frame once the
// fight runs steadily (the goal for target choice and state-machine steps is none).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "combat/BallMan.h"
#include "combat/BallmanAI.h"
#include "combat/FightManager.h"
#include "combat/Targeting.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "foundation/StatBehaviour.h"
#include "game/Game.h"
#include "game/SystemTypes.h"
#include "support/AllocationCounter.h"
#include "support/RunBenchmarks.h"
#include "tests/support/FightArena.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;

struct Dummy : Entity {};

// A fight coordinator on a long floor, with `perTeam` ball-men of each team in two lines facing
// each other across `gap` metres (1.5 m apart within a line, so that friends do not touch).
struct Fight : dropfort::test::FightArena {
    std::vector<BallMan*> men;

    Fight(int perTeam, float gap, bool enemies = true) : FightArena(DROPFORT_RESOURCES_DIR) {
        Floor(0, 4 * (gap + perTeam * 1.5f));

        auto blue = Resources::Load<BallMan>("Ballmen/Blue/Melee1");
        auto red = Resources::Load<BallMan>("Ballmen/Red/Melee1");
        for (int i = 0; i < perTeam; ++i) {
            const float x = gap / 2 + i * 1.5f;
            men.push_back(Instantiate(blue, Vector3(-x, 0.55f, 0), Quaternion(1, 0, 0, 0)));
            if (enemies) men.push_back(Instantiate(red, Vector3(x, 0.55f, 0), Quaternion(1, 0, 0, 0)));
        }
        engine.Frame(DT);
        for (BallMan* m : men) m->GetComponent<BallmanAI>()->Activate();
        engine.Frames(25, DT);  // landed from the hop, walking
    }
};

void BM_NearestEntityAlive(benchmark::State& state) {
    Engine engine;
    std::vector<Ref<Entity>> roster;
    for (int i = 0; i < state.range(0); ++i) {
        engine.BeginBatch();
        auto& go = GameObject::Create("Dummy");
        go.transform().SetPosition(Vector3(static_cast<float>(i % 37), static_cast<float>(i % 11), 0));
        go.AddComponent<StatSystem::StatBehaviour>()->SetStat(StatSystem::StatType::Health, 10);
        auto* e = go.AddComponent<Dummy>();
        e->Reset();
        engine.EndBatch();
        roster.emplace_back(e);
    }
    const Entity& source = *roster.front();
    for (auto _ : state) {
        float sq = 0;
        benchmark::DoNotOptimize(Targeting::NearestEntityAlive(source, roster, sq));
        benchmark::DoNotOptimize(sq);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestEntityAlive)->Arg(100)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_WalkingFightFrame(benchmark::State& state) {
    Fight fight(static_cast<int>(state.range(0)), 400);
    for (auto _ : state) fight.engine.Frame(DT);
    state.SetItemsProcessed(state.iterations() * 2 * state.range(0));
}
BENCHMARK(BM_WalkingFightFrame)->Arg(50)->Arg(100)->Arg(250)->Unit(benchmark::kMicrosecond);

double NearestAllocations() {
    Engine engine;
    std::vector<Ref<Entity>> roster;
    for (int i = 0; i < 200; ++i) {
        engine.BeginBatch();
        auto& go = GameObject::Create("Dummy");
        go.AddComponent<StatSystem::StatBehaviour>()->SetStat(StatSystem::StatType::Health, 10);
        auto* e = go.AddComponent<Dummy>();
        e->Reset();
        engine.EndBatch();
        roster.emplace_back(e);
    }
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 1000; ++i) {
        float sq = 0;
        benchmark::DoNotOptimize(Targeting::NearestEntityAlive(*roster[i % 200], roster, sq));
    }
    return static_cast<double>(bench::AllocationCount() - before) / 1000;
}

struct FrameFigures {
    double ms = 0, allocations = 0;
};

FrameFigures Measure(Fight& fight, int frames) {
    const uint64_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    fight.engine.Frames(frames, DT);
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::milli>(end - start).count() / frames,
            static_cast<double>(bench::AllocationCount() - before) / frames};
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    if (!bench::RunBenchmarks(argc, argv)) return 1;

    std::printf("figure combat_nearest_allocs %.2f\n", NearestAllocations());
    {
        // Walking towards an enemy line far away: tower reach, target choice and a Move step each.
        Fight walking(250, 400);
        const FrameFigures f = Measure(walking, 100);
        std::printf("figure combat_walk_frame_ms_500 %.3f\n", f.ms);
        std::printf("figure combat_walk_allocs_per_frame_500 %.2f\n", f.allocations);
    }
    {
        // No enemy at all: every ball-man holds for good and idles; the machines still step.
        Fight holding(250, 400, /*enemies=*/false);
        const FrameFigures f = Measure(holding, 100);
        std::printf("figure combat_hold_frame_ms_250 %.3f\n", f.ms);
        std::printf("figure combat_hold_allocs_per_frame_250 %.2f\n", f.allocations);
    }
    return 0;
}
