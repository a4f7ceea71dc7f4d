/*
 * Runs the program once with --quit-after-first-frame and checks from outside that it stopped
 * there. The evidence is the first-frame time it prints, its trace and its log, the last two
 * written to a temporary folder made for the test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

using namespace dropfort::test;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(StartupHook, QuitsAfterTheHomeScreensFirstFrameAndTellsWhen) {
    const TempDir folder("startup");
    const std::filesystem::path& dir = folder.path();
    const std::string trace = (dir / "trace.jsonl").string();

    // Read on both sides of the run. The monotonic clock is shared by the processes of a machine,
    // so the printed time has to lie between the two readings.
    const long long before = MonotonicNs();
    const auto r = RunProgram(DropfortBinary(), {"--headless", "--quit-after-first-frame", "--seed", "1",
                                                 "--data-dir", dir.string(), "--trace", trace});
    const long long after = MonotonicNs();
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The time is the monotonic clock's, taken inside the run.
    const long long firstFrame = FirstFrameNs(r.out);
    ASSERT_GE(firstFrame, 0) << r.out;
    EXPECT_GT(firstFrame, before);
    EXPECT_LT(firstFrame, after);

    // The home screen was set up in that frame, and no later frame ran.
    std::ifstream lines(trace);
    bool home = false;
    uint64_t lastFrame = 0;
    // A line that is not valid JSON throws and fails the test. A missing trace gives no lines, so
    // home stays false and fails below.
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        lastFrame = std::max(lastFrame, event.at("frame").get<uint64_t>());
        if (event.at("event") == "state" && event.value("state", "") == "Home") home = true;
    }
    EXPECT_TRUE(home);
    EXPECT_LE(lastFrame, 2u);

    // The log tells where the time went.
    const std::string log = ReadAll(dir / "dropfort.log");
    EXPECT_NE(log.find("start-up (ms since main):"), std::string::npos);
    EXPECT_NE(log.find("first scene frame"), std::string::npos);
}
