#pragma once
// The cross-promotion view's requests: asks the games API for a game to promote and reports
// its displays and clicks. Holds no state.
#include <functional>
#include <optional>
#include <string>

#include "services/AdJson.h"
#include "services/BaseManager.h"

class UtilsAds : public BaseManager {
public:
    DF_REFLECTED(UtilsAds);
    static constexpr int EXECUTION_ORDER = -10;

    // The promoted game, or none when the request failed or the answer describes none.
    using OnAd = std::function<void(const std::optional<AdJson>& ad)>;

    // The request client's address of "ads/" + `action`, with the shown game's members
    // (ads_game_key, ads_game_id, ads_device_id, ads_video_id, encoded) when the view holds one.
    std::string GetUrl(const std::string& action) const;
    // Asks for a game to promote; does nothing while the configuration has no game key.
    void RequestAd(OnAd action);
    void DisplayAd();
    void ClickAd();
};
