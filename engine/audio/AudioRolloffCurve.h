#pragma once
// Gain of a custom distance roll-off: keys over the distance as a fraction of the source's
// maxDistance (0 at the source, 1 at maxDistance), joined by straight lines and held flat
// beyond the first and last key.
#include <vector>

#include "engine/assets/ReflectDecl.h"

namespace engine {

struct AudioRolloffKey {
    DF_REFLECTED(AudioRolloffKey);
    float time = 0;   // distance / maxDistance
    float value = 1;  // gain, 0..1
};

struct AudioRolloffCurve {
    DF_REFLECTED(AudioRolloffCurve);
    std::vector<AudioRolloffKey> keys;  // in increasing time

    // Full gain at the source, silence at maxDistance.
    static AudioRolloffCurve Linear() { return {{{0.0f, 1.0f}, {1.0f, 0.0f}}}; }

    // 1 without keys.
    float Evaluate(float time) const;
};

}  // namespace engine
