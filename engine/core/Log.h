#pragma once
// The engine's log: console and, once a data folder is known, a log file in it. Entries may
// name a context object. Tests capture entries with LogCapture.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
    std::string context;  // name of the context object, if any
};

struct Log {
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Write(LogLevel level, std::string_view message, const Object* context = nullptr);

    // Adds the log file `path` (created readable by its owner only).
    static void OpenFile(const std::string& path);
    // Least level written to the console (the file and captures get everything).
    static void SetConsoleLevel(LogLevel level);
    static void SetConsoleEnabled(bool enabled);
    // Entries at or above the console level that `keepOff` picks stay off the console all the
    // same (the file and captures still get them): what a build expects to be so, which is no
    // news for whoever reads the terminal. Empty: none.
    static void SetConsoleFilter(std::function<bool(const LogEntry&)> keepOff);
    // Whether `entry` is one for the console: at or above its level and not kept off by the
    // filter.
    static bool ForConsole(const LogEntry& entry);
};

// Records every entry written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return _entries; }
    // Entries whose message contains `text`.
    size_t Count(std::string_view text) const;
    size_t Count(LogLevel level) const;
    bool Contains(std::string_view text) const { return Count(text) > 0; }
    void Clear() { _entries.clear(); }

private:
    friend struct Log;
    std::vector<LogEntry> _entries;
};

}  // namespace engine
