#pragma once
// The settings record that `GET /v6/games/setting/{game}/{bundle}` answers (the `data` member
// of the answer). Without a settings file every game has a record made from its key and bundle
// identifier; with one, only the games it names are known, each with the made record patched
// by the file's record (RFC 7386 merge patch), so a file may give just the fields it cares about.
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace gamesapi {

class GameSettings {
public:
    // Every game known, with made records.
    GameSettings() = default;
    // The games of `file`: a JSON object from game key to a partial record. Throws
    // std::runtime_error when the file cannot be read or is not such an object.
    explicit GameSettings(const std::filesystem::path& file);

    // The record of `game` for the app `bundle`; none for a game the settings file does not name.
    std::optional<nlohmann::json> Find(const std::string& game, const std::string& bundle) const;

    // The record made from the key and bundle alone.
    static nlohmann::json Made(const std::string& game, const std::string& bundle);

private:
    std::optional<nlohmann::json> _file;
};

}  // namespace gamesapi
