#include <gtest/gtest.h>

#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/RunProgram.h"

using dropfort::test::DropfortBinary;
using dropfort::test::RunProgram;

namespace {

long long MonotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace

TEST(StartupHook, QuitsAfterTheHomeScreensFirstFrameAndTellsWhen) {
    const auto dir =
        std::filesystem::path(::testing::TempDir()) / ("dropfort_startup_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();

    const long long before = MonotonicNs();
    const auto r = RunProgram(DropfortBinary(), {"--headless", "--quit-after-first-frame", "--seed", "1",
                                                 "--data-dir", dir.string(), "--trace", trace});
    const long long after = MonotonicNs();
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The time is the monotonic clock's, taken inside the run.
    const size_t at = r.out.find("first_frame_ns ");
    ASSERT_NE(at, std::string::npos) << r.out;
    const long long firstFrame = std::stoll(r.out.substr(at + 15));
    EXPECT_GT(firstFrame, before);
    EXPECT_LT(firstFrame, after);

    // The home screen was set up in that frame, and no later frame ran.
    std::ifstream lines(trace);
    bool home = false;
    uint64_t lastFrame = 0;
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
    std::filesystem::remove_all(dir);
}
