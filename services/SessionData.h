#pragma once
// One analytics session: from the app's start or return to the foreground until it is paused or
// quits. Filled by AnalyticsManager and posted inside AppData.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/AdData.h"
#include "services/GameData.h"

struct SessionData {
    std::string key;  // a random GUID (version 4) per session
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int32_t consent_flow_status = 0;
    int32_t nb_start = 0;  // games started and not finished
    int32_t nb_win = 0;
    int32_t nb_lose = 0;
    int32_t playtime = 0;     // milliseconds of game time
    int32_t time_load = 0;    // seconds of real time of the first frames
    int32_t time_no_ads = 0;  // seconds of real time without a full-screen advertisement
    int32_t time_ads = 0;     // seconds of real time with one on screen
    int32_t fps = 0;
    int32_t fps_no_ads = 0;
    int32_t fps_ads = 0;
    std::string app_tracking_status;
    std::string push_notif_status;
    nlohmann::ordered_json tenjin = nlohmann::ordered_json::object();  // the attribution record
    std::string bundleID;
    std::string mmp;
    std::string mediation;
    std::string installerName;
    // Event name -> count, in the order events first happened.
    nlohmann::ordered_map<std::string, int32_t> events;
    // Shared with AnalyticsManager while a game is open.
    std::vector<std::shared_ptr<GameData>> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;

    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};
