#pragma once
// The games API's description of a promoted game, as the cross-promotion view shows it.
#include <cstdint>
#include <optional>
#include <string>

struct AdJson {
    std::string game_key;
    int32_t game_id = 0;
    int32_t video_id = 0;
    int32_t device_id = 0;
    std::string link;
    std::string video;
    std::string name;

    // The promoted game an answer describes: a JSON object with at least one of the members
    // above, each of its type (ids whole numbers in 32 bits). Anything else gives none.
    [[nodiscard]] static std::optional<AdJson> FromJson(const std::string& text);
};
