#pragma once
// A handle to a running tween, returned by the functions of engine/tween/Tweens.h. Copies share
// the tween; a handle may outlive it (calls on a finished tween do nothing). Settings are meant
// to be chained right after creation, before the tween first advances (in a later frame):
//
//   tween::LocalScale(weapon, Vector3(1), 0.35f).SetEase(Ease::OutBack).OnComplete([] { ... });
#include <functional>
#include <memory>

#include "engine/tween/TweenCore.h"

namespace engine {
class Object;
}

namespace engine::tween {

class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<TweenCore> core) : _core(std::move(core)) {}

    Tween& SetEase(Ease ease);
    // OutBack's overshoot (default 1.70158).
    Tween& SetOvershoot(float overshoot);
    // Flash easing with `count` flashes; see EaseSettings for `period`.
    Tween& SetFlash(int count, float period = 0.0f);
    // Seconds to wait, on the tween's own clock, before it reads its start value and plays.
    Tween& SetDelay(float seconds);
    // `loops` plays (-1: forever; 0 counts as 1). Completion comes after the last.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Frame or physics step; game time (follows the time scale) or real time. Physics steps
    // always advance by the fixed step, and none run while the time scale is 0.
    Tween& SetUpdate(UpdateType type, bool realTime = false);
    Tween& SetUpdate(bool realTime) { return SetUpdate(UpdateType::Normal, realTime); }
    // Runs when the tween completes (at its end, or by Complete or Kill(target, true)); never
    // when it is killed without completion or its target is destroyed. Callbacks run in order.
    Tween& OnComplete(TweenCallback fn);
    // A second key under which Kill finds this tween (delayed calls have no other).
    Tween& SetId(TweenTarget id);
    // The tween dies quietly, like one whose target is destroyed, once `owner` is destroyed.
    Tween& SetLink(const Object& owner);

    void Kill(bool complete = false);
    void Complete();

    bool IsActive() const { return _core && _core->IsActive(); }
    bool IsComplete() const { return _core && _core->IsComplete(); }
    float duration() const { return _core ? _core->duration() : 0.0f; }
    float elapsed() const { return _core ? _core->elapsed() : 0.0f; }
    explicit operator bool() const { return static_cast<bool>(_core); }

private:
    std::shared_ptr<TweenCore> _core;
};

}  // namespace engine::tween
