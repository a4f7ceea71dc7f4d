/*
 * Supplies the settings record of a game as JSON, made from its key and bundle and overlaid with
 * what the store holds. ReadFile is the way in for a settings file: it checks the file and returns
 * one row of JSON text per game. Find answers a request by building the full record with Made and
 * then merging the stored one over it, so a stored record needs only the fields that differ.
 */
#include "GameSettings.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "JsonDepth.h"

namespace gamesapi {

namespace {

// The JSON library reads a list of pairs that each begin with a string as an object, which is what
// the nested braces here and in Made rely on.
nlohmann::json AdUnits(const std::string& prefix) {
    return {{"interstitial", prefix + "-interstitial"},
            {"rewarded", prefix + "-rewarded"},
            {"banner", prefix + "-banner"}};
}

}  // namespace

std::vector<SettingsRow> GameSettings::ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read " + file.string());
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The depth is checked on the raw text, before the parser builds nested values from it.
    if (NestedDeeperThan(text))
        throw std::runtime_error(file.string() + ": nested deeper than " + std::to_string(MAX_JSON_DEPTH) +
                                 " levels");
    const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        throw std::runtime_error(file.string() + ": expected a JSON object from game key to settings");
    std::vector<SettingsRow> rows;
    for (const auto& [game, record] : parsed.items()) {
        // One bad record refuses the whole file, so the caller never gets part of the rows.
        if (!record.is_object())
            throw std::runtime_error(file.string() + ": settings of " + game + " are not an object");
        rows.push_back({game, record.dump()});
    }
    return rows;
}

nlohmann::json GameSettings::Made(const std::string& game, const std::string& bundle) {
    const std::string id = "local-" + game;
    nlohmann::json ios = AdUnits(id + "-ios");
    nlohmann::json android = AdUnits(id + "-android");
    nlohmann::json apsIos = AdUnits(id + "-aps-ios");
    apsIos["app_id"] = id + "-aps-ios";
    nlohmann::json apsAndroid = AdUnits(id + "-aps-android");
    apsAndroid["app_id"] = id + "-aps-android";
    return {
        {"name", game},
        {"key", game},
        {"android_key", bundle},
        {"ios_key", ""},
        {"ios_bundle_id", bundle},
        {"facebook_app_id", ""},
        {"facebook_client_token", ""},
        {"admob_android_app_id", id + "-admob-android"},
        {"admob_ios_app_id", id + "-admob-ios"},
        {"applovin", {{"adunits", {{"ios", ios}, {"android", android}}}}},
        {"mmps",
         {{"adjust", {{"active", true}, {"app_token", id + "-adjust"}}}, {"tenjin", {{"active", true}}}}},
        {"aps_ios", apsIos},
        {"aps_android", apsAndroid},
        {"google_services_ios", ""},
        {"google_services_android", ""},
    };
}

std::optional<nlohmann::json> GameSettings::Find(const std::string& game, const std::string& bundle) const {
    const StoredSettings stored = _store.FindSettings(game);
    nlohmann::json record = Made(game, bundle);
    // With nothing stored at all, any game gets its made record; once something is stored, a game
    // without a record of its own gets none.
    if (!stored.any) return record;
    if (!stored.record) return std::nullopt;
    // A merge patch replaces single fields inside nested objects and removes those set to null: a
    // stored applovin.adunits.ios.banner changes that one unit and leaves the other units as made.
    record.merge_patch(nlohmann::json::parse(*stored.record));
    return record;
}

}  // namespace gamesapi
