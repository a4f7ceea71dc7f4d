#pragma once
// One game of a session: opened when a level starts, closed with its result when it ends.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

struct GameData {
    static constexpr const char* WIN = "WIN";
    static constexpr const char* LOSE = "LOSE";

    int32_t level = 0;
    float score = 0;
    // WIN or LOSE; none (null in JSON) while the game is open or when the session ended first.
    std::optional<std::string> status;
    int32_t playtime = 0;  // milliseconds of game time

    [[nodiscard]] nlohmann::ordered_json ToJson() const;
};
