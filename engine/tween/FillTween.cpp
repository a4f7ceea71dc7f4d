/*
 * Blends the fill from the amount read in Capture to the given end; the clamp stops an
 * overshooting curve from leaving the valid range.
 */
#include "engine/tween/FillTween.h"

#include <algorithm>

#include "engine/tween/TargetLife.h"

namespace engine::tween {

FillTween::FillTween(IFillable& target, float end, float duration)
    : TweenCore(duration, TweenTarget(target), LifeOf(target)), _fillable(&target), _end(end) {}

void FillTween::Capture() { _start = _fillable->GetFillAmount(); }

void FillTween::Apply(float k) {
    _fillable->SetFillAmount(std::clamp(_start * (1.0f - k) + _end * k, 0.0f, 1.0f));
}

}  // namespace engine::tween
