#pragma once
// Owns every running tween of one engine and advances them: frame tweens in the tween phase of
// the frame, physics-step tweens at the start of each fixed step. A tween first advances in the
// frame (or physics step) after the one that created it, so nothing runs inside the call that
// starts it. Finished tweens are dropped after each pass; steady playing allocates nothing.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

struct TweenCounts {
    size_t frame = 0;         // playing frame tweens, delayed calls excluded
    size_t fixed = 0;         // playing physics-step tweens
    size_t delayedCalls = 0;  // pending delayed calls
    size_t total() const { return frame + fixed + delayedCalls; }
};

class TweenModule final : public EngineModule {
public:
    // Takes a new tween into the module and returns its handle.
    Tween Add(std::shared_ptr<TweenCore> core);

    // Stops every playing tween of `target` (or with that id); with `complete`, each first jumps
    // to its end and runs its completion callbacks. Returns how many were stopped.
    int Kill(TweenTarget target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(TweenTarget target) const;
    TweenCounts Counts() const;

    void OnFixedStepBegin(float dt) override;
    void OnFrameTweens() override;
    void OnQuit() override;

private:
    struct Walk;
    void Pass(UpdateType type, float gameDt, float realDt);
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    uint64_t _stepsBegun = 0;
    int _passDepth = 0;
};

}  // namespace engine::tween
