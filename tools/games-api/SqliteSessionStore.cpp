/*
 * Keeps sessions and game settings in one SQLite connection that the public methods share under a
 * mutex, so calls from several threads run one at a time. The constructor creates or upgrades the
 * schema before a call can reach it. Each method then prepares a statement, binds its values,
 * steps it and checks the result code. Failures go through Throw, which turns SQLite's message
 * into a std::runtime_error naming the file.
 */
#include "SqliteSessionStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <stdexcept>

namespace gamesapi {

namespace {

// The fields have fixed width and run from year to second, so comparing two of these texts as
// strings also compares their times. The result has 20 characters and fits the buffer with its
// terminator.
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
    // Finalizing a null statement does nothing, so this also holds when preparing failed.
    ~Statement() { sqlite3_finalize(stmt); }
};

// Empty text becomes NULL. The unique index treats NULLs as distinct, so sessions lacking a device
// key or a session key never replace one another; two empty strings would have collided.
void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    if (text.empty())
        sqlite3_bind_null(stmt, index);
    else
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Columns a file made by an older server lacks; added in place.
constexpr const char* INDEXED_COLUMNS[] = {"game", "bundle", "sample", "device_key", "session_key"};

}  // namespace

SqliteSessionStore::SqliteSessionStore(const std::filesystem::path& file) : _file(file.string()) {
    // Creating the file here, before SQLite opens it, fixes its mode at 0600. O_EXCL makes an
    // existing file fail with EEXIST, which is accepted and leaves that file's mode alone.
    const int fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        throw std::runtime_error(_file + ": " + std::strerror(errno));

    // SQLITE_OPEN_CREATE is not needed: the file exists by now, and SQLite takes an empty file as
    // an empty database.
    if (sqlite3_open_v2(_file.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        Throw("cannot open");
    // A lock held by another connection is waited for up to two seconds before a call fails as
    // busy.
    sqlite3_busy_timeout(_db, 2000);
    const char* setup =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS sessions(id INTEGER PRIMARY KEY, received TEXT NOT NULL, body TEXT NOT "
        "NULL);";
    if (sqlite3_exec(_db, setup, nullptr, nullptr, nullptr) != SQLITE_OK) Throw("cannot prepare");
    // This must run before the indexes are created, since they name these columns. Errors are
    // ignored because a column that exists already is the normal case; one that is still missing
    // makes the index creation below fail and throw.
    for (const char* column : INDEXED_COLUMNS) {
        const std::string add = std::string("ALTER TABLE sessions ADD COLUMN ") + column + " TEXT";
        sqlite3_exec(_db, add.c_str(), nullptr, nullptr, nullptr);  // fails when already there
    }
    const char* indexes =
        "CREATE UNIQUE INDEX IF NOT EXISTS sessions_once ON sessions(device_key, session_key);"
        "CREATE INDEX IF NOT EXISTS sessions_game ON sessions(game, received);"
        "CREATE INDEX IF NOT EXISTS sessions_bundle ON sessions(bundle);"
        "CREATE INDEX IF NOT EXISTS sessions_sample ON sessions(sample);"
        "CREATE TABLE IF NOT EXISTS settings(game TEXT PRIMARY KEY, record TEXT NOT NULL);";
    if (sqlite3_exec(_db, indexes, nullptr, nullptr, nullptr) != SQLITE_OK) Throw("cannot prepare");
}

SqliteSessionStore::~SqliteSessionStore() { sqlite3_close_v2(_db); }

void SqliteSessionStore::Throw(const std::string& what) {
    // A failed open normally still leaves a handle that carries the message; it is null only when
    // SQLite could not allocate one.
    const std::string reason = _db ? sqlite3_errmsg(_db) : "out of memory";
    throw std::runtime_error(_file + ": " + what + " (" + reason + ")");
}

int64_t SqliteSessionStore::Add(const SessionRow& row) {
    std::lock_guard lock(_mutex);
    // Declared after the lock, so it is destroyed first and the statement is finalized while the
    // mutex is still held.
    Statement s;
    if (sqlite3_prepare_v2(
            _db,
            "INSERT INTO sessions(received, body, game, bundle, sample, device_key, session_key) "
            "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7) "
            "ON CONFLICT(device_key, session_key) DO UPDATE SET received = excluded.received, "
            "body = excluded.body, game = excluded.game, bundle = excluded.bundle, "
            "sample = excluded.sample RETURNING id",
            -1, &s.stmt, nullptr) != SQLITE_OK)
        Throw("cannot store a session");
    const std::string received = UtcNow();
    sqlite3_bind_text(s.stmt, 1, received.data(), static_cast<int>(received.size()), SQLITE_TRANSIENT);
    // Bound directly rather than through BindText, because an empty body must stay empty text:
    // NULL would violate the column's NOT NULL.
    sqlite3_bind_text(s.stmt, 2, row.body.data(), static_cast<int>(row.body.size()), SQLITE_TRANSIENT);
    BindText(s.stmt, 3, row.game);
    BindText(s.stmt, 4, row.bundle);
    BindText(s.stmt, 5, row.sample);
    BindText(s.stmt, 6, row.deviceKey);
    BindText(s.stmt, 7, row.sessionKey);
    // The first step yields the id, which for a repeated key pair is that of the existing row, so
    // a resent session keeps its place in All. The second step runs the statement to its end,
    // where an error while committing would show.
    if (sqlite3_step(s.stmt) != SQLITE_ROW) Throw("cannot store a session");
    const int64_t id = sqlite3_column_int64(s.stmt, 0);
    if (sqlite3_step(s.stmt) != SQLITE_DONE) Throw("cannot store a session");
    return id;
}

std::vector<std::string> SqliteSessionStore::All() {
    std::lock_guard lock(_mutex);
    Statement s;
    if (sqlite3_prepare_v2(_db, "SELECT body FROM sessions ORDER BY id", -1, &s.stmt, nullptr) != SQLITE_OK)
        Throw("cannot read the sessions");
    std::vector<std::string> out;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(s.stmt)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0));
        // The length comes from SQLite rather than from a terminator, so a body containing a zero
        // byte is returned whole.
        out.emplace_back(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    }
    // The loop also ends on an error, so without this check a partial list would pass for the full
    // one.
    if (rc != SQLITE_DONE) Throw("cannot read the sessions");
    return out;
}

// Deletes and inserts in one transaction, so other connections see either the old settings or the
// new ones. A game listed twice breaks the primary key, and the rollback then brings the old rows
// back. An empty list clears the table.
void SqliteSessionStore::ReplaceSettings(const std::vector<SettingsRow>& rows) {
    std::lock_guard lock(_mutex);
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE; DELETE FROM settings;", nullptr, nullptr, nullptr) != SQLITE_OK)
        Throw("cannot store the settings");
    for (const SettingsRow& row : rows) {
        Statement s;
        if (sqlite3_prepare_v2(_db, "INSERT INTO settings(game, record) VALUES(?1, ?2)", -1, &s.stmt,
                               nullptr) != SQLITE_OK) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            Throw("cannot store the settings");
        }
        BindText(s.stmt, 1, row.game);
        BindText(s.stmt, 2, row.record);
        if (sqlite3_step(s.stmt) != SQLITE_DONE) {
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            Throw("cannot store the settings");
        }
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        Throw("cannot store the settings");
}

StoredSettings SqliteSessionStore::FindSettings(const std::string& game) {
    std::lock_guard lock(_mutex);
    Statement s;
    // Two scalar subqueries always give exactly one row. A NULL first column means this game has
    // no record, while the second column tells whether settings exist for any game at all.
    if (sqlite3_prepare_v2(
            _db, "SELECT (SELECT record FROM settings WHERE game = ?1), EXISTS(SELECT 1 FROM settings)", -1,
            &s.stmt, nullptr) != SQLITE_OK)
        Throw("cannot read the settings");
    sqlite3_bind_text(s.stmt, 1, game.data(), static_cast<int>(game.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(s.stmt) != SQLITE_ROW) Throw("cannot read the settings");
    StoredSettings found;
    if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.stmt, 0)))
        found.record.emplace(text, static_cast<size_t>(sqlite3_column_bytes(s.stmt, 0)));
    found.any = sqlite3_column_int(s.stmt, 1) != 0;
    return found;
}

}  // namespace gamesapi
