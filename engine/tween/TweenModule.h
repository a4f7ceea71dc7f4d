#pragma once
// Owns every running tween of one engine and advances them: frame tweens in the tween phase of
// the frame, physics-step tweens at the start of each fixed step. A tween first advances in the
// frame (or physics step) after the one that created it, so nothing runs inside the call that
// starts it. Finished tweens are dropped after each pass; steady playing allocates nothing.
#include <cstddef>
#include <memory>
#include <memory_resource>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAllocator.h"

namespace engine::tween {

struct TweenCounts {
    size_t frame = 0;         // playing frame tweens, delayed calls excluded
    size_t fixed = 0;         // playing physics-step tweens
    size_t delayedCalls = 0;  // pending delayed calls
    size_t total() const { return frame + fixed + delayedCalls; }
};

class TweenModule final : public EngineModule {
public:
    TweenModule() = default;
    ~TweenModule() override;
    // Takes a new tween into the module and returns its handle.
    Tween Add(std::shared_ptr<TweenCore> core);
    // A new tween of type T, made in the module's pool (see TweenAllocator), taken in.
    template <class T, class... Args>
    Tween Make(Args&&... args) {
        return Add(std::allocate_shared<T>(TweenAllocator<T>(_pool), std::forward<Args>(args)...));
    }

    // Stops every playing tween of `target` (or with that id); with `complete`, each first jumps
    // to its end and runs its completion callbacks. Returns how many were stopped.
    int Kill(TweenTarget target, bool complete);
    int KillAll(bool complete);
    bool IsTweening(TweenTarget target) const;
    TweenCounts Counts() const;

    void OnFixedStepBegin(float dt) override;
    void OnFrameTweens() override;
    void OnQuit() override;

    // Gives a tween of this module a new id (Tween::SetId).
    void SetId(TweenCore& core, TweenTarget id);

private:
    struct Walk;
    void Pass(UpdateType type, float gameDt, float realDt);
    void Compact();
    void Index(const void* key, TweenCore* core);
    void Unindex(const void* key, TweenCore* core);
    // The tweens listed under `key` that match `target` and play, appended to `_found` in the
    // module's order.
    void FindPlaying(TweenTarget target);

    std::shared_ptr<std::pmr::memory_resource> _pool =
        std::make_shared<std::pmr::unsynchronized_pool_resource>();
    std::vector<std::shared_ptr<TweenCore>> _tweens;
    // The tweens of each target and id, so that Kill and IsTweening do not walk every tween (a
    // ball-man kills its weapon's tweens at each change of state). Its nodes come from a pool:
    // steady playing allocates nothing.
    std::pmr::unsynchronized_pool_resource _indexPool;
    std::pmr::unordered_map<const void*, std::pmr::vector<TweenCore*>> _byKey{&_indexPool};
    std::vector<TweenCore*> _found;  // scratch of Kill; nested calls use the part past their own
    uint64_t _nextSequence = 0;
    uint64_t _stepsBegun = 0;
    int _passDepth = 0;
};

}  // namespace engine::tween
