#pragma once
// A typed key-value store of int, float and string entries, kept in an SQLite file:
//   prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL), type one of int, float, string.
// Every Set and Delete is written through at once in its own transaction (synchronous=FULL),
// so a value that was set survives a crash of the process right after the call.
//
// Storage failures never reach the caller: a damaged file, a file that cannot be written or a
// failing write (disk full) is logged once, with the path and SQLite's message, and from then on
// the store keeps every entry in memory only. Reads are served from memory in every case.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

struct PreferencesOptions {
    // A registered SQLite VFS to open the file through; empty for the default one. Lets tests put
    // the store on storage that fails.
    std::string vfs;
};

class Preferences {
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite3";
    // A file that fails SQLite's quick check is moved here (beside it) and rebuilt from what reads.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";
    // Stored text longer than this is read as absent (a 10 MB language name would be copied at
    // every look-up).
    static constexpr size_t MAX_TEXT_BYTES = 64 * 1024;

    // A store in memory only.
    Preferences();
    // The store in `file`, created (mode 0600) when missing; its entries are loaded at once.
    explicit Preferences(std::filesystem::path file, PreferencesOptions options = {});
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    // Reading an entry written with another type gives `defaultValue`, as does a missing one.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // Removes every entry, also those that other code wrote into the file.
    void DeleteAll();
    // Entries are durable when Set returns, so there is nothing left to write; returns whether the
    // entries are on disk (false for a store in memory or after a storage failure).
    bool Save();

    // Whether changes still reach the file.
    bool persistent() const { return _db != nullptr; }
    // The file; empty for a store in memory only.
    const std::filesystem::path& file() const { return _file; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    void OpenFile(const PreferencesOptions& options);
    // Opens and prepares the file's table; false (logged) when it cannot.
    bool Connect(const PreferencesOptions& options);
    // Reads every entry into memory. `salvage`: keeps what reads before a failure, silently.
    bool Load(bool salvage = false);
    // Runs the quick check; on a failure rebuilds the file from the readable entries. False when
    // the store is left in memory.
    bool CheckAndRebuild(const PreferencesOptions& options);
    void Write(std::string_view key, const Value& value);
    void Run(sqlite3_stmt* stmt);
    // Logs the failure once and goes on in memory.
    void Fail(const std::string& what, int code);
    void Close();
    const Value* Find(std::string_view key) const;

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _entries;
    sqlite3* _db = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
};

}  // namespace engine
