#include "SessionStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace gamesapi {

namespace {

std::string UtcNow() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Finalizes a statement when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    ~Statement() { sqlite3_finalize(stmt); }
};

}  // namespace

SessionStore::SessionStore(const std::filesystem::path& file) : _file(file.string()) {
    const int fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        throw std::runtime_error(_file + ": " + std::strerror(errno));

    if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Throw("cannot open");
    sqlite3_busy_timeout(_db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, received TEXT NOT NULL, body TEXT NOT "
        "NULL);";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) Throw("cannot prepare");
}

SessionStore::~SessionStore() { sqlite3_close_v2(_db); }

void SessionStore::Throw(const std::string& what) {
    const std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    throw std::runtime_error(_file + ": " + what + " (" + reason + ")");
}

int64_t SessionStore::Add(const std::string& body) {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, "INSERT INTO sessions(received, body) VALUES(?1, ?2)", -1, &s.stmt,
                           nullptr) != SQLITE_OK)
        Throw("cannot store a session");
    const std::string received = UtcNow();
    sqlite3_bind_text(s.stmt, 1, received.data(), static_cast<int>(received.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(s.stmt, 2, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) Throw("cannot store a session");
    return sqlite3_last_insert_rowid(_db);
}

std::vector<std::string> SessionStore::All() {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, "SELECT body FROM sessions ORDER BY id", -1, &s.stmt, nullptr) != SQLITE_OK)
        Throw("cannot read the sessions");
    std::vector<std::string> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    }
    if (rc != SQLITE_DONE) Throw("cannot read the sessions");
    return out;
}

}  // namespace gamesapi
