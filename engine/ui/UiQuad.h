#pragma once
// One quad of a UI graphic: four corners in order (lower-left, upper-left, upper-right,
// lower-right for a full rectangle) with texture coordinates in [0, 1] over the graphic's
// sprite or texture. Two corners may coincide (a triangle).
#include <array>

#include "engine/core/Math.h"

namespace engine {

struct UiQuad {
    std::array<Vector2, 4> position;
    std::array<Vector2, 4> uv;
};

}  // namespace engine
