/*
 * Turns the registry's root canvases into render list items, in two steps per frame. OnRender
 * first refreshes each canvas against the current screen size; AddRenderItems then reads the
 * resulting rectangles and matrices, so it relies on that refresh having run. Graphics that draw
 * text go through DrawText as a screen rectangle with a pixel font size, while the others fill a
 * shared quad buffer that is mapped to the screen or to the world.
 */
#include "engine/ui/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiMath.h"

namespace engine {

UiRenderer::UiRenderer() : _render(RenderModule::Current()), _canvases(CanvasRegistry::Current()) {
    _render.AddSource(this);
}

// The render module is looked up again instead of using _render, because at shutdown the engine or
// that module may already be gone; then there is nothing to unregister from.
UiRenderer::~UiRenderer() {
    if (!Engine::HasCurrent()) return;
    if (RenderModule* r = Engine::Current().FindModule<RenderModule>()) r->RemoveSource(this);
}

void UiRenderer::OnRender() {
    const int w = Screen::width(), h = Screen::height();
    for (Canvas* c : _canvases.RootCanvases()) c->RefreshIfChanged(w, h);
}

void UiRenderer::AddRenderItems(RenderList& list) {
    const bool haveCamera = _render.mainCamera() != nullptr;
    for (const Canvas* canvas : _canvases.RootCanvases()) {
        const bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        if (!overlay && !haveCamera) continue;  // nothing sees a world-space canvas
        // The maximum in the last key field is what puts a world canvas after sprites of equal
        // sorting order.
        const RenderKey key = overlay ? RenderKey{RenderPass::Overlay, 0, canvas->sortingOrder, 0}
                                      : RenderKey{RenderPass::World, 0, canvas->sortingOrder,
                                                  std::numeric_limits<uint32_t>::max()};
        const float f = canvas->scaleFactor();
        const Matrix4x4 canvasTo =
            overlay ? glm::scale(Matrix4x4(1.0f), Vector3(f, f, 1.0f)) : canvas->canvasToWorldMatrix();
        // Texts are placed in screen pixels in either mode.
        const Matrix4x4 canvasToScreen = overlay ? canvasTo : list.worldToScreen() * canvasTo;
        for (const Canvas::Entry& e : canvas->graphics()) {
            if (e.graphic->drawsText()) {
                // The cast is unchecked, so only a Text may return true from drawsText.
                DrawText(list, key, static_cast<const Text&>(*e.graphic), e.rect,
                         canvasToScreen * e.toCanvas);
                continue;
            }
            // One buffer serves every graphic, so it must be emptied before each Populate, or the
            // previous graphic's quads would be drawn again.
            _quads.clear();
            e.graphic->Populate(e.rect, _quads);
            if (_quads.empty()) continue;
            const Matrix4x4 m = canvasTo * e.toCanvas;
            const Color color = e.graphic->drawnColor();
            const Texture* texture = e.graphic->mainTexture();
            for (const UiQuad& q : _quads) {
                if (overlay) {
                    QuadVertices v;
                    for (int i = 0; i < 4; ++i)
                        v[i] = RenderVertex{MapPoint(m, q.position[i]), q.uv[i], color};
                    list.AddQuad(key, texture, v);
                } else {
                    Vector3 corners[4];
                    Vector2 uvs[4];
                    for (int i = 0; i < 4; ++i) {
                        // The full product keeps z, which MapPoint drops, so a tilted canvas stays
                        // tilted in the world.
                        corners[i] = Vector3(m * Vector4(q.position[i], 0.0f, 1.0f));
                        uvs[i] = q.uv[i];
                    }
                    list.AddWorldQuad(key, texture, corners, uvs, color);
                }
            }
        }
    }
}

void UiRenderer::DrawText(RenderList& list, const RenderKey& key, const Text& text, const Rect& r,
                          const Matrix4x4& toScreen) {
    // The height test also protects the division by r.height below.
    if (text.text.empty() || r.height <= 0) return;
    const Vector2 local[4] = {{r.x, r.y}, {r.xMax(), r.y}, {r.xMax(), r.yMax()}, {r.x, r.yMax()}};
    // The bounds start inverted, so the first corner replaces both.
    Vector2 mn(std::numeric_limits<float>::max()), mx(std::numeric_limits<float>::lowest());
    for (const Vector2& p : local) {
        const Vector2 s = MapPoint(toScreen, p);
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    const Rect screen = Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
    if (screen.height <= 0) return;
    // Pixels per canvas unit where the text is, scale and canvas included.
    const float scale = screen.height / r.height;
    // With fontSize 40, a rectangle 100 units high covering 50 pixels gives scale 0.5 and size 20.
    // Tiny results that round to 0 become 1.
    const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    list.AddText(key, text.font.get(), size, text.text, screen, text.alignment, text.drawnColor(), nullptr,
                 text.wrap);
}

}  // namespace engine
