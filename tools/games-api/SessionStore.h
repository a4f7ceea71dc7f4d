#pragma once
// Where the server keeps the analytics sessions it receives and the settings records it
// answers. Two kinds: an SQLite file (the default, for one machine) and a PostgreSQL database
// (several servers sharing one database serve the same sessions and settings).
// Both keep the posted JSON whole beside indexed columns for the game, the bundle, the time of
// arrival and the A/B sample, and both keep one row per session: a session posted again (a
// retry, or the same session later in the run) replaces its row. Safe to use from the server's
// worker threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace gamesapi {

// The stored form of one posted session. Empty fields are stored as NULL.
struct SessionRow {
    std::string body;        // the session's compact JSON
    std::string game;        // game_key
    std::string bundle;      // session.bundleID
    std::string sample;      // game_ab_testing
    std::string deviceKey;   // device_key
    std::string sessionKey;  // session.key; with deviceKey, names the session
};

// The database refused the data itself (not the connection or the disk): the client's fault.
class RejectedSession : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A settings record as stored: the game key, and the record's JSON.
struct SettingsRow {
    std::string game;
    std::string record;
};

// What the store holds for one game's settings.
struct StoredSettings {
    bool any = false;                   // whether the store holds any record at all
    std::optional<std::string> record;  // this game's record (JSON), when stored
};

class SessionStore {
public:
    virtual ~SessionStore() = default;
    // Stores one session, or replaces the row of the same device and session key; returns the
    // row's id. Throws RejectedSession for data the database cannot take, std::runtime_error
    // when the write fails.
    virtual int64_t Add(const SessionRow& row) = 0;
    // Every stored session's JSON, oldest first.
    virtual std::vector<std::string> All() = 0;

    // Replaces every stored settings record with `rows`, at once. Throws std::runtime_error.
    virtual void ReplaceSettings(const std::vector<SettingsRow>& rows) = 0;
    // The stored record of `game`. Throws std::runtime_error.
    virtual StoredSettings FindSettings(const std::string& game) = 0;
};

// True for a PostgreSQL connection string ("postgresql://..." or "postgres://...").
bool IsPostgresUrl(const std::string& db);

// Opens `db`: a PostgreSQL connection string, or else an SQLite file. `connections` bounds the
// database connections a PostgreSQL store holds. Throws std::runtime_error when it cannot open.
std::unique_ptr<SessionStore> OpenSessionStore(const std::string& db, int connections);

}  // namespace gamesapi
