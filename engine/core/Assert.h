#pragma once
// Programmer errors: a precondition the caller promised and broke (an index out of range, a class
// the engine's rules exclude). Data from files and players is never checked with it.
//
//   DF_ASSERT(index < count, "contact index out of range", return NONE);
//
// In a debug build a false condition prints the message, the condition, file and line, and
// aborts. In a release build (NDEBUG) it logs the message as an error once per call site and
// runs the fallback, a statement given at the call site (`return {}`, `continue`, ...) that must
// leave things safe. The condition is evaluated once in both forms: keep it cheap.
// DF_ASSERT_ABORTS (0 or 1), when defined, chooses the form instead of the build type.
#include <atomic>
#include <string_view>

#ifndef DF_ASSERT_ABORTS
#ifdef NDEBUG
#define DF_ASSERT_ABORTS 0
#else
#define DF_ASSERT_ABORTS 1
#endif
#endif

namespace engine::detail {

[[noreturn]] void AssertAbort(std::string_view condition, std::string_view message, const char* file,
                              int line);
// Logs the failure unless `reported` was already set (then it is left set).
void AssertReport(std::atomic_flag& reported, std::string_view condition, std::string_view message,
                  const char* file, int line);

}  // namespace engine::detail

// An if/else rather than do/while, so that a `continue` or `break` fallback acts on the caller's
// loop.
#if DF_ASSERT_ABORTS
// The fallback is compiled in this form too, so that it cannot break in the other one.
#define DF_ASSERT(condition, message, ...)                                        \
    if (condition) {                                                              \
    } else {                                                                      \
        ::engine::detail::AssertAbort(#condition, (message), __FILE__, __LINE__); \
        __VA_ARGS__;                                                              \
    }
#else
#define DF_ASSERT(condition, message, ...)                                                           \
    if (condition) {                                                                                 \
    } else {                                                                                         \
        static std::atomic_flag dfAssertReported;                                                    \
        ::engine::detail::AssertReport(dfAssertReported, #condition, (message), __FILE__, __LINE__); \
        __VA_ARGS__;                                                                                 \
    }
#endif
