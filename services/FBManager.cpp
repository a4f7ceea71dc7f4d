/*
 * Registers with the service root, then brings the social SDK up once. Initialization ends in
 * InitCallback on either path, called directly when the SDK is already running or by the SDK when
 * it finishes.
 */
#include "services/FBManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "sdk/Sdks.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"

DF_REFLECT(FBManager, "FBManager") { type.Base<BaseManager>(); }

void FBManager::Awake() {
    qsManager()->fbManager = this;
    const std::string& appId = qsManager()->qsConfig->FbAppId;
    if (appId.empty()) {
        QSConfig::LogWarning("[Facebook] not init");
        return;
    }
    // Set before the SDK is touched, since InitCallback and OnGameShownChanged both test it.
    _enabled = true;
    sdk::Social& social = sdk::Sdks::Current().social();
    if (social.IsInitialized()) {
        InitCallback();
        return;
    }
    // The callbacks hold a Ref and test it before use, because the SDK may call them after this
    // manager is gone.
    const engine::Ref<FBManager> self(this);
    social.Init(
        appId,
        [self] {
            if (self) self->InitCallback();
        },
        [self](bool shown) {
            if (self) self->OnGameShownChanged(shown);
        });
}

void FBManager::InitCallback() {
    sdk::Social& social = sdk::Sdks::Current().social();
    if (_enabled && social.IsInitialized())
        social.ActivateApp();
    else
        engine::Log::Warning("Failed to Initialize the Facebook SDK");
}

void FBManager::OnGameShownChanged(bool isGameShown) {
    if (_enabled) engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
