// Whole fight frames (engine.Frame: behaviours, state machines, target choice, physics, contact
// delivery, tweens, animators and the render list on the null backend) with N active ball-men
// of both teams, made from the game's templates, against Box2D alone stepping a copy of the same
// bodies with their velocities set every step, in the same run. One physics step per frame.
//
// The fight runs on a wide floor: each team starts in a line on its side and walks into the
// other, so the front fights while the ranks behind walk and bump. Between measured windows the
// dead and the merged are replaced at the back of their side (not measured), so N stays within
// a few percent during a window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>

#include "combat/BallMan.h"
#include "combat/BallmanAI.h"
#include "combat/FightManager.h"
#include "combat/Targeting.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/detail/PhysicsAccess.h"
#include "engine/physics/detail/PhysicsWorld.h"
#include "foundation/StatBehaviour.h"
#include "game/Game.h"
#include "game/SystemTypes.h"
#include "support/AllocationCounter.h"
#include "support/RunBenchmarks.h"
#include "tests/support/FightArena.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;  // exactly one fixed step per frame
constexpr float SPACING = 1.2f;
constexpr float HALF_GAP = 6;
constexpr int WARMUP_FRAMES = 150;  // 3 s: the lines have met
constexpr int WINDOW_FRAMES = 40;
constexpr int REFILL_FRAMES = 10;
// Melee and ranged kinds in turn, so that neighbours are rarely twins that merge. Not Ranged1:
// it merges with any melee ball-man it touches, which would thin the ranks during a window.
const char* const KINDS[] = {"Melee1", "Ranged2", "Melee2", "Ranged3", "Melee3", "Ranged4"};

class FightScene : public dropfort::test::FightArena {
public:
    explicit FightScene(int count) : FightArena(DROPFORT_RESOURCES_DIR), _perTeam(count / 2) {
        _halfField = HALF_GAP + _perTeam * SPACING + 20;
        Floor(0, 2 * _halfField);

        for (const char* kind : KINDS) {
            _templates[0].push_back(Resources::Load<BallMan>(std::string("Ballmen/Blue/") + kind));
            _templates[1].push_back(Resources::Load<BallMan>(std::string("Ballmen/Red/") + kind));
        }
        std::vector<Ref<BallMan>> fresh;
        for (int i = 0; i < _perTeam; ++i) {
            const float x = HALF_GAP + i * SPACING;
            fresh.emplace_back(*Spawn(Team::Blue, i, -x));
            fresh.emplace_back(*Spawn(Team::Red, i, x));
        }
        ActivateNextFrame(fresh);
        engine.Frames(WARMUP_FRAMES, DT);
    }

    int Alive() const {
        return static_cast<int>(std::count_if(_men.begin(), _men.end(), [](const Ref<BallMan>& m) {
            return m && m->GetComponent<BallmanAI>()->IsActivated();
        }));
    }

    // Replaces the dead and the merged at the back of their side, then lets them land.
    void Refill() {
        std::erase_if(
            _men, [](const Ref<BallMan>& m) { return !m || !m->GetComponent<BallmanAI>()->IsActivated(); });
        int blue = 0, red = 0;
        float blueBack = 0, redBack = 0;
        for (const Ref<BallMan>& m : _men) {
            const float x = m->transform().position().x;
            if (m->team == Team::Blue)
                ++blue, blueBack = std::min(blueBack, x);
            else
                ++red, redBack = std::max(redBack, x);
        }
        std::vector<Ref<BallMan>> fresh;
        for (int i = 0; blue + i < _perTeam; ++i)
            fresh.emplace_back(
                *Spawn(Team::Blue, _spawned++, std::max(-_halfField + 1, blueBack - (i + 1) * SPACING)));
        for (int i = 0; red + i < _perTeam; ++i)
            fresh.emplace_back(
                *Spawn(Team::Red, _spawned++, std::min(_halfField - 1, redBack + (i + 1) * SPACING)));
        ActivateNextFrame(fresh);
        engine.Frames(REFILL_FRAMES, DT);
    }

    const std::vector<Ref<BallMan>>& men() const { return _men; }

private:
    BallMan* Spawn(Team team, int i, float x) {
        const auto& t = _templates[team == Team::Blue ? 0 : 1];
        BallMan* m =
            Instantiate(t[static_cast<size_t>(i) % t.size()], Vector3(x, 0.55f, 0), Quaternion(1, 0, 0, 0));
        _men.emplace_back(m);
        return m;
    }
    // A fresh one may have merged with a twin in its first frame: the result took its place.
    void ActivateNextFrame(const std::vector<Ref<BallMan>>& fresh) {
        engine.Frame(DT);
        for (const Ref<BallMan>& m : fresh)
            if (m && !m->gameObject().pendingDestroy()) m->GetComponent<BallmanAI>()->Activate();
    }

    int _perTeam;
    int _spawned = 0;
    float _halfField = 0;
    std::vector<std::shared_ptr<BallMan>> _templates[2];
    std::vector<Ref<BallMan>> _men;
};

// Box2D alone: a copy of the engine's world as it stands (the static bodies and every active
// ball-man's body with all its shapes, mass and velocity), stepped with each ball-man's
// horizontal velocity set every step to its move speed towards the other side.
class Box2DCopy {
public:
    explicit Box2DCopy(const FightScene& scene) : _world(b2Vec2(0, -9.81f)) {
        std::unordered_map<const b2Body*, float> walkers;
        for (const Ref<BallMan>& m : scene.men()) {
            if (!m || !m->GetComponent<BallmanAI>()->IsActivated()) continue;
            const float speed = m->statSystem->Get(StatSystem::StatType::MoveSpeed).Value();
            walkers[detail::PhysicsAccess::Body(*m->Controller()->Body())] =
                m->team == Team::Blue ? speed : -speed;
        }
        b2World& from = detail::PhysicsWorld::Current().world;
        for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
            const auto walker = walkers.find(b);
            if (b->GetType() != b2_staticBody && walker == walkers.end()) continue;
            b2BodyDef def;
            def.type = b->GetType();
            def.position = b->GetPosition();
            def.angle = b->GetAngle();
            def.linearVelocity = b->GetLinearVelocity();
            def.angularVelocity = b->GetAngularVelocity();
            def.linearDamping = b->GetLinearDamping();
            def.angularDamping = b->GetAngularDamping();
            def.fixedRotation = b->IsFixedRotation();
            def.gravityScale = b->GetGravityScale();
            def.bullet = b->IsBullet();
            def.awake = b->IsAwake();
            b2Body* copy = _world.CreateBody(&def);
            for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
                b2FixtureDef fd;
                fd.shape = f->GetShape();
                fd.density = f->GetDensity();
                fd.friction = f->GetFriction();
                fd.restitution = f->GetRestitution();
                fd.isSensor = f->IsSensor();
                fd.filter = f->GetFilterData();
                copy->CreateFixture(&fd);
            }
            if (b->GetType() == b2_dynamicBody) {
                b2MassData md;
                b->GetMassData(&md);
                copy->SetMassData(&md);
            }
            if (walker != walkers.end()) _walkers.push_back({copy, walker->second});
        }
    }
    void Step() {
        for (const Walker& w : _walkers)
            w.body->SetLinearVelocity(b2Vec2(w.vx, w.body->GetLinearVelocity().y));
        _world.Step(DT, Physics2D::VELOCITY_ITERATIONS, Physics2D::POSITION_ITERATIONS);
    }
    int bodies() const { return static_cast<int>(_walkers.size()); }

private:
    struct Walker {
        b2Body* body;
        float vx;
    };
    b2World _world;
    std::vector<Walker> _walkers;
};

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct FightFigures {
    double frameUs = 1e30, box2dUs = 1e30;  // best window, per frame / step
    double allocationsPerFrame = 0;
    double nearestUs = 0;       // one frame's target choices
    double plainNearestUs = 0;  // the same by a pass over the roster each
    int minActive = 1 << 30, maxActive = 0;
};

// One frame's target choices as the ball-men make them: every active ball-man against the
// enemy roster, with the roster's index built anew as in a frame after a physics step.
double NearestFrameUs(FightScene& scene, int reps, bool plain = false) {
    FightManager& fight = *scene.fight;
    std::vector<const BallMan*> active;
    for (const Ref<BallMan>& m : scene.men())
        if (m && m->GetComponent<BallmanAI>()->IsActivated()) active.push_back(m.TryGet());
    double best = 1e30;
    for (int r = 0; r < reps; ++r) {
        fight.InvalidateRosterIndexes();
        const auto t0 = std::chrono::steady_clock::now();
        for (const BallMan* m : active) {
            float sq = 0;
            if (plain)
                benchmark::DoNotOptimize(Targeting::NearestEntityAlive(
                    *m, m->team == Team::Blue ? fight.RedTeam() : fight.BlueTeam(), sq));
            else
                benchmark::DoNotOptimize(fight.NearestAliveEnemy(*m, sq));
            benchmark::DoNotOptimize(sq);
        }
        best = std::min(best, Seconds(std::chrono::steady_clock::now() - t0));
    }
    return best * 1e6;
}

FightFigures MeasureFight(int count, int windows) {
    FightScene scene(count);
    FightFigures f;
    uint64_t allocations = 0;
    for (int w = 0; w < windows; ++w) {
        scene.Refill();
        f.minActive = std::min(f.minActive, scene.Alive());
        Box2DCopy copy(scene);

        const uint64_t a0 = bench::AllocationCount();
        const auto t0 = std::chrono::steady_clock::now();
        scene.engine.Frames(WINDOW_FRAMES, DT);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench::AllocationCount() - a0;
        f.frameUs = std::min(f.frameUs, Seconds(t1 - t0) * 1e6 / WINDOW_FRAMES);
        const int after = scene.Alive();
        f.minActive = std::min(f.minActive, after);
        f.maxActive = std::max(f.maxActive, copy.bodies());

        const auto t2 = std::chrono::steady_clock::now();
        for (int i = 0; i < WINDOW_FRAMES; ++i) copy.Step();
        f.box2dUs = std::min(f.box2dUs, Seconds(std::chrono::steady_clock::now() - t2) * 1e6 / WINDOW_FRAMES);
    }
    f.allocationsPerFrame = static_cast<double>(allocations) / (windows * WINDOW_FRAMES);
    f.nearestUs = NearestFrameUs(scene, 20);
    f.plainNearestUs = NearestFrameUs(scene, 20, true);
    return f;
}

void BM_FightFrame(benchmark::State& state) {
    FightScene scene(static_cast<int>(state.range(0)));
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % WINDOW_FRAMES == 0) {
            state.PauseTiming();
            scene.Refill();
            state.ResumeTiming();
        }
        scene.engine.Frame(DT);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FightFrame)->Arg(50)->Arg(200)->Arg(800)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

// `--sizes=50,800` limits the figures to those sizes (`--sizes=` to none: the table alone).
std::vector<int> FigureSizes(int& argc, char** argv) {
    std::vector<int> sizes = {50, 200, 800, 3000};
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--sizes=", 0) != 0) continue;
        sizes.clear();
        for (size_t at = 8; at < arg.size();) {
            size_t end = arg.find(',', at);
            if (end == std::string::npos) end = arg.size();
            if (end > at) sizes.push_back(std::stoi(arg.substr(at, end - at)));
            at = end + 1;
        }
        for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
        --argc;
        break;
    }
    return sizes;
}

int main(int argc, char** argv) {
    RegisterSystemTypes();
    Log::SetConsoleLevel(LogLevel::Warning);
    const std::vector<int> sizes = FigureSizes(argc, argv);
    if (!bench::RunBenchmarks(argc, argv)) return 1;
    for (const int n : sizes) {
        const FightFigures f = MeasureFight(n, n >= 3000 ? 3 : n >= 800 ? 5 : 8);
        std::printf(
            "# %d ball-men: frame %.1f us, Box2D alone %.1f us, target choice %.1f us (%.1f us "
            "by plain passes), active %d..%d, %.2f allocations per frame\n",
            n, f.frameUs, f.box2dUs, f.nearestUs, f.plainNearestUs, f.minActive, f.maxActive,
            f.allocationsPerFrame);
        std::printf("figure fight_frame_ratio_%d %.3f\n", n, f.frameUs / f.box2dUs);
        if (n == 200 || n == 800)
            std::printf("figure fight_frame_allocs_%d %.2f\n", n, f.allocationsPerFrame);
        if (n == 800) {
            std::printf("figure fight_frame_budget_800 %.3f\n", f.frameUs / 16667.0);
            std::printf("figure nearest_share_800 %.3f\n", f.nearestUs / f.frameUs);
        }
    }
    return 0;
}
