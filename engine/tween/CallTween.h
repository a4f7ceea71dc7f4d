#pragma once
// A delayed call: a tween with no target whose only effect is its completion callback.
#include "engine/tween/TweenCore.h"

namespace engine::tween {

class CallTween final : public TweenCore {
public:
    explicit CallTween(float delay) : TweenCore(delay, nullptr, nullptr, false) {}
    bool IsDelayedCall() const override { return true; }

protected:
    void Capture() override {}
    void Apply(float) override {}
};

}  // namespace engine::tween
