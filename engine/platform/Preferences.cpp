/*
 * Keeps typed entries in a map and mirrors each change to an SQLite table. Opening follows a fixed
 * order: create the file, refuse anything but a regular one, connect, check and if needed rebuild,
 * load, then prepare the write statements. Getters read the map alone; setters and deletes change
 * the map first and the file second. _db tells the two modes apart: after a storage failure it is
 * null, the writers skip SQLite and the map carries on.
 */
#include "engine/platform/Preferences.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PersistentFiles.h"

namespace engine {

namespace {

// Stored in the type column and compared again in Load, so changing one of these words makes
// existing entries of that type unreadable.
constexpr const char* TYPE_INT = "int";
constexpr const char* TYPE_FLOAT = "float";
constexpr const char* TYPE_STRING = "string";

// SQLite stores a NaN bound as a double as NULL, which the table refuses; it goes in as text.
constexpr const char* NAN_TEXT = "NaN";

// Binds ?1 key, ?2 type, ?3 value.
void BindEntry(sqlite3_stmt* stmt, std::string_view key,
               const std::variant<int32_t, float, std::string>& value) {
    // The length is passed because a string_view need not end in a null byte. SQLITE_TRANSIENT
    // makes SQLite copy the bytes; the constant type names need no copy.
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<int32_t>(&value)) {
        sqlite3_bind_text(stmt, 2, TYPE_INT, -1, SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 3, *i);
    } else if (const auto* f = std::get_if<float>(&value)) {
        sqlite3_bind_text(stmt, 2, TYPE_FLOAT, -1, SQLITE_STATIC);
        if (std::isnan(*f))
            sqlite3_bind_text(stmt, 3, NAN_TEXT, -1, SQLITE_STATIC);
        else
            sqlite3_bind_double(stmt, 3, *f);
    } else {
        const auto& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 2, TYPE_STRING, -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, or 3 * 256
// + 11, and masking leaves 11, SQLITE_CORRUPT.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The text is fetched before its byte count, so the count is that of the text form. SQL NULL
// becomes an empty string.
std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

}  // namespace

Preferences::Preferences() = default;

Preferences::Preferences(std::filesystem::path file, PreferencesOptions options) : _file(std::move(file)) {
    OpenFile(options);
}

Preferences::~Preferences() { Close(); }

void Preferences::OpenFile(const PreferencesOptions& options) {
    // Made here rather than by SQLite so that the mode is the owner's only from the start.
    const int fd = ::open(_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // An empty file is enough, as SQLite takes it for a new database. EEXIST is the normal case of
    // a file already there.
    if (fd >= 0) {
        ::close(fd);
    } else if (errno != EEXIST) {
        Log::Error("preferences " + _file.string() + ": cannot create the file (" + std::strerror(errno) +
                   "); keeping preferences in memory");
        return;
    }

    // A link is not followed, a FIFO or a folder not opened.
    struct stat st {};
    if (::lstat(_file.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        Log::Error("preferences " + _file.string() + ": " +
                   (S_ISLNK(st.st_mode) ? "a symbolic link" : "not a regular file") +
                   "; refused, keeping preferences in memory");
        return;
    }

    // Each step logs its own failure and leaves _db null, so returning here leaves a working store
    // in memory.
    if (!Connect(options) || !CheckAndRebuild(options) || !Load()) return;

    const auto prepare = [this](const char* sql, sqlite3_stmt** stmt) {
        const int rc = sqlite3_prepare_v3(_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
        if (rc != SQLITE_OK) Fail("cannot prepare the file", rc);
        return rc == SQLITE_OK;
    };
    if (!prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                 &_upsert))
        return;
    if (!prepare("DELETE FROM prefs WHERE key = ?1", &_delete)) return;
    prepare("DELETE FROM prefs", &_deleteAll);
}

bool Preferences::Connect(const PreferencesOptions& options) {
    // There is no SQLITE_OPEN_CREATE because the callers have already made the file with its mode.
    // SQLITE_OPEN_NOMUTEX relies on the store being used from one thread at a time.
    const int opened = sqlite3_open_v2(_file.c_str(), &_db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW,
                                       options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (opened != SQLITE_OK) {
        Fail("cannot open the file", opened);
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another program (the sqlite3 shell, a test) may hold the file for a moment.
    sqlite3_busy_timeout(_db, 250);

    const char* setup =
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);";
    if (const int rc = sqlite3_exec(_db, setup, nullptr, nullptr, nullptr); rc != SQLITE_OK) {
        Fail(IsDamage(rc) ? "the file is damaged" : "cannot prepare the file", rc);
        return false;
    }
    return true;
}

// A rebuild salvages rows into memory, moves the file aside and inserts the rows into a new one.
// On success _entries is left empty for OpenFile's Load to fill; once rows are salvaged, each
// failure puts them back so the store goes on with them in memory.
bool Preferences::CheckAndRebuild(const PreferencesOptions& options) {
    // A damaged index is read past without a word, and upserts then add second rows.
    std::string verdict;
    sqlite3_stmt* check = nullptr;
    // The argument 1 stops the check at the first problem; a sound file gives the single row "ok".
    int rc = sqlite3_prepare_v2(_db, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(check)) == SQLITE_ROW) verdict = ColumnText(check, 0);
    sqlite3_finalize(check);
    if (verdict == "ok") return true;
    // A check that could not run, for instance because another program holds the file, proves no
    // damage, so the file stays where it is.
    if (rc != SQLITE_ROW && !IsDamage(rc)) {
        Fail("cannot check the file", rc);
        return false;
    }
    if (verdict.empty()) verdict = sqlite3_errmsg(_db);

    Load(true);
    const std::map<std::string, Value, std::less<>> kept = std::move(_entries);
    _entries.clear();
    // Closed before the rename, or the connection would go on using the moved file.
    Close();
    // Gives prefs.sqlite3.damaged for the usual name. The rename replaces a file already there.
    std::filesystem::path damaged = _file;
    damaged += DAMAGED_SUFFIX;
    std::error_code ec;
    std::filesystem::rename(_file, damaged, ec);
    const int fd = ec ? -1 : ::open(_file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        _entries = kept;
        Log::Error("preferences " + _file.string() + ": the file failed its check (" + verdict +
                   ") and cannot be rebuilt (" + (ec ? ec.message() : std::strerror(errno)) +
                   "); keeping preferences in memory");
        return false;
    }
    ::close(fd);
    if (!Connect(options)) {
        _entries = kept;
        return false;
    }
    sqlite3_stmt* insert = nullptr;
    // One transaction, so a failure partway commits none of the rows and the disk is not synced
    // for each one.
    sqlite3_exec(_db, "BEGIN", nullptr, nullptr, nullptr);
    rc = sqlite3_prepare_v2(_db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            &insert, nullptr);
    for (auto it = kept.begin(); rc == SQLITE_OK && it != kept.end(); ++it) {
        BindEntry(insert, it->first, it->second);
        rc = sqlite3_step(insert) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(_db);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    // Fail closes the connection, which rolls back the unfinished transaction; the entries are
    // already back in memory by then.
    if (rc != SQLITE_OK || sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        _entries = kept;
        Fail("cannot rebuild the file", rc);
        return false;
    }
    Log::Error("preferences " + _file.string() + ": the file failed its check (" + verdict + "); " +
               std::to_string(kept.size()) + " entries kept in a new file, the damaged one is kept as " +
               damaged.filename().string());
    return true;
}

// A row that matches no branch below, or whose int is out of range, is counted as ignored and
// stays in the file.
bool Preferences::Load(bool salvage) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(_db, "SELECT key, type, value FROM prefs", -1, &select, nullptr);
    size_t ignored = 0;
    std::string tooLong;
    while (rc == SQLITE_OK || rc == SQLITE_ROW) {
        rc = sqlite3_step(select);
        if (rc != SQLITE_ROW) break;
        const std::string key = ColumnText(select, 0);
        const std::string type = ColumnText(select, 1);
        const int storage = sqlite3_column_type(select, 2);
        if (type == TYPE_INT && storage == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(select, 2);
            // An int row holding 3000000000 is above the limit of 2147483647 and is skipped, not
            // cut to fit.
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
                _entries[key] = static_cast<int32_t>(v);
                continue;
            }
        } else if (type == TYPE_FLOAT && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // Integer storage is accepted too: a row of type float holding the integer 3 reads as
            // 3.0.
            _entries[key] = static_cast<float>(sqlite3_column_double(select, 2));
            continue;
        } else if (type == TYPE_FLOAT && storage == SQLITE_TEXT && ColumnText(select, 2) == NAN_TEXT) {
            _entries[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (type == TYPE_STRING && storage == SQLITE_TEXT) {
            // Exactly 65536 bytes still pass.
            if (static_cast<size_t>(sqlite3_column_bytes(select, 2)) > MAX_TEXT_BYTES) {
                tooLong += (tooLong.empty() ? "" : ", ") + key;
                continue;
            }
            _entries[key] = ColumnText(select, 2);
            continue;
        }
        ++ignored;
    }
    sqlite3_finalize(select);
    // Returns ahead of the clear below, so rows read before a failure stay in _entries.
    if (salvage) return rc == SQLITE_DONE;
    if (!tooLong.empty())
        Log::Warning("preferences " + _file.string() + ": " + tooLong + ": text over " +
                     std::to_string(MAX_TEXT_BYTES) + " bytes, read as absent");
    // Only SQLITE_DONE means the last row was reached; otherwise the partial set is dropped so
    // that it cannot pass for the whole.
    if (rc != SQLITE_DONE) {
        _entries.clear();
        Fail(IsDamage(rc) ? "the file is damaged" : "cannot read the file", rc);
        return false;
    }
    if (ignored > 0)
        Log::Warning("preferences " + _file.string() + ": " + std::to_string(ignored) +
                     " entries of an unknown type or value were ignored");
    return true;
}

void Preferences::Fail(const std::string& what, int code) {
    // Read before Close, since the message belongs to the open connection; without one, the
    // general text for the code serves.
    const std::string reason = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
    Log::Error("preferences " + _file.string() + ": " + what + " (" + reason +
               "); keeping preferences in memory");
    Close();
}

// Finalizing a null statement does nothing, so this works at any stage of opening and again in the
// destructor after a failure.
void Preferences::Close() {
    sqlite3_finalize(_upsert);
    sqlite3_finalize(_delete);
    sqlite3_finalize(_deleteAll);
    _upsert = _delete = _deleteAll = nullptr;
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Outside a transaction each statement commits by itself. Resetting makes it ready for the next
// call, but a failure finalizes it through Fail, so callers must not touch stmt afterwards.
void Preferences::Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc != SQLITE_DONE) return Fail(IsDamage(rc) ? "the file is damaged" : "cannot write the file", rc);
    PersistentFiles::Flush();
}

void Preferences::Write(std::string_view key, const Value& value) {
    if (!_db) return;
    BindEntry(_upsert, key, value);
    Run(_upsert);
}

const Preferences::Value* Preferences::Find(std::string_view key) const {
    // The map's std::less<> comparator lets a string_view be looked up without building a string.
    auto it = _entries.find(key);
    return it == _entries.end() ? nullptr : &it->second;
}

int Preferences::GetInt(std::string_view key, int defaultValue) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    // Entries are not converted: an int 3 read through GetFloat gives the default.
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string defaultValue) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : defaultValue;
}

void Preferences::SetInt(std::string_view key, int value) {
    // Replaces the type along with the value. The map changes before the file, so the new value
    // stays readable even if the write fails.
    auto [it, added] = _entries.insert_or_assign(std::string(key), static_cast<int32_t>(value));
    Write(key, it->second);
}

void Preferences::SetFloat(std::string_view key, float value) {
    auto [it, added] = _entries.insert_or_assign(std::string(key), value);
    Write(key, it->second);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    auto [it, added] = _entries.insert_or_assign(std::string(key), std::string(value));
    Write(key, it->second);
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it != _entries.end()) _entries.erase(it);
    // The delete runs even when the map lacks the key, since the file may hold a row that Load
    // skipped.
    if (!_db) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    Run(_delete);
}

void Preferences::DeleteAll() {
    _entries.clear();
    if (_db) Run(_deleteAll);
}

bool Preferences::Save() { return persistent(); }

}  // namespace engine
