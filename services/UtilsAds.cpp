/*
 * Builds the addresses of the cross-promotion requests and sends them through the service root's
 * request client, looked up anew for each call. The ad held by the view at that moment supplies
 * the parameters, so a display or click report names the game being shown. With no service root or
 * client, the requests are skipped.
 */
#include "services/UtilsAds.h"

#include "engine/assets/Reflect.h"
#include "engine/platform/UrlEncode.h"
#include "services/Ads.h"
#include "services/QSManager.h"
#include "services/RequestManager.h"

DF_REFLECT(UtilsAds, "UtilsAds") { type.Base<BaseManager>(); }

namespace {

RequestManager* Requests() {
    const QSManager* root = BaseManager::qsManager().TryGet();
    return root ? root->requestManager.TryGet() : nullptr;
}

}  // namespace

std::string UtilsAds::GetUrl(const std::string& action) const {
    std::string gets;
    // Each parameter brings its own leading "&"; the three ids are numbers and need no encoding.
    if (const Ads* view = crossPromo().TryGet(); view && view->ad()) {
        const AdJson& ad = *view->ad();
        gets += "&ads_game_key=" + engine::UrlEncode(ad.game_key);
        gets += "&ads_game_id=" + std::to_string(ad.game_id);
        gets += "&ads_device_id=" + std::to_string(ad.device_id);
        gets += "&ads_video_id=" + std::to_string(ad.video_id);
    }
    return RequestManager::GetUrl("ads/" + action, gets);
}

void UtilsAds::RequestAd(OnAd action) {
    // On either early return the callback is not called, so a caller must not wait for it.
    if (RequestManager::GetGameKey().empty()) return;
    RequestManager* requests = Requests();
    if (!requests) return;
    requests->SendGet(GetUrl("request"),
                      [action = std::move(action)](const std::optional<std::string>& text) {
                          if (!action) return;
                          action(text ? AdJson::FromJson(*text) : std::nullopt);
                      });
}

void UtilsAds::DisplayAd() {
    if (RequestManager* requests = Requests()) requests->SendGet(GetUrl("display"));
}

void UtilsAds::ClickAd() {
    if (RequestManager* requests = Requests()) requests->SendGet(GetUrl("click"));
}
