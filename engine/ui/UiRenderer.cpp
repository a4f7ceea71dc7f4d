#include "engine/ui/UiRenderer.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {

UiRenderer::UiRenderer() { RenderModule::Get().AddSource(this); }

UiRenderer::~UiRenderer() {
    if (!Engine::HasCurrent()) return;
    if (RenderModule* r = Engine::Current().FindModule<RenderModule>()) r->RemoveSource(this);
}

void UiRenderer::OnRender() { CanvasRegistry::Current().RootCanvases(true); }

void UiRenderer::AddRenderItems(RenderList& list) {
    const bool haveCamera = Camera::main() != nullptr;
    for (const Canvas* canvas : CanvasRegistry::Current().RootCanvases()) {
        const bool overlay = canvas->renderMode == RenderMode::ScreenSpaceOverlay;
        if (!overlay && !haveCamera) continue;  // nothing sees a world-space canvas
        const RenderKey key = overlay ? RenderKey{RenderPass::Overlay, 0, canvas->sortingOrder, 0}
                                      : RenderKey{RenderPass::World, 0, canvas->sortingOrder,
                                                  std::numeric_limits<uint32_t>::max()};
        const Matrix4x4 canvasTo =
            overlay ? glm::scale(Matrix4x4(1.0f), Vector3(canvas->scaleFactor(), canvas->scaleFactor(), 1.0f))
                    : canvas->canvasToWorldMatrix();
        _graphics.clear();
        canvas->CollectGraphics(_graphics);
        for (const Graphic* g : _graphics) {
            if (const auto* text = dynamic_cast<const Text*>(g)) {
                DrawText(list, key, *canvas, *text);
                continue;
            }
            _quads.clear();
            g->Populate(_quads);
            if (_quads.empty()) continue;
            const Matrix4x4 m = canvasTo * g->rectTransform().localToCanvasMatrix();
            const Color color = g->drawnColor();
            for (const UiQuad& q : _quads) {
                if (overlay) {
                    QuadVertices v;
                    for (int i = 0; i < 4; ++i) {
                        const Vector4 p = m * Vector4(q.position[i], 0.0f, 1.0f);
                        v[i] = RenderVertex{{p.x, p.y}, q.uv[i], color};
                    }
                    list.AddQuad(key, g->mainTexture(), v);
                } else {
                    Vector3 corners[4];
                    Vector2 uvs[4];
                    for (int i = 0; i < 4; ++i) {
                        corners[i] = Vector3(m * Vector4(q.position[i], 0.0f, 1.0f));
                        uvs[i] = q.uv[i];
                    }
                    list.AddWorldQuad(key, g->mainTexture(), corners, uvs, color);
                }
            }
        }
    }
}

void UiRenderer::DrawText(RenderList& list, const RenderKey& key, const Canvas& canvas, const Text& text) {
    if (text.text.empty()) return;
    const RectTransform& rt = text.rectTransform();
    const Rect local = rt.rect();
    const Rect screen = rt.screenRect();
    if (local.height <= 0 || screen.height <= 0) return;
    // Pixels per canvas unit where the text is, scale and canvas included.
    const float scale = screen.height / local.height;
    const int size = std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)));
    list.AddText(key, text.font.get(), size, text.text, screen, text.alignment, text.drawnColor(), nullptr,
                 text.wrap);
}

}  // namespace engine
