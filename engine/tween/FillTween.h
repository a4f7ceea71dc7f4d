#pragma once
// Tweens the fill amount of a filled image (IFillable), kept within [0, 1].
#include "engine/core/Graphics.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

class FillTween final : public TweenCore {
public:
    // The target must outlive the tween unless it is an engine Object (see ColorTween).
    FillTween(IFillable& target, float end, float duration);

protected:
    void Capture() override;
    void Apply(float k) override;

private:
    IFillable* _fillable;
    float _start = 0, _end;
};

}  // namespace engine::tween
