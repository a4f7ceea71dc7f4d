/*
 * Serializes one analytics session into a JSON object whose members keep the order of the
 * assignments below, with the session's games and advertisements nested through their own ToJson
 * methods.
 */
#include "services/SessionData.h"

namespace {

// Starting from an explicit array makes an empty vector come out as [] where a default-constructed
// value would be null.
nlohmann::ordered_json AdList(const std::vector<AdData>& ads) {
    auto list = nlohmann::ordered_json::array();
    for (const AdData& ad : ads) list.push_back(ad.ToJson());
    return list;
}

}  // namespace

nlohmann::ordered_json SessionData::ToJson() const {
    nlohmann::ordered_json j;
    j["key"] = key;
    j["is_first"] = is_first;
    j["is_consent_flow_shown"] = is_consent_flow_shown;
    j["consent_flow_status"] = consent_flow_status;
    j["nb_start"] = nb_start;
    j["nb_win"] = nb_win;
    j["nb_lose"] = nb_lose;
    j["playtime"] = playtime;
    j["time_load"] = time_load;
    j["time_no_ads"] = time_no_ads;
    j["time_ads"] = time_ads;
    j["fps"] = fps;
    j["fps_no_ads"] = fps_no_ads;
    j["fps_ads"] = fps_ads;
    j["app_tracking_status"] = app_tracking_status;
    j["push_notif_status"] = push_notif_status;
    j["tenjin"] = tenjin;
    j["bundleID"] = bundleID;
    j["mmp"] = mmp;
    j["mediation"] = mediation;
    j["installerName"] = installerName;
    // An explicit object for the same reason: a session without events yields {} and not null.
    auto counts = nlohmann::ordered_json::object();
    for (const auto& [name, count] : events) counts[name] = count;
    j["events"] = std::move(counts);
    auto list = nlohmann::ordered_json::array();
    // The pointers are dereferenced unchecked, so `games` must hold no null entry.
    for (const auto& game : games) list.push_back(game->ToJson());
    j["games"] = std::move(list);
    j["ads_interstitial"] = AdList(ads_interstitial);
    j["ads_rewarded"] = AdList(ads_rewarded);
    j["ads_banner"] = AdList(ads_banner);
    return j;
}
