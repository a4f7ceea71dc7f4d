#pragma once
// What the games API receives: the device and the game, collected once when analytics starts,
// and the current session.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "services/SessionData.h"

struct AppData {
    std::string device_key;
    int32_t device_platform = 0;
    std::string device_advertising_id;
    std::string device_model;
    std::string device_os_version;
    int32_t device_memory_size = 0;  // MB
    int32_t device_processor_count = 0;
    int32_t device_processor_frequency = 0;  // MHz
    std::string device_processor_type;
    std::string game_key;
    std::string game_version;
    std::string game_ab_testing;
    std::string sdk_version;
    // None between a session's post and the next start (null in JSON).
    std::optional<SessionData> session;

    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};
