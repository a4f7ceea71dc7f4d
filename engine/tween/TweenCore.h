#pragma once
// The running state of one tween, shared by the tween module (which advances it) and the Tween
// handles given to callers. Concrete tweens say what they read at the start and write each step.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenCallback.h"
#include "engine/tween/TweenTarget.h"

namespace engine::tween {

// Frame tweens advance once a frame (after routines, before animators); physics-step tweens
// advance in each fixed step before bodies are synced, so a tweened transform moves its body.
enum class UpdateType : uint8_t { Normal, Fixed };
// Restart runs every loop from the start value; Yoyo runs every other loop backwards.
enum class LoopType : uint8_t { Restart, Yoyo };

class TweenModule;
class Tween;

class TweenCore {
public:
    virtual ~TweenCore() = default;
    TweenCore(const TweenCore&) = delete;
    TweenCore& operator=(const TweenCore&) = delete;

    // Playing: not yet completed nor killed, and its target is alive.
    bool IsActive() const { return _state == State::Playing && TargetAlive(); }
    bool IsComplete() const { return _state == State::Completed; }
    float duration() const { return _duration; }
    // Seconds played since the delay ended, over all loops.
    float elapsed() const { return _elapsed; }
    UpdateType updateType() const { return _updateType; }
    bool realTime() const { return _realTime; }
    bool Matches(const TweenTarget& t) const { return t && (t == _target || t == _id); }
    virtual bool IsDelayedCall() const { return false; }

    // Advances by `dt` seconds of the tween's own clock. Completion callbacks run inside.
    void Advance(float dt);
    // Jumps to the end value and runs the completion callbacks (once).
    void Complete();
    // Stops without touching the target or running callbacks.
    void Kill() { _state = State::Killed; }

protected:
    TweenCore(float duration, TweenTarget target, std::shared_ptr<LifeToken> targetLife);
    // A tween whose Apply ignores the progress (a delayed call) skips easing it every frame.
    TweenCore(float duration, TweenTarget target, std::shared_ptr<LifeToken> targetLife, bool applies);
    // Reads the start value from the target; called once, when the tween begins to play.
    virtual void Capture() = 0;
    // Writes the value at eased progress `k` (0 start, 1 end; OutBack goes beyond 1).
    virtual void Apply(float k) = 0;

private:
    friend class Tween;
    friend class TweenModule;
    enum class State : uint8_t { Playing, Completed, Killed };

    bool TargetAlive() const { return !(_targetLife && !_targetLife->alive) && !(_link && !_link->alive); }
    void Begin();
    // `backward`: a Yoyo's odd loop, played from the end.
    void ApplyProgress(bool backward, float s);
    void RunCallbacks();

    float _duration;
    float _delay = 0;
    float _delayLeft = 0;
    float _elapsed = 0;
    Ease _ease = Ease::Linear;
    EaseSettings _easeSettings;
    UpdateType _updateType = UpdateType::Normal;
    bool _realTime = false;
    int _loops = 1;  // -1: forever
    LoopType _loopType = LoopType::Restart;
    TweenTarget _target;
    TweenTarget _id;
    std::shared_ptr<LifeToken> _targetLife;
    std::shared_ptr<LifeToken> _link;
    // The first completion callback, then the others: most tweens have one, kept without a
    // vector's allocation.
    TweenCallback _firstOnComplete;
    std::vector<TweenCallback> _onComplete;
    State _state = State::Playing;
    bool _begun = false;
    bool _applies = true;
    // When it was created, so that it first advances in a later frame or physics step.
    uint64_t _createdFrame = 0;
    uint64_t _createdStep = 0;
    // Its place in the module's order of tweens, and the module that owns it.
    uint64_t _sequence = 0;
    TweenModule* _module = nullptr;
};

}  // namespace engine::tween
