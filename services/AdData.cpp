/*
 * Turns an impression into an ordered_json object, which keeps the members as written here where
 * plain json would sort them by name.
 */
#include "services/AdData.h"

nlohmann::ordered_json AdData::ToJson() const {
    return {
        {"revenue", revenue},        {"country_code", country_code},           {"network_name", network_name},
        {"ad_unit_id", ad_unit_id},  {"network_placement", network_placement}, {"placement", placement},
        {"creative_id", creative_id}};
}
