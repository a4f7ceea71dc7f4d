// Frame cost of animators and tweens at growing counts, and heap allocations per frame once
// they play steadily (the goal is none).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Graphics.h"
#include "engine/tween/Tweens.h"
#include "game/SystemTypes.h"

#include "support/AllocationCounter.h"
#include "support/RunBenchmarks.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60;

// Plain storage behind the colour and fill interfaces, so that Body has something for the Color
// track and the fill tween to write to.
class Tint : public Behaviour, public IColored, public IFillable {
public:
    Color color = Color::white();
    float fill = 1;
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    float GetFillAmount() const override { return fill; }
    void SetFillAmount(float f) override { fill = f; }
};

// Builds one controller with three states, whose clips have the same set of tracks and differ in
// length, looping and arm angles. The track paths Body/Arm and Body must match the names Crowd
// gives its objects.
std::shared_ptr<AnimatorController> MakeController() {
    auto rot = [](float a, float b) {
        AnimationTrack t{"Body/Arm",
                         ClipProperty::LocalRotation,
                         {{0, Vector4(a, 0, 0, 0)}, {1, Vector4(b, 0, 0, 0)}},
                         {}};
        return t;
    };
    auto clip = [&](const char* name, float length, bool loop, float a, float b) {
        auto c = std::make_shared<AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = loop;
        c->tracks = {rot(a, b),
                     {"Body", ClipProperty::Color, {{0, Vector4(1)}, {1, Vector4(1, 0.5f, 0.5f, 1)}}, {}},
                     {"",
                      ClipProperty::LocalScale,
                      {{0, Vector4(1, 1, 1, 0)}, {0.5f, Vector4(1.1f, 0.9f, 1, 0)}, {1, Vector4(1, 1, 1, 0)}},
                      {}}};
        return c;
    };
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    // The Attack state names this parameter in its entry below, so the two strings must stay the
    // same.
    c->parameters = {{"AttackSpeed", 1.5f}};
    c->states = {{"Idle", clip("Idle", 1.0f, true, 0, 10), 1, "", true},
                 {"Move", clip("Move", 0.5f, true, -30, 30), 1, "", true},
                 {"Attack", clip("Attack", 0.5f, false, 0, 90), 1, "AttackSpeed", false}};
    return c;
}

// A crowd of ball-men whose animators switch state now and then, with looping tweens on them.
struct Crowd {
    std::vector<Animator*> animators;
    int frame = 0;

    Crowd(int count, bool tweens) {
        // One controller serves the whole crowd, so a larger count adds animators and not clips.
        auto controller = MakeController();
        for (int i = 0; i < count; ++i) {
            auto& root = GameObject::Create("BallMan");
            auto& body = GameObject::Create("Body", &root.transform());
            GameObject::Create("Arm", &body.transform());
            auto* tint = body.AddComponent<Tint>();
            auto* a = root.AddComponent<Animator>();
            a->SetController(controller);
            animators.push_back(a);
            // The tweens turn Body and change the fill of its Tint, while the clips turn Arm,
            // colour Body and scale the root, so the two do not write the same value.
            if (tweens) {
                tween::LocalRotate(body.transform(), Vector3(0, 0, 20), 0.4f)
                    .SetLoops(-1, tween::LoopType::Yoyo);
                tween::FillAmount(*tint, 0.0f, 0.7f).SetLoops(-1, tween::LoopType::Yoyo).SetFlash(2);
            }
        }
    }

    void Step(Engine& engine) {
        // Hashed once, on the first step, so later steps spend no time on it.
        static const int STATES[] = {Animator::StringToHash("Idle"), Animator::StringToHash("Move"),
                                     Animator::StringToHash("Attack")};
        ++frame;
        // Adding the index staggers the switches: each animator changes every 30 frames, so a
        // crowd of 300 has 10 changing in each frame instead of all at once. Animator 0 goes to
        // Move at frame 30, Attack at 60 and Idle at 90.
        for (size_t i = 0; i < animators.size(); ++i)
            if ((frame + static_cast<int>(i)) % 30 == 0)
                animators[i]->CrossFade(STATES[(frame / 30 + i) % 3], 0.25f);
        engine.Frame(DT);
    }
};

void BM_AnimatorFrame(benchmark::State& state) {
    Engine engine;
    Crowd crowd(static_cast<int>(state.range(0)), false);
    // Untimed; each animator has switched twice by the end of these 60 frames.
    for (int i = 0; i < 60; ++i) crowd.Step(engine);
    for (auto _ : state) crowd.Step(engine);
    // Items are animators times frames, so the rate can be compared between crowd sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_TweenFrame(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i) {
        auto& go = GameObject::Create("T");
        tween::LocalScale(go.transform(), 2.0f, 0.5f)
            .SetLoops(-1, tween::LoopType::Yoyo)
            .SetEase(tween::Ease::OutBack);
    }
    // Untimed frames, 10 of the 30 that one 0.5 s pass of the tween takes, which keep the first
    // frames out of the figure.
    engine.Frames(10, DT);
    for (auto _ : state) engine.Frame(DT);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// Mean wall time per step, with the state switches made by Step included.
double FrameMicros(Engine& engine, Crowd& crowd, int frames) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) crowd.Step(engine);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count() / frames;
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    // The figures follow only if this succeeds; otherwise the program ends with 1 and prints none
    // of them.
    if (!bench::RunBenchmarks(argc, argv)) return 1;

    Engine engine;
    Crowd crowd(300, true);
    // Each animator switches four times in 120 frames, one more than the three states need.
    for (int i = 0; i < 120; ++i) crowd.Step(engine);  // every state and fade seen once
    const size_t before = bench::AllocationCount();
    const int frames = 600;
    for (int i = 0; i < frames; ++i) crowd.Step(engine);
    // A single allocation in the 600 frames would still show in the printed figure, as 0.002.
    const double allocsPerFrame = static_cast<double>(bench::AllocationCount() - before) / frames;
    std::printf("figure anim_allocs_per_frame_300 %.3f\n", allocsPerFrame);
    // Timed in a pass of its own on the already warm crowd, apart from the allocation count.
    std::printf("figure anim_tween_frame_us_300 %.1f\n", FrameMicros(engine, crowd, 300));
    return 0;
}
