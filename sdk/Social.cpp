/*
 * Finishes initialisation in a posted callback, which creates a hidden watcher object that passes
 * visibility changes on to the caller. The life token ties both the posted callback and the
 * watcher to this object.
 */
#include "sdk/Social.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/AppVisibilityWatcher.h"

namespace sdk {

Social::~Social() {
    // This object can outlive the engine, and without one there is no watcher left to destroy.
    if (_watcher && engine::Engine::HasCurrent()) engine::Object::Destroy(_watcher);
}

void Social::Init(const std::string& appId, InitCallback onInitComplete, VisibilityCallback onVisibility) {
    if (_initStarted) {
        engine::Log::Warning("[Social] Init called again; ignored");
        return;
    }
    _initStarted = true;
    _appId = appId;
    _onVisibility = std::move(onVisibility);
    SdkDispatcher::Current().Post(_life, [this, callback = std::move(onInitComplete)] {
        _initialized = !_appId.empty();
        if (!_initialized) {
            engine::Log::Error("[Social] Init without an application id; not initialised");
        } else {
            engine::GameObject& go = engine::GameObject::Create("SocialSdk");
            engine::Object::DontDestroyOnLoad(go);
            auto* watcher = go.AddComponent<AppVisibilityWatcher>();
            // The watcher holds a weak token beside `this`: a report that comes after this object
            // is gone finds it expired and touches no member.
            std::weak_ptr<int> alive = _life;
            watcher->onVisibility = [this, alive](bool shown) {
                if (!alive.expired() && _onVisibility) _onVisibility(shown);
            };
            _watcher = engine::Ref<engine::GameObject>(&go);
        }
        if (callback) callback();
    });
}

bool Social::ActivateApp() {
    if (!_initialized) {
        engine::Log::Warning("[Social] ActivateApp before initialisation; ignored");
        return false;
    }
    ++_activations;
    return true;
}

}  // namespace sdk
