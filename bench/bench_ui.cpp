// The UI's frame: layout of every canvas, pointer events, and drawing into the render list, for
// a screen of N widgets (panels with an image, a button and a label each), with the heap
// allocations a frame makes once warm (global operator new is counted in this program).
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "game/SystemTypes.h"
#include "support/AllocationCounter.h"
#include "support/RunBenchmarks.h"
#include "tests/support/UiRect.h"

namespace {

using namespace engine;

constexpr float DT = 1.0f / 60.0f;

using dropfort::test::PlacedRect;

// `widgets` panels on a grid over two canvases; each panel: a filled bar, a button, a label.
void BuildScreen(int widgets) {
    Canvas* canvases[2] = {GameObject::Create("Back").AddComponent<Canvas>(),
                           GameObject::Create("Front").AddComponent<Canvas>()};
    canvases[1]->sortingOrder = 1;
    for (int i = 0; i < widgets; ++i) {
        const float x = static_cast<float>(i % 10) * 120.0f, y = static_cast<float>(i / 10 % 20) * 130.0f;
        RectTransform& panel =
            PlacedRect(canvases[i % 2]->transform(), "Panel" + std::to_string(i), {x, y}, {110, 120});
        auto* bar =
            PlacedRect(panel.transform(), "Bar", {0, 0}, {110, 20}).gameObject().AddComponent<Image>();
        bar->type = ImageType::Filled;
        bar->SetFillAmount(0.5f);
        RectTransform& b = PlacedRect(panel.transform(), "Button", {0, 30}, {110, 90});
        b.gameObject().AddComponent<Image>();
        b.gameObject().AddComponent<Button>();
        auto* label = PlacedRect(b.transform(), "Label", {0, 0}, {110, 90}).gameObject().AddComponent<Text>();
        label->text = "Play";
    }
}

void BM_UiFrame(benchmark::State& state) {
    Engine engine;
    BuildScreen(static_cast<int>(state.range(0)));
    engine.Frames(3, DT);
    for (auto _ : state) engine.Frame(DT);
}
BENCHMARK(BM_UiFrame)->Arg(50)->Arg(200);

// A frame in which one finger taps (down and up): two raycasts through every widget.
void BM_UiTapFrame(benchmark::State& state) {
    Engine engine;
    BuildScreen(static_cast<int>(state.range(0)));
    engine.Frames(3, DT);
    for (auto _ : state) {
        Input::InjectPointer(PointerEvent::Down, 0, {50, 80});
        Input::InjectPointer(PointerEvent::Up, 0, {50, 80});
        engine.Frame(DT);
    }
}
BENCHMARK(BM_UiTapFrame)->Arg(50)->Arg(200);

struct Measure {
    double microseconds;
    double allocations;
};

// Mean time and heap allocations of one frame, once warm.
template <class F>
Measure PerFrame(Engine& engine, F&& beforeFrame) {
    constexpr int WARMUP = 60, FRAMES = 600;
    for (int i = 0; i < WARMUP; ++i) {
        beforeFrame();
        engine.Frame(DT);
    }
    const uint64_t before = bench::AllocationCount();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        beforeFrame();
        engine.Frame(DT);
    }
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double, std::micro>(end - start).count() / FRAMES,
            static_cast<double>(bench::AllocationCount() - before) / FRAMES};
}

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    if (!bench::RunBenchmarks(argc, argv)) return 1;

    // The count must see allocations at all, or a 0 below would mean nothing.
    const uint64_t probeBefore = bench::AllocationCount();
    benchmark::DoNotOptimize(std::make_unique<int>(1));
    if (bench::AllocationCount() == probeBefore) {
        std::fprintf(stderr, "allocation counting does not work here\n");
        return 1;
    }

    {
        Engine engine;
        BuildScreen(200);
        const Measure idle = PerFrame(engine, [] {});
        std::printf("figure ui_frame_us_200 %.2f\n", idle.microseconds);
        std::printf("figure ui_frame_allocs_200 %g\n", idle.allocations);
    }
    {
        Engine engine;
        BuildScreen(200);
        const Measure tap = PerFrame(engine, [] {
            Input::InjectPointer(PointerEvent::Down, 0, {50, 80});
            Input::InjectPointer(PointerEvent::Up, 0, {50, 80});
        });
        std::printf("figure ui_tap_frame_us_200 %.2f\n", tap.microseconds);
        std::printf("figure ui_tap_frame_allocs_200 %g\n", tap.allocations);
    }
    return 0;
}
