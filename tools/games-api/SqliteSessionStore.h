#pragma once
// Sessions in an SQLite file:
//   sessions(id INTEGER PRIMARY KEY, received TEXT NOT NULL, body TEXT NOT NULL,
//            game, bundle, sample, device_key, session_key)
// `received` is the UTC time of arrival (ISO 8601); (device_key, session_key) is unique.
//   settings(game TEXT PRIMARY KEY, record TEXT NOT NULL)
#include <filesystem>
#include <mutex>

#include "SessionStore.h"

struct sqlite3;

namespace gamesapi {

class SqliteSessionStore : public SessionStore {
public:
    // Opens `file`, created (mode 0600: sessions carry device identifiers) when missing. Throws
    // std::runtime_error when it cannot be opened.
    explicit SqliteSessionStore(const std::filesystem::path& file);
    ~SqliteSessionStore() override;
    SqliteSessionStore(const SqliteSessionStore&) = delete;
    SqliteSessionStore& operator=(const SqliteSessionStore&) = delete;

    int64_t Add(const SessionRow& row) override;
    std::vector<std::string> All() override;
    void ReplaceSettings(const std::vector<SettingsRow>& rows) override;
    StoredSettings FindSettings(const std::string& game) override;

private:
    [[noreturn]] void Throw(const std::string& what);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::string _file;
};

}  // namespace gamesapi
