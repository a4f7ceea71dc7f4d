#pragma once
// The analytics sessions the server received, kept in an SQLite file:
//   sessions(id INTEGER PRIMARY KEY, received TEXT NOT NULL, body TEXT NOT NULL)
// `body` is the session's compact JSON, `received` the UTC time of arrival (ISO 8601).
// Safe to use from the server's worker threads.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

struct sqlite3;

namespace gamesapi {

class SessionStore {
public:
    // Opens `file`, created (mode 0600: sessions carry device identifiers) when missing. Throws
    // std::runtime_error when it cannot be opened.
    explicit SessionStore(const std::filesystem::path& file);
    ~SessionStore();
    SessionStore(const SessionStore&) = delete;
    SessionStore& operator=(const SessionStore&) = delete;

    // Stores one session; returns its id. Throws std::runtime_error when the write fails.
    int64_t Add(const std::string& body);
    // Every stored session's JSON, oldest first.
    std::vector<std::string> All();

private:
    [[noreturn]] void Throw(const std::string& what);

    std::mutex _mutex;
    sqlite3* _db = nullptr;
    std::string _file;
};

}  // namespace gamesapi
