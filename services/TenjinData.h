#pragma once
// What the second attribution service reports about the install, handed to the analytics
// session as its "tenjin" member.
#include <string>

#include <nlohmann/json.hpp>

struct TenjinData {
    bool is_init = false;  // the deferred deep link arrived
    std::string advertising_id;
    std::string ad_network;
    std::string campaign_id;
    std::string campaign_name;
    std::string site_id;
    std::string referrer;
    std::string deferred_deeplink_url;
    bool clicked_tenjin_link = false;
    bool is_first_session = false;

    // One member per field, named as the field and in this order.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};
