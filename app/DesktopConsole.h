#pragma once
// What a run of the desktop program shows on the terminal: warnings and errors, less those that
// are the expected state of the desktop build (the shipped configuration has no first
// attribution service's token and no social SDK id; the house-ads SDK misses fills and
// displays at its configured rates). The log file keeps every entry.
#include "engine/core/Log.h"

namespace dropfort {

class DesktopConsole {
public:
    // Sets the console's level and filter; only once a log file takes every entry.
    static void Use();
    // The entry says what the desktop build is expected to be.
    static bool Expected(const engine::LogEntry& entry);
};

}  // namespace dropfort
