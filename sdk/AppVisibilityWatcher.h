#pragma once
// Hears the engine's pause events (the window hidden and shown again) for an SDK that is no
// scene object itself.
#include <functional>

#include "engine/core/GameObject.h"

namespace sdk {

class AppVisibilityWatcher : public engine::Behaviour {
public:
    // Gets true when the game is shown again, false when it is hidden.
    std::function<void(bool shown)> onVisibility;

    void OnApplicationPause(bool paused) override {
        if (onVisibility) onVisibility(!paused);
    }
};

}  // namespace sdk
