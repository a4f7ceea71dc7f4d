// Two headless runs of twelve levels played by the built-in player with one seed write the same
// trace, byte for byte: the manual clock makes even the real-time field repeat, so a wall-clock
// read, a time-seeded random or an unordered walk shows up here. A piped run prints only its
// own lines.
#include <gtest/gtest.h>

#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "tests/support/AppLaunch.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"

using namespace dropfort::test;

namespace {

constexpr int LEVELS = 12;

struct PlayedRun {
    ProgramResult result;
    std::vector<std::string> trace;
};

PlayedRun PlayTwelve(const TempDir& data) {
    const std::string trace = data.File("trace.jsonl").string();
    PlayedRun run;
    std::vector<std::string> args = {
        "--headless",    "--autoplay", "--levels",   std::to_string(LEVELS), "--seed",  "11",
        "--max-seconds", "20000",      "--data-dir", data.path().string(),   "--trace", trace};
    for (const std::string& a : ServiceSets("http://127.0.0.1:9/v")) args.push_back(a);
    run.result = RunProgram(DropfortBinary(), args, 300);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(line);
    return run;
}

}  // namespace

TEST(RepeatableRun, TwoRunsOfTwelveLevelsWithOneSeedWriteTheSameTrace) {
    TempDir firstData("same-seed-a"), secondData("same-seed-b");
    auto second = std::async(std::launch::async, [&] { return PlayTwelve(secondData); });
    const PlayedRun a = PlayTwelve(firstData);
    const PlayedRun b = second.get();
    ASSERT_EQ(a.result.exitCode, 0) << a.result.err;
    ASSERT_EQ(b.result.exitCode, 0) << b.result.err;

    int ends = 0;
    for (const std::string& line : a.trace) ends += line.find("\"event\":\"level_end\"") != std::string::npos;
    EXPECT_EQ(ends, LEVELS);
    EXPECT_EQ(a.result.out, b.result.out);
    const size_t n = std::min(a.trace.size(), b.trace.size());
    for (size_t i = 0; i < n; ++i) ASSERT_EQ(a.trace[i], b.trace[i]) << "the traces part at line " << i + 1;
    EXPECT_EQ(a.trace.size(), b.trace.size());

    // Piped, the run prints its level lines and summary only: no progress line.
    EXPECT_EQ(a.result.err.find('\r'), std::string::npos) << a.result.err;
    EXPECT_EQ(a.result.out.find('\r'), std::string::npos);
}
