// Large textured quads drawn by the offscreen software backend cover their whole rectangle,
// corners included (big panels once lost a corner there).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/render/backend/sdl/SdlRenderBackend.h"

using namespace engine;

namespace {

struct PanelCase {
    int width, height;       // of the panel, in pixels
    bool rotated;            // the same panel turned a quarter (its corners listed from another start)
    float uv0 = 0, uv1 = 1;  // the part of the texture stretched over it (a sliced panel's centre)
};

std::string Describe(const PanelCase& c) {
    return std::to_string(c.width) + "x" + std::to_string(c.height) + (c.rotated ? " rotated" : "") + " uv " +
           std::to_string(c.uv0) + ".." + std::to_string(c.uv1);
}

bool IsPanel(const Color32& c) { return c.r > 200 && c.g < 60 && c.b < 60; }

}  // namespace

TEST(RenderLargeQuad, OffscreenPanelsOfEverySizeFillTheirCornersAndTheirMiddle) {
    Engine engine;
    constexpr int W = 1248, H = 2688;
    auto backend = SdlRenderBackend::CreateOffscreen(W, H);
    ASSERT_TRUE(backend);
    const std::vector<PanelCase> cases = {{200, 200, false},
                                          {980, 1000, false},
                                          {1024, 1024, false},
                                          {1200, 2600, false},
                                          {1100, 1400, false},
                                          {1000, 980, true},
                                          {1040, 1580, false},
                                          {980, 1000, false, 0.3f, 0.7f},
                                          {800, 1500, false, 0.25f, 0.75f},
                                          {1000, 1200, true, 0.4f, 0.6f}};
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        // An opaque red texture of the panel's own size, as panel art is drawn at its size.
        Texture texture(c.width, c.height);
        texture.SetPixels32(std::vector<Color32>(static_cast<size_t>(c.width) * static_cast<size_t>(c.height),
                                                 Color32{230, 20, 20, 255}));
        texture.Apply();
        // Centred on the screen, where menus put panels.
        const float x0 = std::floor((W - c.width) / 2.0f), y0 = std::floor((H - c.height) / 2.0f),
                    x1 = x0 + static_cast<float>(c.width), y1 = y0 + static_cast<float>(c.height);
        const float a = c.uv0, z = c.uv1;
        QuadVertices v = {{{x0, y0}, {a, a}, Color::white()},
                          {{x1, y0}, {z, a}, Color::white()},
                          {{x1, y1}, {z, z}, Color::white()},
                          {{x0, y1}, {a, z}, Color::white()}};
        if (c.rotated) {
            // Corners starting from the lower right: the diagonal of the split runs the other way.
            const QuadVertices r = {v[1], v[2], v[3], v[0]};
            for (int i = 0; i < 4; ++i) v[i] = r[i];
        }
        backend->BeginFrame(Color::black());
        backend->DrawQuad(&texture, v, nullptr);
        backend->EndFrame();
        Texture shot(1, 1);
        ASSERT_TRUE(backend->ReadPixels(shot));
        ASSERT_EQ(shot.width(), W);

        const int l = static_cast<int>(x0) + 2, r = static_cast<int>(x1) - 3;
        const int b = static_cast<int>(y0) + 2, t = static_cast<int>(y1) - 3;
        const int mx = (l + r) / 2, my = (b + t) / 2;
        const std::vector<std::pair<int, int>> inside = {{l, b},   {r, b},           {r, t},  {l, t},
                                                         {mx, my}, {l + 30, b + 30}, {mx, b}, {l, my}};
        for (const auto& [x, y] : inside)
            EXPECT_TRUE(IsPanel(shot.GetPixel32(x, y))) << "panel pixel missing at " << x << "," << y;
        // The whole bottom-left region, where the notch appeared, is filled.
        int missing = 0;
        for (int y = b; y < std::min(b + 200, t); y += 3)
            for (int x = l; x < std::min(l + 200, r); x += 3)
                if (!IsPanel(shot.GetPixel32(x, y))) ++missing;
        EXPECT_EQ(missing, 0);
        // And nothing is drawn outside it.
        const std::vector<std::pair<int, int>> outside = {{static_cast<int>(x0) - 3, b},
                                                          {l, static_cast<int>(y0) - 3},
                                                          {static_cast<int>(x1) + 2, t},
                                                          {r, static_cast<int>(y1) + 2}};
        for (const auto& [x, y] : outside)
            EXPECT_FALSE(IsPanel(shot.GetPixel32(x, y))) << "drawn outside the panel at " << x << "," << y;
    }
}
