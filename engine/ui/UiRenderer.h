#pragma once
// Draws the canvases after the world: root canvases in their order, the graphics of each in
// hierarchy order.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/ui/UiQuad.h"

namespace engine {

class Graphic;

class UiRenderer : public EngineModule {
public:
    void OnRender() override;

private:
    std::vector<Graphic*> _graphics;
    std::vector<UiQuad> _quads;
};

}  // namespace engine
