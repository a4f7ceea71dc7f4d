#pragma once
// The shared random generator. Seeded by the engine (--seed) so that runs repeat.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

struct Random {
    static void InitState(uint32_t seed);
    // In [0, 1], both ends included.
    static float value();
    // In [a, b], both ends included.
    static float Range(float a, float b);
    // In [a, b), b excluded (returns a when b <= a).
    static int Range(int a, int b);
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
};

}  // namespace engine
