#pragma once
// The settings record that `GET /v6/games/setting/{game}/{bundle}` answers (the `data` member
// of the answer). With no settings stored every game has a record made from its key and bundle
// identifier; once a settings file has been stored (`--settings FILE` stores it, replacing what
// was stored), only the games it names are known, each with the made record patched by the
// file's record (RFC 7386 merge patch), so a file may give just the fields it cares about.
// Records live in the store, so every server on one database answers the same.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SessionStore.h"

namespace gamesapi {

class GameSettings {
public:
    // `store` must outlive the settings.
    explicit GameSettings(SessionStore& store) : _store(store) {}

    // The records of `file`: a JSON object from game key to a partial record. Throws
    // std::runtime_error when the file cannot be read or is not such an object.
    static std::vector<SettingsRow> ReadFile(const std::filesystem::path& file);

    // The record of `game` for the app `bundle`; none for a game the stored settings do not
    // name. Throws std::runtime_error when the store cannot be read.
    std::optional<nlohmann::json> Find(const std::string& game, const std::string& bundle) const;

    // The record made from the key and bundle alone.
    static nlohmann::json Made(const std::string& game, const std::string& bundle);

private:
    SessionStore& _store;
};

}  // namespace gamesapi
