/*
 * Setters and controls that write into the shared TweenCore, so a change made through one handle
 * shows in its copies. On an empty handle each call does nothing, and the setters still return the
 * handle, so a chain needs no checks.
 */
#include "engine/tween/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

Tween& Tween::SetEase(Ease ease) {
    if (_core) _core->_ease = ease;
    return *this;
}

Tween& Tween::SetOvershoot(float overshoot) {
    if (_core) _core->_easeSettings.overshoot = overshoot;
    return *this;
}

Tween& Tween::SetFlash(int count, float period) {
    if (_core) {
        _core->_ease = Ease::Flash;
        _core->_easeSettings.flashes = count;
        _core->_easeSettings.period = period;
    }
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Once the tween has begun, its start value is captured and a new delay is ignored.
    if (_core && !_core->_begun) {
        _core->_delay = seconds > 0 ? seconds : 0;
        _core->_delayLeft = _core->_delay;
    }
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    if (_core) {
        // Negative counts all become -1, for which Advance skips its loop limit.
        _core->_loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        _core->_loopType = type;
    }
    return *this;
}

Tween& Tween::SetUpdate(UpdateType type, bool realTime) {
    if (_core) {
        _core->_updateType = type;
        _core->_realTime = realTime;
    }
    return *this;
}

Tween& Tween::OnComplete(TweenCallback fn) {
    if (!_core || !fn) return *this;
    // Filling the single slot first keeps the order of adding, as RunCallbacks runs it before the
    // vector.
    if (!_core->_firstOnComplete)
        _core->_firstOnComplete = std::move(fn);
    else
        _core->_onComplete.push_back(std::move(fn));
    return *this;
}

Tween& Tween::SetId(TweenTarget id) {
    if (!_core) return *this;
    if (_core->_module)
        _core->_module->SetId(*_core, id);
    else
        _core->_id = id;
    return *this;
}

Tween& Tween::SetLink(const Object& owner) {
    // A second call replaces the earlier link.
    if (_core) _core->_link = owner.lifeToken();
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core) return;
    if (complete)
        _core->Complete();
    else
        _core->Kill();
}

void Tween::Complete() {
    if (_core) _core->Complete();
}

}  // namespace engine::tween
