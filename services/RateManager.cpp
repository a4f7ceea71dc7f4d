/*
 * Passes the store identifiers to the rating kit at Start and forwards requests to show its popup;
 * whether it is open is asked of the kit each time, with no copy kept here.
 */
#include "services/RateManager.h"

#include "engine/assets/Reflect.h"
#include "engine/platform/Application.h"
#include "sdk/Sdks.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"

DF_REFLECT(RateManager, "RateManager") { type.Base<BaseManager>(); }

void RateManager::Awake() { qsManager()->rateManager = this; }

void RateManager::Start() {
    const QSConfig& config = *qsManager()->qsConfig;
    if (!config.RateBoxShow) return;
    sdk::RatingKitSettings& settings = sdk::Sdks::Current().ratingKit().settings();
    settings.iosAppId = config.appleId;
    settings.androidBundleId = engine::Application::identifier();
}

bool RateManager::IsShow() const { return sdk::Sdks::Current().ratingKit().IsOpen(); }

void RateManager::Show(bool force) { sdk::Sdks::Current().ratingKit().Show(force); }

void RateManager::OnGameFinished(bool levelComplete) {
    // A lost level does not reach the kit; a won one is still subject to its display conditions.
    if (levelComplete && qsManager()->qsConfig->RateBoxShow) Show(false);
}
