// Circles piling in a container: the engine's physics (GameObjects with Rigidbody2D,
// CircleCollider2D and a behaviour receiving collision callbacks) against Box2D alone with the
// same bodies, in the same run. Prints the time ratio and the heap allocations per step (global
// operator new is counted by bench/support).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/SystemTypes.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

constexpr float DT = 0.02f;
constexpr float RADIUS = 0.25f;
constexpr int STEPS = 300;  // 6 s: the pile forms and settles

struct Layout {
    float halfWidth;
    std::vector<b2Vec2> circles;
};

Layout MakeLayout(int count) {
    Layout l;
    const int columns = count <= 200 ? 10 : count <= 1000 ? 25 : 40;
    l.halfWidth = columns * RADIUS * 2.1f * 0.5f + 0.2f;
    for (int i = 0; i < count; ++i) {
        const int c = i % columns, r = i / columns;
        // A small shift per row so that the columns do not stack perfectly.
        const float x = -l.halfWidth + 0.05f + RADIUS + c * 2.1f * RADIUS + (r % 2) * 0.3f * RADIUS;
        l.circles.push_back(b2Vec2(x, 1.0f + RADIUS + r * 2.1f * RADIUS));
    }
    return l;
}

// Floor and walls.
struct Wall {
    float x, y, halfWidth, halfHeight;
};
std::vector<Wall> Walls(const Layout& l) {
    return {{0, -0.5f, l.halfWidth + 1, 0.5f},
            {-l.halfWidth - 0.5f, 50, 0.5f, 50},
            {l.halfWidth + 0.5f, 50, 0.5f, 50}};
}
}  // namespace

struct Probe : Behaviour {
    int enters = 0;
    int stays = 0;
    void OnCollisionEnter2D(const Collision2D&) override { ++enters; }
    void OnCollisionStay2D(const Collision2D&) override { ++stays; }
};

namespace {

class EngineScene {
public:
    // One creation batch, as a template instance is made: shapes are made once, with their sizes.
    explicit EngineScene(const Layout& l) {
        _engine.BeginBatch();
        for (const Wall& w : Walls(l)) {
            auto& go = GameObject::Create("Wall");
            go.transform().SetPosition({w.x, w.y, 0});
            go.AddComponent<BoxCollider2D>()->SetSize({w.halfWidth * 2, w.halfHeight * 2});
        }
        for (const b2Vec2& p : l.circles) {
            auto& go = GameObject::Create("Ball");
            go.transform().SetPosition({p.x, p.y, 0});
            go.AddComponent<Rigidbody2D>();
            go.AddComponent<CircleCollider2D>()->SetRadius(RADIUS);
            go.AddComponent<Probe>();
        }
        _engine.EndBatch();
        _engine.Frame(0);  // starts, no step
    }
    void Step() { _engine.Frame(DT); }
    double Checksum() const {
        double sum = 0;
        for (const auto& o : _engine.objects())
            if (o && o->name == "Ball")
                sum += o->transform().position().x + 3.0 * o->transform().position().y;
        return sum;
    }

private:
    Engine _engine;
};

class Box2DScene {
public:
    // Built as the engine builds its bodies, so that both runs simulate exactly the same motion:
    // the engine's world body first, walls as 4-point polygons, balls of density 1 rescaled to 1 kg.
    explicit Box2DScene(const Layout& l) : _world(b2Vec2(0, -9.81f)) {
        b2BodyDef groundDef;
        _world.CreateBody(&groundDef);
        for (const Wall& w : Walls(l)) {
            b2BodyDef def;
            def.position.Set(w.x, w.y);
            b2Body* b = _world.CreateBody(&def);
            const b2Vec2 corners[4] = {{-w.halfWidth, -w.halfHeight},
                                       {w.halfWidth, -w.halfHeight},
                                       {w.halfWidth, w.halfHeight},
                                       {-w.halfWidth, w.halfHeight}};
            b2PolygonShape box;
            box.Set(corners, 4);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
        }
        for (const b2Vec2& p : l.circles) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position = p;
            def.angularDamping = 0.05f;  // the engine's default angular drag
            b2Body* b = _world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = RADIUS;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1;
            fd.friction = 0.4f;
            b->CreateFixture(&fd);
            b->ResetMassData();
            b2MassData md;
            b->GetMassData(&md);
            md.I *= 1.0f / md.mass;  // 1 kg, the engine's default mass
            md.mass = 1;
            b->SetMassData(&md);
        }
    }
    double Checksum() {
        double sum = 0;
        for (b2Body* b = _world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_dynamicBody) sum += b->GetPosition().x + 3.0 * b->GetPosition().y;
        return sum;
    }
    void Step() { _world.Step(DT, 8, 3); }

private:
    b2World _world;
};

template <class Scene>
double TimeSteps(const Layout& l, int steps) {
    Scene scene(l);
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < steps; ++i) scene.Step();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count();
}

template <class Scene>
void BM_Pile(benchmark::State& state) {
    const Layout l = MakeLayout(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.SetIterationTime(TimeSteps<Scene>(l, STEPS) / STEPS);
    }
    state.SetLabel("seconds per step");
}

BENCHMARK_TEMPLATE(BM_Pile, EngineScene)
    ->Name("engine_pile")
    ->Arg(200)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_Pile, Box2DScene)
    ->Name("box2d_pile")
    ->Arg(200)
    ->Arg(1000)
    ->Arg(3000)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kMicrosecond);

// Engine time over Box2D time, each the best of `reps` interleaved runs.
double Ratio(int count, int reps) {
    const Layout l = MakeLayout(count);
    double engine = 1e9, box2d = 1e9;
    for (int r = 0; r < reps; ++r) {
        box2d = std::min(box2d, TimeSteps<Box2DScene>(l, STEPS));
        engine = std::min(engine, TimeSteps<EngineScene>(l, STEPS));
    }
    return engine / box2d;
}

// Whether both runs end with the bodies in the same places (so the ratio compares equal work).
bool SameMotion(int count) {
    const Layout l = MakeLayout(count);
    EngineScene e(l);
    Box2DScene b(l);
    for (int i = 0; i < STEPS; ++i) {
        e.Step();
        b.Step();
    }
    return std::abs(e.Checksum() - b.Checksum()) <= 1e-3 * std::max(1.0, std::abs(b.Checksum()));
}

double AllocationsPerStep(int count) {
    EngineScene scene(MakeLayout(count));
    for (int i = 0; i < STEPS; ++i) scene.Step();  // steady state: buffers have grown
    constexpr int MEASURED = 100;
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < MEASURED; ++i) scene.Step();
    return static_cast<double>(bench::AllocationCount() - before) / MEASURED;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("# engine and Box2D runs end alike: %s\n", SameMotion(1000) ? "yes" : "no");
    std::printf("figure physics_ratio_200 %.3f\n", Ratio(200, 7));
    std::printf("figure physics_ratio_1000 %.3f\n", Ratio(1000, 5));
    std::printf("figure physics_ratio_3000 %.3f\n", Ratio(3000, 3));
    std::printf("figure physics_step_allocs_1000 %.2f\n", AllocationsPerStep(1000));
    return 0;
}
