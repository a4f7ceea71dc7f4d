#pragma once
// One paid advertisement impression, as the session reports it. Built by the ads manager from
// the mediation SDK's impression description and appended to one of the session's revenue lists.
#include <string>

#include <nlohmann/json.hpp>

struct AdData {
    float revenue = 0;  // in the currency the mediation SDK reports
    std::string country_code;
    std::string network_name;
    std::string ad_unit_id;
    std::string network_placement;
    std::string placement;
    std::string creative_id;

    // One member per field, named as the field and in this order.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};
