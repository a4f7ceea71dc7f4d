/*
 * Blends a colour from the one read in Capture to the given end, so Capture must run before Apply.
 */
#include "engine/tween/ColorTween.h"

#include <algorithm>

#include "engine/tween/TargetLife.h"

namespace engine::tween {

namespace {
// Exact at both ends.
float Mix(float a, float b, float k) { return std::clamp(a * (1.0f - k) + b * k, 0.0f, 1.0f); }
}  // namespace

ColorTween::ColorTween(IColored& target, const engine::Color& end, bool alphaOnly, float duration)
    : TweenCore(duration, TweenTarget(target), LifeOf(target)),
      _colored(&target),
      _end(end),
      _alphaOnly(alphaOnly) {}

void ColorTween::Capture() { _start = _colored->GetColor(); }

void ColorTween::Apply(float k) {
    if (_alphaOnly) {
        // Rereads the current colour so that red, green and blue set by others since the last step
        // survive; only alpha comes from the captured start.
        engine::Color c = _colored->GetColor();
        c.a = Mix(_start.a, _end.a, k);
        _colored->SetColor(c);
        return;
    }
    _colored->SetColor({Mix(_start.r, _end.r, k), Mix(_start.g, _end.g, k), Mix(_start.b, _end.b, k),
                        Mix(_start.a, _end.a, k)});
}

}  // namespace engine::tween
