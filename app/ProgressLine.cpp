/*
 * Draws a single status line on a terminal and rewrites it in place, together with the log entries
 * captured meanwhile. Update and Clear both flush the log first through WriteLog, and _shown
 * records whether a line is on screen to be erased. When disabled, the object leaves the console
 * setting alone and captures nothing.
 */
#include "app/ProgressLine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace dropfort {

ProgressLine::ProgressLine(int totalLevels, int fd, bool wanted)
    : _total(std::max(0, totalLevels)),
      _fd(fd),
      _enabled(wanted && isatty(fd) == 1),
      _start(std::chrono::steady_clock::now()) {
    if (!_enabled) return;
    _log.emplace();
    engine::Log::SetConsoleEnabled(false);
}

ProgressLine::~ProgressLine() {
    if (!_enabled) return;
    // Clear needs the capture to write out the last entries, so it comes before the reset; the
    // console is turned on again last.
    Clear();
    _log.reset();
    engine::Log::SetConsoleEnabled(true);
}

void ProgressLine::WriteLog() {
    if (!_log || _log->entries().empty()) return;
    std::string text;
    for (const engine::LogEntry& e : _log->entries()) {
        if (!engine::Log::ForConsole(e)) continue;
        text += e.level == engine::LogLevel::Error     ? "[error] "
                : e.level == engine::LogLevel::Warning ? "[warning] "
                                                       : "[info] ";
        text += e.message;
        if (!e.context.empty()) text += " (on " + e.context + ")";
        text += "\n";
    }
    // Cleared even if no entry was meant for the console, so that skipped ones do not pile up.
    _log->Clear();
    if (text.empty()) return;
    // The text ends in a newline, which leaves the cursor on an empty line. Resetting _shown makes
    // Update redraw there without waiting for its one-second limit.
    Write((_shown ? "\r\033[K" : "") + text);
    _shown = false;
}

std::string ProgressLine::Format(int level, int totalLevels, int wins, double seconds) {
    // Fractions are cut and negative times become 0: 75.9 gives "01:15", and 3725 gives "1:02:05".
    const long total = std::max(0L, static_cast<long>(seconds));
    char clock[32];
    if (total >= 3600)
        std::snprintf(clock, sizeof clock, "%ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(clock, sizeof clock, "%02ld:%02ld", total / 60, total % 60);
    std::string line = "level " + std::to_string(level);
    if (totalLevels > 0) line += "/" + std::to_string(totalLevels);
    return line + " · wins " + std::to_string(wins) + " · " + clock;
}

void ProgressLine::Update(int finished, int wins) {
    if (!_enabled) return;
    WriteLog();
    const auto now = std::chrono::steady_clock::now();
    if (_shown && finished == _finished && wins == _wins && now - _drawnAt < std::chrono::seconds(1)) return;
    _finished = finished;
    _wins = wins;
    _drawnAt = now;
    // With a total of 50, 6 finished levels show level 7, and 50 finished show 50 rather than 51.
    _shown = true;
    // The level under way; after the last one, the last one.
    const int level = _total > 0 ? std::min(finished + 1, _total) : finished + 1;
    Write("\r\033[K" + Format(level, _total, wins, std::chrono::duration<double>(now - _start).count()));
}

void ProgressLine::Clear() {
    if (!_enabled) return;
    WriteLog();
    if (!_shown) return;
    Write("\r\033[K");
    _shown = false;
}

void ProgressLine::Write(const std::string& text) const {
    // A terminal that goes away mid-run loses its progress line, nothing else.
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        // write may take only part of the text, so the loop goes on from the first byte not yet
        // written.
        const ssize_t n = write(_fd, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

}  // namespace dropfort
