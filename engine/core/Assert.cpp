/*
 * Handles failed assertions in two ways, printing and aborting or logging once per flag, with the
 * same text for both, such as "bad index (i < n) at a.cpp:12".
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine::detail {

namespace {

std::string Describe(std::string_view condition, std::string_view message, const char* file, int line) {
    std::string text(message);
    text += " (";
    text += condition;
    text += ") at ";
    text += file;
    text += ':';
    text += std::to_string(line);
    return text;
}

}  // namespace

void AssertAbort(std::string_view condition, std::string_view message, const char* file, int line) {
    // Straight to stderr: the log may be what is broken.
    std::fprintf(stderr, "assertion failed: %s\n", Describe(condition, message, file, line).c_str());
    std::fflush(stderr);
    std::abort();
}

void AssertReport(std::atomic_flag& reported, std::string_view condition, std::string_view message,
                  const char* file, int line) {
    // Testing and setting is one atomic step, so only one of several threads failing together
    // logs. Relaxed order is enough because the flag guards no other data.
    if (reported.test_and_set(std::memory_order_relaxed)) return;
    Log::Error("assertion failed: " + Describe(condition, message, file, line));
}

}  // namespace engine::detail
