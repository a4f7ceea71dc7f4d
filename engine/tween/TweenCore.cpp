/*
 * Runs a tween's clock from its delay through its loops to completion. Advance uses up the delay,
 * captures the start value through Begin, then turns elapsed time into a loop number and a
 * position within that loop. When the loops run out it hands over to Complete, which applies the
 * final progress before the callbacks run. Both return at once when the state is not Playing.
 */
#include "engine/tween/TweenCore.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine::tween {

TweenCore::TweenCore(float duration, TweenTarget target, std::shared_ptr<LifeToken> targetLife)
    : TweenCore(duration, target, std::move(targetLife), true) {}

TweenCore::TweenCore(float duration, TweenTarget target, std::shared_ptr<LifeToken> targetLife, bool applies)
    : _duration(duration > 0 ? duration : 0),
      _target(target),
      _targetLife(std::move(targetLife)),
      _applies(applies) {}

void TweenCore::Begin() {
    if (_begun) return;
    _begun = true;
    Capture();
}

void TweenCore::ApplyProgress(bool backward, float s) {
    if (!_applies) return;
    if (backward) s = 1.0f - s;
    Apply(Evaluate(_ease, s, _easeSettings));
}

void TweenCore::Advance(float dt) {
    if (_state != State::Playing) return;
    if (!TargetAlive()) {
        _state = State::Killed;  // the target is gone: die quietly
        return;
    }
    if (_delayLeft > 0) {
        _delayLeft -= dt;
        if (_delayLeft > 0) return;
        // Time beyond the delay goes into play: with 0.1 s left and a dt of 0.25, the tween starts
        // 0.15 s in.
        dt = -_delayLeft;
        _delayLeft = 0;
    }
    Begin();
    _elapsed += dt;
    // A zero duration completes here whatever the loop count, before the divisions below.
    if (_duration <= 0) {
        Complete();
        return;
    }
    const double loopsDone = std::floor(static_cast<double>(_elapsed) / _duration);
    if (_loops >= 0 && loopsDone >= _loops) {
        Complete();
        return;
    }
    // With duration 2 and elapsed 5, loopsDone is 2 and s is 0.5; loop 2 is even, so a Yoyo plays
    // it forwards.
    const float s = static_cast<float>((_elapsed - loopsDone * _duration) / _duration);
    ApplyProgress(_loopType == LoopType::Yoyo && std::fmod(loopsDone, 2.0) == 1.0, s);
}

void TweenCore::Complete() {
    if (_state != State::Playing) return;
    if (!TargetAlive()) {
        _state = State::Killed;
        return;
    }
    Begin();
    // The last loop's end: a Yoyo with an even number of loops ends back at the start.
    const int lastLoop = _loops > 0 ? _loops - 1 : 0;
    ApplyProgress(_loopType == LoopType::Yoyo && lastLoop % 2 == 1, 1.0f);
    // Set before the callbacks, so one that calls Complete again returns at once.
    _state = State::Completed;
    RunCallbacks();
}

void TweenCore::RunCallbacks() {
    // Callbacks added while these run belong to a later completion.
    TweenCallback first = std::move(_firstOnComplete);
    std::vector<TweenCallback> callbacks = std::move(_onComplete);
    _onComplete.clear();
    auto run = [](TweenCallback& fn) {
        if (!fn) return;
        try {
            fn();
        } catch (const std::exception& e) {
            Log::Error(std::string("tween completion callback: ") + e.what());
        }
    };
    run(first);
    for (auto& fn : callbacks) run(fn);
}

}  // namespace engine::tween
