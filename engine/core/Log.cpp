/*
 * Hands each entry to the live captures, then the console, then the log file. One process-wide
 * state, built on first use, holds the loggers, the filter and the list of captures. Its loggers
 * are spdlog's single-threaded kind, so threads must not log at the same time. OpenFile attaches
 * the file, and Write detaches it after a failed write, leaving the console and captures working.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/platform/DataFile.h"

namespace engine {

namespace {

struct LogState {
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    std::vector<LogCapture*> captures;
    bool consoleEnabled = true;
    std::function<bool(const LogEntry&)> consoleFilter;
    std::string filePath;
    std::string fileError;  // set by the file logger's error handler; the file is then dropped

    LogState() {
        console = spdlog::stderr_color_st("dropfort");
        console->set_pattern("%^[%l]%$ %v");
        console->set_level(spdlog::level::info);
    }
};

LogState& State() {
    // Built at the first call, so code that logs during static initialisation finds it ready.
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel l) {
    switch (l) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

// Gives empty text for a null or dead context, and for one that is neither a GameObject nor a
// Component; Write then leaves out the "(on ...)" part.
std::string ContextName(const Object* context) {
    if (!context || !context->IsAlive()) return {};
    if (auto* go = dynamic_cast<const GameObject*>(context)) return go->name;
    if (auto* c = dynamic_cast<const Component*>(context)) return c->name();
    return {};
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message, const Object* context) {
    LogState& s = State();
    const std::string ctx = ContextName(context);
    for (LogCapture* c : s.captures) c->_entries.push_back({level, std::string(message), ctx});
    const auto lvl = ToSpd(level);
    // Without a filter no LogEntry is built here, as the console logger applies its own level.
    // With one, ForConsole checks both level and filter.
    const bool console =
        s.consoleEnabled && (!s.consoleFilter || ForConsole({level, std::string(message), ctx}));
    if (ctx.empty()) {
        if (console) s.console->log(lvl, "{}", message);
        if (s.file) s.file->log(lvl, "{}", message);
    } else {
        if (console) s.console->log(lvl, "{} (on {})", message, ctx);
        if (s.file) s.file->log(lvl, "{} (on {})", message, ctx);
    }
    if (s.file && !s.fileError.empty()) {
        // A file that cannot be written (a full disk) is given up once, with one line, instead
        // of a complaint at every entry.
        s.file.reset();
        // The file is already reset, so this nested call cannot reach this branch and the
        // recursion ends one level down.
        Write(LogLevel::Warning,
              "log file " + s.filePath + ": " + s.fileError + "; logging to the console only");
    }
}

void Log::Info(std::string_view m, const Object* c) { Write(LogLevel::Info, m, c); }
void Log::Warning(std::string_view m, const Object* c) { Write(LogLevel::Warning, m, c); }
void Log::Error(std::string_view m, const Object* c) { Write(LogLevel::Error, m, c); }

void Log::OpenFile(const std::string& path) {
    LogState& s = State();
    // Create it owner-only before spdlog opens it for appending; a link or a FIFO in its place
    // is refused (spdlog would follow the one and block on the other).
    std::string error;
    const int fd = DataFile::Open(path, O_WRONLY | O_CREAT | O_APPEND, 0600, error);
    // Other failures go on to spdlog, whose exception below supplies the reason.
    if (fd < 0 && DataFile::Refused(error)) {
        s.file.reset();
        Write(LogLevel::Warning,
              "log file " + path + " cannot be opened (" + error + "); logging to the console only");
        return;
    }
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    try {
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
        // Made directly, not through spdlog's registry, which rejects a name used twice, so
        // OpenFile can be called again.
        s.file = std::make_shared<spdlog::logger>("dropfort_file", sink);
        s.file->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
        s.file->set_level(spdlog::level::info);
        s.file->flush_on(spdlog::level::info);
        s.filePath = path;
        // An error left over from an earlier file would make the next Write drop this one.
        s.fileError.clear();
        // Runs inside the logger's own log call, so it just notes the first error; Write drops the
        // logger once that call has returned.
        s.file->set_error_handler([](const std::string& error) {
            if (State().fileError.empty()) State().fileError = error.empty() ? "write failed" : error;
        });
    } catch (const spdlog::spdlog_ex& e) {
        s.file.reset();
        Write(LogLevel::Warning, std::string("log file ") + path + " cannot be opened: " + e.what());
    }
}

void Log::SetConsoleLevel(LogLevel level) { State().console->set_level(ToSpd(level)); }
void Log::SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
void Log::SetConsoleFilter(std::function<bool(const LogEntry&)> keepOff) {
    State().consoleFilter = std::move(keepOff);
}

bool Log::ForConsole(const LogEntry& entry) {
    const LogState& s = State();
    // With the level at Warning, an Info entry ends here and the filter is not asked.
    if (!s.console->should_log(ToSpd(entry.level))) return false;
    return !s.consoleFilter || !s.consoleFilter(entry);
}

// Write reaches the capture through this stored address, which the destructor must take out again.
LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() {
    auto& v = State().captures;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    // Counts entries, not occurrences: the message "aa" adds one for the text "a". An empty text
    // matches each entry.
    for (const auto& e : _entries)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}

size_t LogCapture::Count(LogLevel level) const {
    size_t n = 0;
    for (const auto& e : _entries)
        if (e.level == level) ++n;
    return n;
}

}  // namespace engine
