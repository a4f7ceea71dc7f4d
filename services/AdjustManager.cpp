/*
 * Starts the attribution service with the configured token and keeps a pointer to it; without a
 * token the pointer stays null, so users of adjust() must be ready for that.
 */
#include "services/AdjustManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "sdk/Sdks.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"

DF_REFLECT(AdjustManager, "AdjustManager") { type.Base<MmpBaseManager>(); }

void AdjustManager::Init() {
    const std::string& token = qsManager()->qsConfig->MmpAdjustAppToken;
    if (token.empty()) {
        engine::Log::Warning("[ADJUST] you active adjust but you forget the AppToken");
        return;
    }
    _adjust = &sdk::Sdks::Current().attribution(SERVICE_NAME);
    _adjust->Start(token, sdk::AttributionEnvironment::Production, true);
}
