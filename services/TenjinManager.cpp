/*
 * Connects the game to an attribution service and keeps what its deferred deep link reports. Init
 * starts the service with the key from the settings and registers a callback that ends in
 * OnDeeplink, which fills `tenjinData`; a return from pause calls Init too, in case it has not run
 * yet. `_tenjin` doubles as the started flag: while it is null, events and consent choices are
 * dropped and not queued.
 */
#include "services/TenjinManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Strings.h"
#include "engine/platform/Settings.h"
#include "engine/platform/SystemInfo.h"
#include "sdk/Sdks.h"

DF_REFLECT(TenjinManager, "TenjinManager") { type.Base<MmpBaseManager>(); }

void TenjinManager::DeclareSettings() {
    // The build may carry a default key (DROPFORT_API_KEY); the run or the data folder can
    // replace it.
    engine::Settings::Declare(TenjinManager::API_KEY_SETTING, DROPFORT_API_KEY,
                              "API key of the second attribution service (a secret: give it here or in the "
                              "data folder's service-secrets.json)");
}

nlohmann::ordered_json TenjinData::ToJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["is_init"] = is_init;
    j["advertising_id"] = advertising_id;
    j["ad_network"] = ad_network;
    j["campaign_id"] = campaign_id;
    j["campaign_name"] = campaign_name;
    j["site_id"] = site_id;
    j["referrer"] = referrer;
    j["deferred_deeplink_url"] = deferred_deeplink_url;
    j["clicked_tenjin_link"] = clicked_tenjin_link;
    j["is_first_session"] = is_first_session;
    return j;
}

std::string TenjinManager::API_KEY() { return engine::Settings::GetString(API_KEY_SETTING); }

void TenjinManager::Init() {
    // Makes repeated calls harmless, so each resume can call Init without connecting or
    // subscribing twice.
    if (_tenjin) return;
    sdk::Sdks& sdks = sdk::Sdks::Current();
    _tenjin = &sdks.attribution(SERVICE_NAME);
    _tenjin->Start(API_KEY());
    // Set before Connect so that the connection is made with the user id already in place.
    _tenjin->SetCustomerUserId(engine::SystemInfo::deviceUniqueIdentifier());
    _tenjin->Connect();
    // The answer may arrive after this component is destroyed; a reference can be tested then,
    // where a bare `this` would dangle.
    const engine::Ref<TenjinManager> self(this);
    _tenjin->GetDeferredDeeplink([self](const sdk::AttributionService::DeeplinkMap& data) {
        if (self) self->OnDeeplink(data);
    });
    _tenjin->SubscribeToImpressions(sdks.mediation());
}

void TenjinManager::OnApplicationPause(bool paused) {
    if (!paused) Init();
}

void TenjinManager::SendEvent(const std::string& eventName) {
    if (_tenjin) _tenjin->SendEvent(eventName);
}

void TenjinManager::SetConsent(bool consent) {
    if (!_tenjin) return;
    if (consent)
        _tenjin->OptIn();
    else
        _tenjin->OptOut();
}

void TenjinManager::OnDeeplink(const sdk::AttributionService::DeeplinkMap& data) {
    // Set on any arrival, even of an empty map: it says that an answer came, not that it held
    // campaign data.
    tenjinData.is_init = true;
    // A key the map lacks leaves its member as it was, so a later answer updates fields without
    // clearing the others.
    const auto copy = [&](const char* key, std::string& member) {
        if (auto it = data.find(key); it != data.end()) member = it->second;
    };
    copy("advertising_id", tenjinData.advertising_id);
    copy("ad_network", tenjinData.ad_network);
    copy("campaign_id", tenjinData.campaign_id);
    copy("campaign_name", tenjinData.campaign_name);
    copy("site_id", tenjinData.site_id);
    copy("referrer", tenjinData.referrer);
    copy("deferred_deeplink_url", tenjinData.deferred_deeplink_url);
    // Letter case is ignored: "True" gives true, while "1" or an empty text gives false. An absent
    // key changes nothing.
    const auto flag = [&](const char* key, bool& member) {
        auto it = data.find(key);
        if (it == data.end()) return;
        member = engine::AsciiLower(it->second) == "true";
    };
    flag("clicked_tenjin_link", tenjinData.clicked_tenjin_link);
    flag("is_first_session", tenjinData.is_first_session);
}
