#pragma once
// The social SDK: initialised with the game's application id, told when the app is activated,
// and reporting whether the game is shown (the window hidden and shown again, which the engine
// reports as pause events).
//
// Init completes in a later frame: the completion callback runs once, after which
// IsInitialized() tells whether it worked (an empty id does not). The visibility callback
// runs, from then on, each time the window is hidden (false) or shown (true). A second Init
// is ignored and logged; its callbacks never run.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "sdk/SdkDispatcher.h"

namespace sdk {

class AppVisibilityWatcher;

class Social {
public:
    using InitCallback = std::function<void()>;
    using VisibilityCallback = std::function<void(bool isGameShown)>;

    Social() = default;
    ~Social();
    Social(const Social&) = delete;
    Social& operator=(const Social&) = delete;

    // Needs a current engine.
    void Init(const std::string& appId, InitCallback onInitComplete = {},
              VisibilityCallback onVisibility = {});
    bool IsInitialized() const { return _initialized; }
    // Records one app activation; ignored (false) before initialisation.
    bool ActivateApp();

    const std::string& appId() const { return _appId; }
    int activations() const { return _activations; }

private:
    bool _initStarted = false;
    bool _initialized = false;
    std::string _appId;
    int _activations = 0;
    VisibilityCallback _onVisibility;
    engine::Ref<engine::GameObject> _watcher;
    SdkLife _life = std::make_shared<int>(0);
};

}  // namespace sdk
