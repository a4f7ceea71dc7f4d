/*
 * Reads a promoted game from JSON text, lenient about missing members and strict about wrong
 * types. The two readers return false only for a bad value and raise a shared `found` flag for a
 * good one, so FromJson can tell an unrelated object from a usable one.
 */
#include "services/AdJson.h"
#include "engine/assets/BoundedJson.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Reads `name` into `out` when present; false when present with the wrong type.
bool ReadString(const Json& j, const char* name, std::string& out, bool& found) {
    const auto it = j.find(name);
    if (it == j.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    found = true;
    return true;
}

bool ReadId(const Json& j, const char* name, int32_t& out, bool& found) {
    const auto it = j.find(name);
    if (it == j.end()) return true;
    // A number with a fraction or exponent, even 7.0, is a float to the parser and is refused.
    if (!it->is_number_integer()) return false;
    if (it->is_number_unsigned()) {
        const auto value = it->get<uint64_t>();
        // The range is checked before narrowing, so 3000000000 is refused and cannot turn into a
        // negative id.
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return false;
        out = static_cast<int32_t>(value);
    } else {
        const auto value = it->get<int64_t>();
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(value);
    }
    found = true;
    return true;
}

}  // namespace

std::optional<AdJson> AdJson::FromJson(const std::string& text) {
    const Json j = engine::ReadJsonOrDiscarded<Json>(text);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    AdJson ad;
    bool found = false;
    // The chain stops at the first wrong type, and the half-filled `ad` is then dropped. For {}
    // each reader succeeds but `found` stays false, so the answer is none.
    const bool ok = ReadString(j, "game_key", ad.game_key, found) &&
                    ReadId(j, "game_id", ad.game_id, found) && ReadId(j, "video_id", ad.video_id, found) &&
                    ReadId(j, "device_id", ad.device_id, found) && ReadString(j, "link", ad.link, found) &&
                    ReadString(j, "video", ad.video, found) && ReadString(j, "name", ad.name, found);
    if (!ok || !found) return std::nullopt;
    return ad;
}
