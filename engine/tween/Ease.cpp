/*
 * Computes each curve directly from the clamped progress, keeping no state between calls.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {

namespace {

// Walks a triangle wave of n legs, even legs rising and odd ones falling. With 2 flashes, period 1
// and t = 0.75, u is 1.5, so leg 1 is half done and triangle is 0.5; strength 0.25 then gives
// 0.125.
float Flash(float t, const EaseSettings& s) {
    const int n = std::max(1, s.flashes);
    const float rest = n % 2 == 1 ? 1.0f : 0.0f;
    if (t >= 1.0f) return rest;
    const float u = t * static_cast<float>(n);
    // The cap keeps leg in range should rounding lift u to n just before t reaches 1.
    const int leg = std::min(static_cast<int>(u), n - 1);
    const float f = u - static_cast<float>(leg);
    const float triangle = leg % 2 == 0 ? f : 1.0f - f;
    // Fading pulls the swing towards the resting value, so the end point never moves.
    const float strength = 1.0f - std::clamp(s.period, 0.0f, 1.0f) * t;
    return rest + (triangle - rest) * strength;
}

}  // namespace

float Evaluate(Ease ease, float t, const EaseSettings& s) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Runs from -1 to 0, letting the Out curves mirror the In curves around the end point.
    const float u = t - 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return u * u * u + 1.0f;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : u * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return 1.0f + u * u * u * u * u;
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f + 16.0f * u * u * u * u * u;
        case Ease::OutBack:
            return u * u * ((s.overshoot + 1.0f) * u + s.overshoot) + 1.0f;
        case Ease::Flash:
            return Flash(t, s);
    }
    // A value outside the enum behaves as Linear.
    return t;
}

}  // namespace engine::tween
