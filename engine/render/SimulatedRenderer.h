#pragma once
// A renderer with state of its own to advance every frame (a trail's points, a system's
// particles). The render module advances these alone, once per frame before drawing, seen or
// not: a renderer can only be advanced by deriving from this class.
#include "engine/render/Renderer.h"

namespace engine {

class SimulatedRenderer : public Renderer {
protected:
    friend class RenderModule;
    SimulatedRenderer() : Renderer(true) {}
    // Advances its state by `dt` seconds of game time.
    virtual void Simulate(float dt) = 0;
};

}  // namespace engine
