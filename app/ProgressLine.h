#pragma once
// The progress of a long run of levels on a terminal: one line on standard error, rewritten in
// place ("\rlevel 7/50 · wins 6 · 00:12"), so that the per-level lines on standard output stay
// whole. It writes nothing at all unless its descriptor is a terminal, so pipes, files and
// tests see only the program's own lines.
//
// While it shows, it owns the terminal: the log's console output is turned off and the
// entries are written by Update and Clear on lines of their own above the progress line (the
// log file still gets them as always); the destructor gives the console back.
#include <chrono>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace dropfort {

class ProgressLine {
public:
    // `totalLevels` 0: no limit is shown. Shows only when `wanted` and `fd` is a terminal.
    ProgressLine(int totalLevels, int fd, bool wanted);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool enabled() const { return _enabled; }

    // "level 7/50 · wins 6 · 00:12": `level` is the one being played (1 for the first);
    // `seconds` of real time since the run began, as mm:ss (h:mm:ss from an hour on).
    static std::string Format(int level, int totalLevels, int wins, double seconds);

    // Shows the state after `finished` levels of which `wins` were won; redrawn when the
    // figures change and at most once a second otherwise.
    void Update(int finished, int wins);
    // Erases the line, so that other output starts on a clean one; the next Update redraws it.
    void Clear();

private:
    void Write(const std::string& text) const;
    // Writes the log entries made since the last call, each on a line of its own.
    void WriteLog();

    int _total;
    int _fd;
    bool _enabled;
    bool _shown = false;
    int _finished = -1, _wins = -1;
    std::chrono::steady_clock::time_point _start, _drawnAt;
    std::optional<engine::LogCapture> _log;
};

}  // namespace dropfort
