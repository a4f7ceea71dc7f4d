// Building the render list: 500 sprites seen through the main camera, plus 50 overlay elements
// submitted the way UI canvases do, drawn by the null backend. Heap allocations are counted by
// replacing the global operator new; a steady-state frame should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/null/NullRenderBackend.h"

#include "game/SystemTypes.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// Overlay quads and texts through the same RenderList calls a canvas makes, each clipped to its
// panel.
struct OverlayElements : IRenderSource {
    int count = 50;
    void AddRenderItems(RenderList& list) override {
        const Rect panel(0, 0, 1248, 2688);
        for (int i = 0; i < count; ++i) {
            const RenderKey key{RenderPass::Overlay, 0, 0, static_cast<uint32_t>(i)};
            const float x = static_cast<float>(i % 5) * 240.0f, y = static_cast<float>(i / 5) * 260.0f;
            const Color c(0.2f, 0.4f, 0.8f, 1);
            const QuadVertices v = {{{x, y}, {0, 0}, c},
                                    {{x + 200, y}, {1, 0}, c},
                                    {{x + 200, y + 80}, {1, 1}, c},
                                    {{x, y + 80}, {0, 1}, c}};
            list.AddQuad(key, nullptr, v, &panel);
            if (i % 2 == 0)
                list.AddText(key, nullptr, 32, "Level 12 - Tower attack", Rect(x, y, 200, 80),
                             TextAnchor::MiddleCenter, Color::white(), &panel);
        }
    }
};

struct Scene {
    Engine engine;
    OverlayElements overlay;
    std::vector<Transform*> moving;

    Scene(int sprites, bool withOverlay) {
        SortingLayer::SetLayers({"Background", "Default", "Foreground"});
        auto& cam = GameObject::Create("Main Camera");
        cam.tag = Camera::MAIN_CAMERA_TAG;
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>()->orthographicSize = 26;  // every sprite in view
        auto tex = std::make_shared<Texture>(16, 16);
        auto sprite = Sprite::Create(tex, Rect(0, 0, 16, 16), {0.5f, 0.5f}, 16);
        const char* layers[] = {"Background", "Default", "Foreground"};
        for (int i = 0; i < sprites; ++i) {
            // Ball-men under a few parents, as towers hold them.
            Transform* parent =
                i % 50 == 0 || moving.empty() ? nullptr : moving[static_cast<size_t>(i / 50 * 50)];
            auto& go = GameObject::Create("ball", parent);
            go.transform().SetPosition(
                {static_cast<float>(i % 25) - 12.0f, static_cast<float>(i / 25) - 10.0f, 0});
            auto* r = go.AddComponent<SpriteRenderer>();
            r->SetSprite(sprite);
            r->SetSortingLayerName(layers[i % 3]);
            r->sortingOrder = i % 7;
            moving.push_back(&go.transform());
        }
        if (withOverlay) RenderModule::Current().AddSource(&overlay);
        engine.Frames(3, 1.0f / 60);  // warm up: lists reach their size
    }
    ~Scene() { RenderModule::Current().RemoveSource(&overlay); }

    void Step(int frame) {
        for (size_t i = 0; i < moving.size(); i += 10)
            moving[i]->SetPosition(moving[i]->position() + Vector3(frame % 2 ? 0.01f : -0.01f, 0, 0));
        RenderModule::Current().OnRender();
    }
};

void BM_RenderList500(benchmark::State& state) {
    Scene scene(500, state.range(0) != 0);
    int frame = 0;
    for (auto _ : state) scene.Step(frame++);
    state.counters["items"] = static_cast<double>(RenderModule::Current().list().size());
}
BENCHMARK(BM_RenderList500)->Arg(0)->Arg(1)->ArgName("overlay")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterSystemTypes();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Allocations of steady-state frames, measured apart from the timing loop.
    const uint64_t setupStart = bench::AllocationCount();
    Scene scene(500, true);
    // The counter sees the engine's own allocations (a scene cannot be built without some).
    std::printf("figure render_scene_setup_allocs %llu\n",
                static_cast<unsigned long long>(bench::AllocationCount() - setupStart));
    constexpr int FRAMES = 200;
    const uint64_t before = bench::AllocationCount();
    for (int i = 0; i < FRAMES; ++i) scene.Step(i);
    const uint64_t allocs = bench::AllocationCount() - before;
    std::printf("figure render_list_items %zu\n", RenderModule::Current().list().size());
    std::printf("figure render_list_allocs %llu\n", static_cast<unsigned long long>(allocs / FRAMES));
    std::printf("figure render_list_allocs_total %llu\n", static_cast<unsigned long long>(allocs));
    return 0;
}
