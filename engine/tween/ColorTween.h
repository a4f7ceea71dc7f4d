#pragma once
// Tweens the colour of anything drawn with a tint (IColored), or only its alpha (a fade, which
// leaves red, green and blue to whatever else sets them). Channels stay within [0, 1].
#include "engine/core/Graphics.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

class ColorTween final : public TweenCore {
public:
    // The target must outlive the tween unless it is an engine Object (a component or an asset),
    // whose destruction the tween notices.
    ColorTween(IColored& target, const engine::Color& end, bool alphaOnly, float duration);

protected:
    void Capture() override;
    void Apply(float k) override;

private:
    IColored* _colored;
    engine::Color _start, _end;
    bool _alphaOnly;
};

}  // namespace engine::tween
