/*
 * Builds the API record as ordered JSON, whose keys keep the order of the assignments, and nests
 * the session's own ToJson inside it.
 */
#include "services/AppData.h"

nlohmann::ordered_json AppData::ToJson() const {
    nlohmann::ordered_json j;
    j["device_key"] = device_key;
    j["device_platform"] = device_platform;
    j["device_advertising_id"] = device_advertising_id;
    j["device_model"] = device_model;
    j["device_os_version"] = device_os_version;
    j["device_memory_size"] = device_memory_size;
    j["device_processor_count"] = device_processor_count;
    j["device_processor_frequency"] = device_processor_frequency;
    j["device_processor_type"] = device_processor_type;
    j["game_key"] = game_key;
    j["game_version"] = game_version;
    j["game_ab_testing"] = game_ab_testing;
    j["sdk_version"] = sdk_version;
    // Without a session the key is still written, because a default-constructed JSON value is
    // null.
    j["session"] = session ? session->ToJson() : nlohmann::ordered_json();
    return j;
}
