/*
 * Writes one game as ordered JSON, with a null status when none is set.
 */
#include "services/GameData.h"

nlohmann::ordered_json GameData::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["score"] = score;
    j["status"] = status ? nlohmann::ordered_json(*status) : nlohmann::ordered_json();
    j["playtime"] = playtime;
    return j;
}
