#pragma once
// Stand-in for engine/platform/Input.h until it lands; removed then.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
struct PointerEvent {
    enum Kind : uint8_t { Down, Move, Up };
    int pointerId = 0;
    Kind kind = Down;
    Vector2 position{0};
};
}  // namespace engine
