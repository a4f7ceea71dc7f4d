#pragma once
// Value types shared by the render list and the backends.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

// One corner of a quad: position in screen pixels (origin bottom left, y up), texture
// coordinates (0, 0 = the texture's lower-left corner) and a tint multiplied with the texel.
struct RenderVertex {
    Vector2 position{0};
    Vector2 uv{0};
    Color color = Color::white();
};

// Corners in the order lower-left, lower-right, upper-right, upper-left (of the unrotated quad);
// drawn as the triangles 0-1-2 and 0-2-3.
using QuadVertices = RenderVertex[4];

// Where a text sits inside its rectangle.
enum class TextAnchor : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Draw order: by pass, then sorting layer (its rank), then order in layer, then hierarchy
// order, then the order of submission.
enum class RenderPass : uint8_t {
    World = 0,    // renderers, seen through the main camera
    Overlay = 1,  // screen-space UI, drawn after the world
};

struct RenderKey {
    RenderPass pass = RenderPass::World;
    int layer = 0;           // rank of the sorting layer (SortingLayer::GetLayerValueFromID)
    int order = 0;           // order within the layer
    uint32_t hierarchy = 0;  // depth-first position of the object in the scene, or of the UI element
};

}  // namespace engine
