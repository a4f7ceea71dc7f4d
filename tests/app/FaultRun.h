#pragma once
// One run of the real program for a fault test: headless, the built-in player, a data folder of
// its own and a trace, with what it printed, logged and traced kept for the checks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace dropfort::test {

struct FaultRun {
    ProgramResult result;
    std::string log;  // dropfort.log of the data folder ("" when there is none)
    std::vector<nlohmann::json> trace;

    // The line of stderr or of the log file that holds every one of `parts`; "" when none does.
    std::string LineWith(const std::vector<std::string>& parts) const {
        for (const std::string* text : {&result.err, &log}) {
            std::istringstream in(*text);
            for (std::string line; std::getline(in, line);) {
                bool all = true;
                for (const std::string& p : parts) all = all && line.find(p) != std::string::npos;
                if (all) return line;
            }
        }
        return {};
    }
    // The game was played: a level ended (the built-in player may leave a fight that stands
    // still, so not every level need end within the run).
    ::testing::AssertionResult Played() const {
        if (Count("level_end") > 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no level ended; " << Count("drop") << " drops\n"
                                             << result.out;
    }
    size_t Count(const std::string& event) const {
        size_t n = 0;
        for (const nlohmann::json& j : trace) n += j.is_object() && j.value("event", "") == event;
        return n;
    }
    // Exit status `status` and nothing a sanitizer, an assert or the C++ runtime prints on the way
    // down.
    ::testing::AssertionResult Clean(int status = 0) const {
        if (result.exitCode != status)
            return ::testing::AssertionFailure() << "exit status " << result.exitCode << "\n" << result.err;
        for (const char* crash :
             {"AddressSanitizer", "runtime error:", "Assertion", "terminate called", "Aborted"})
            if (result.err.find(crash) != std::string::npos)
                return ::testing::AssertionFailure() << "\"" << crash << "\" on stderr:\n" << result.err;
        return ::testing::AssertionSuccess();
    }
};

// How often `part` stands in `text`.
inline size_t Occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A copy of the shipped resources in `folder`, for a test to damage.
inline std::filesystem::path CopyShippedResources(const std::filesystem::path& folder) {
    const std::filesystem::path copy = folder / "resources";
    std::filesystem::copy(DROPFORT_RESOURCES_DIR, copy, std::filesystem::copy_options::recursive);
    return copy;
}

inline std::string ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// `program` (the dropfort binary unless given) with `args`, then "--trace TRACE" and
// "--data-dir DATA" appended when given; reads back the log of `logDir` (DATA by default).
inline FaultRun RunForFault(std::vector<std::string> args, const std::filesystem::path& trace,
                            const std::filesystem::path& data, double timeoutSeconds = 120,
                            const std::string& program = DropfortBinary(),
                            std::filesystem::path logDir = {}) {
    if (!trace.empty()) args.insert(args.end(), {"--trace", trace.string()});
    if (!data.empty()) args.insert(args.end(), {"--data-dir", data.string()});
    FaultRun run;
    run.result = RunProgram(program, args, timeoutSeconds);
    if (logDir.empty()) logDir = data;
    if (!logDir.empty()) run.log = ReadWholeFile(logDir / "dropfort.log");
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line, nullptr, false));
    return run;
}

// The usual arguments of a fault run: two headless autoplay levels with a fixed seed, bounded in
// game time (a first level takes about 100 s) so that a game the fault stops still ends.
inline std::vector<std::string> AutoplayLevels() {
    return {"--headless", "--autoplay", "--levels", "2", "--max-seconds", "400", "--seed", "1"};
}

}  // namespace dropfort::test
