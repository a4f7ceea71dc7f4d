#pragma once
// Draws the canvases into the render list after the world's renderers: overlay canvases in
// the overlay pass by sorting order, world-space ones in the world pass (after the sprites of
// the same order); within a canvas, its graphics in hierarchy order. Texts are drawn at their
// font size scaled like the rest of their canvas.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiQuad.h"

namespace engine {

class CanvasRegistry;
class Text;

class UiRenderer : public EngineModule, public IRenderSource {
public:
    UiRenderer();
    ~UiRenderer() override;

    // Lays the canvases out before the render module collects the frame.
    void OnRender() override;
    void AddRenderItems(RenderList& list) override;

private:
    // `toScreen`: from the text's own space to screen pixels.
    void DrawText(RenderList& list, const RenderKey& key, const Text& text, const Rect& rect,
                  const Matrix4x4& toScreen);

    // Made before this module, so destroyed after it: looked up once, not twice a frame.
    RenderModule& _render;
    CanvasRegistry& _canvases;
    std::vector<UiQuad> _quads;
};

}  // namespace engine
