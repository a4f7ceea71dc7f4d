/*
 * Reads the gain of a hand-drawn roll-off by walking the keys to the segment that holds t.
 */
#include "engine/audio/AudioRolloffCurve.h"

#include "engine/assets/Reflect.h"

namespace engine {

DF_REFLECT(AudioRolloffKey, "AudioRolloffKey") {
    type.Field("time", &AudioRolloffKey::time);
    type.Field("value", &AudioRolloffKey::value);
}

DF_REFLECT(AudioRolloffCurve, "AudioRolloffCurve") { type.Field("keys", &AudioRolloffCurve::keys); }

float AudioRolloffCurve::Evaluate(float t) const {
    if (keys.empty()) return 1.0f;
    if (t <= keys.front().time) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i) {
        const AudioRolloffKey& a = keys[i - 1];
        const AudioRolloffKey& b = keys[i];
        if (t > b.time) continue;
        if (b.time <= a.time) return b.value;
        // With keys (0, 1) and (1, 0), t = 0.25 gives 1 + (0 - 1) * 0.25 / 1 = 0.75.
        return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
    return keys.back().value;
}

}  // namespace engine
