/*
 * Fans each call out to the attribution services listed in _mmps. Awake builds that list from the
 * configuration, Init starts the services, and SendEvent and SetConsent then walk it in order.
 * With an empty list they do nothing, yet Init still fires OnMmpsInit.
 */
#include "services/MmpManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "services/AdjustManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "services/TenjinManager.h"

DF_REFLECT(MmpBaseManager, "MmpBaseManager") { type.Base<BaseManager>(); }

DF_REFLECT(MmpManager, "MmpManager") {
    type.Base<BaseManager>();
    type.Field("adjustManager", &MmpManager::adjustManager);
    type.Field("tenjinManager", &MmpManager::tenjinManager);
}

void MmpManager::Awake() {
    qsManager()->mmpManager = this;
    // The configuration is dereferenced here, so the root must hold it before this Awake runs.
    const QSConfig& config = *qsManager()->qsConfig;
    if (config.MmpAdjust && adjustManager) _mmps.emplace_back(adjustManager);
    if (config.MmpTenjin && tenjinManager) _mmps.emplace_back(tenjinManager);
}

void MmpManager::Init() {
    if (_initDone) return;
    // Set before the loop, so an Init call made while a service is starting returns at once.
    _initDone = true;
    for (const auto& mmp : _mmps) {
        if (!mmp) continue;
        mmp->gameObject().SetActive(true);
        mmp->Init();
    }
    // The player's stored answer holds before anything is sent, the 20th-launch event included.
    if (const QSDataManager* data = qsManager()->dataManager.TryGet()) SetConsent(data->GetGdprAnalytics());
    OnMmpsInit.Invoke();
}

void MmpManager::SendEvent(const std::string& eventName) {
    for (const auto& mmp : _mmps)
        if (mmp) mmp->SendEvent(eventName);
}

void MmpManager::SetConsent(bool consent) {
    for (const auto& mmp : _mmps)
        if (mmp) mmp->SetConsent(consent);
}
