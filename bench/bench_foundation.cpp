// The foundation's hot paths: one state-machine step and a cached stat read, with the heap
// allocations each makes (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "foundation/Stat.h"
#include "foundation/Statemachine.h"
#include "game/SystemTypes.h"

#include "support/AllocationCounter.h"
#include "support/RunBenchmarks.h"

namespace {

// A ball-man-like machine: five states, general transitions to the dead state, and per-state
// transitions driven by the context's fields.
struct Fighter {
    float health = 100;
    float distance = 10;
    float reach = 1;
    int ticks = 0;
};

struct CountingState : FSM::AState<Fighter> {
    void Update(Fighter& f) override { ++f.ticks; }
};

struct FighterMachine {
    CountingState idle, move, attack, towerAttack, dead;
    FSM::Statemachine<Fighter> fsm;
    Fighter fighter;

    FighterMachine() {
        Fighter* f = &fighter;
        fsm.AddTransition(&dead, [f] { return f->health <= 0; });
        fsm.AddTransition(&idle, &move, [f] { return f->distance > f->reach; });
        fsm.AddTransition(&move, &attack, [f] { return f->distance <= f->reach; });
        fsm.AddTransition(&move, &towerAttack, [f] { return f->distance < 0; });
        fsm.AddTransition(&attack, &move, [f] { return f->distance > f->reach; });
        fsm.Init(&idle);
        fsm.Start(fighter);
    }

    // Walks in and out of reach so that steps both stay and change state.
    void Step() {
        fighter.distance = (fighter.ticks % 8) < 4 ? 0.5f : 2.0f;
        fsm.Update(fighter);
    }
};

StatSystem::Stat MakeStat() {
    StatSystem::Stat stat(10);
    stat.AddModifier(std::make_shared<StatSystem::StatModifier>(5, StatSystem::StatModType::Flat));
    stat.AddModifier(std::make_shared<StatSystem::StatModifier>(0.1f, StatSystem::StatModType::PercentAdd));
    stat.AddModifier(std::make_shared<StatSystem::StatModifier>(0.5f, StatSystem::StatModType::PercentMult));
    stat.Value();
    return stat;
}

void BM_StatemachineUpdate(benchmark::State& state) {
    FighterMachine m;
    for (auto _ : state) {
        m.Step();
        benchmark::DoNotOptimize(m.fighter.ticks);
    }
}
BENCHMARK(BM_StatemachineUpdate);

void BM_StatCachedValue(benchmark::State& state) {
    StatSystem::Stat stat = MakeStat();
    for (auto _ : state) benchmark::DoNotOptimize(stat.Value());
}
BENCHMARK(BM_StatCachedValue);

void BM_StatRecomputedValue(benchmark::State& state) {
    StatSystem::Stat stat = MakeStat();
    float base = 10;
    for (auto _ : state) {
        stat.BaseValue = (base += 1);
        benchmark::DoNotOptimize(stat.Value());
    }
}
BENCHMARK(BM_StatRecomputedValue);

// Heap allocations per call, measured over many calls after a warm-up.
template <class F>
double AllocationsPerCall(F&& call) {
    constexpr int WARMUP = 1000, CALLS = 100000;
    for (int i = 0; i < WARMUP; ++i) call();
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < CALLS; ++i) call();
    return static_cast<double>(bench::AllocationCount() - before) / CALLS;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    if (!bench::RunBenchmarks(argc, argv)) return 1;

    // The count must see allocations at all, or a 0 below would mean nothing.
    const double probe = AllocationsPerCall([] { benchmark::DoNotOptimize(std::make_unique<int>(1)); });
    if (probe < 1) {
        std::fprintf(stderr, "allocation counting does not work here\n");
        return 1;
    }

    FighterMachine m;
    const double fsmAllocs = AllocationsPerCall([&] { m.Step(); });
    StatSystem::Stat stat = MakeStat();
    float sink = 0;
    const double statAllocs = AllocationsPerCall([&] { sink += stat.Value(); });
    benchmark::DoNotOptimize(sink);
    std::printf("figure fsm_update_allocs %g\n", fsmAllocs);
    std::printf("figure stat_read_allocs %g\n", statAllocs);
    return 0;
}
