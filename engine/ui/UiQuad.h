#pragma once
// One quad of a UI graphic: four corners in order (lower-left, lower-right, upper-right,
// upper-left for a full rectangle; drawn as the triangles 0-1-2 and 0-2-3) with texture
// coordinates of the graphic's texture. Two corners may coincide (a triangle).
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct UiQuad {
    std::array<Vector2, 4> position;
    std::array<Vector2, 4> uv;
};

}  // namespace engine
