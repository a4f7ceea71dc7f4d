#pragma once
// Delivery of SDK callbacks on the main thread, from the frame: a callback posted now runs in
// the platform phase of a later frame (never inside the call that posted it), in posting
// order. A timed callback waits on real time, so SDK latencies keep running while an
// advertisement has stopped game time.
//
// Every callback names the life token of the SDK object that posted it; once that object is
// gone (the token expired) its callbacks are dropped unrun.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"

namespace sdk {

// A token an SDK object owns for as long as its callbacks may run.
using SdkLife = std::shared_ptr<int>;

class SdkDispatcher : public engine::EngineModule {
public:
    // After the input module, before anything else of the platform phase reads SDK state.
    static constexpr int MODULE_ORDER = -80;

    // The dispatcher of the current engine (made on first use).
    static SdkDispatcher& Current();

    int ModuleOrder() const override { return MODULE_ORDER; }
    void OnPlatformEvents() override;

    // Runs `fn` in the next frame's platform phase.
    void Post(const SdkLife& life, std::function<void()> fn);
    // Runs `fn` in the first platform phase at which `realSeconds` of real time have passed.
    // Returns a handle for Cancel.
    uint64_t PostAfter(const SdkLife& life, double realSeconds, std::function<void()> fn);
    void Cancel(uint64_t handle);

    // Callbacks waiting to run (dropped ones included until their turn comes).
    size_t pendingCount() const { return _pending.size(); }

private:
    struct Pending {
        uint64_t id;
        std::weak_ptr<int> life;
        double due;      // real time since start-up
        uint64_t frame;  // never before the frame after the one that posted
        std::function<void()> fn;
    };

    std::vector<Pending> _pending;
    uint64_t _nextId = 1;
};

}  // namespace sdk
