/*
 * Runs the built program as a child process with different command lines and judges it only by its
 * exit code and what it prints. Three exit codes are told apart: 0 for a normal end, 2 for
 * arguments that are refused, 3 for resources that were checked and found bad. Each run stands
 * alone, so the tests can go in any order.
 */
#include <gtest/gtest.h>

#include "tests/support/RunProgram.h"

using dropfort::test::DropfortBinary;
using dropfort::test::RunProgram;

TEST(CommandLine, BadArgumentsPrintTheUsageAndExitWithTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--no-such-option"},
        {"--levels", "many"},
        {"--set", "NoSuchSetting=1"},
        {"--set", "missing-equals"},
        {"--at", "3"},  // --at needs --screenshot
        {"--resources", "/no/such/folder"},
    };
    for (const auto& args : bad) {
        const auto r = RunProgram(DropfortBinary(), args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.err.find("Usage"), std::string::npos) << args[0];
    }
}

TEST(CommandLine, ValuesThatCannotBeMeantAreBadArgumentsWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        // The start of the expected error text, without the "dropfort: " prefix; it may stop
        // early, as the one for "inf" does before the range.
        const char* message;
    };
    const Case cases[] = {
        {{"--screenshot", "x.png", "--at", "nan"},
         "--at: expected a number of seconds from 0 to 1e9, got nan"},
        {{"--max-seconds", "nan"}, "--max-seconds: expected a number of seconds from 0 to 1e9, got nan"},
        {{"--max-seconds", "inf"}, "--max-seconds: expected a number of seconds"},
        {{"--data-dir", ""}, "--data-dir: expected a path, got an empty one"},
        {{"--trace", ""}, "--trace: expected a path, got an empty one"},
        {{"--screenshot", ""}, "--screenshot: expected a path, got an empty one"},
        {{"--levels", "-1"}, "--levels: expected a whole number from 0 to 999999999, got -1"},
        {{"--set", "RequestTimeout=1e17"},
         "--set RequestTimeout: expected a number from 0 to 86400 (got 1e17)"},
        {{"--set", "RequestTimeout=-1"}, "--set RequestTimeout: expected a number from 0 to 86400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        // Put first in each case, so that a value wrongly accepted would start a run without a
        // window.
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto r = RunProgram(DropfortBinary(), args, 30);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        // rfind with position 0 can match only at the very start, so the message must open the
        // error output; text after it is free.
        EXPECT_EQ(r.err.rfind(std::string("dropfort: ") + c.message, 0), 0u) << r.err;
    }
    // Values at the edges are taken.
    const auto edge =
        RunProgram(DropfortBinary(),
                   {"--headless", "--max-seconds", "0.1", "--levels", "0", "--set", "RequestTimeout=86400",
                    "--data-dir", ::testing::TempDir() + "/dropfort-edge"},
                   60);
    // 0 is the lowest count --levels takes and 86400 the highest RequestTimeout, so a range check
    // that left out its ends would give 2 here.
    EXPECT_EQ(edge.exitCode, 0) << edge.err;
}

TEST(CommandLine, VersionAndHelpExitWithZero) {
    const auto version = RunProgram(DropfortBinary(), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("dropfort ", 0), 0u);
    const auto help = RunProgram(DropfortBinary(), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
}

TEST(CommandLine, CheckResourcesReportsEveryErrorAndExitsWithThree) {
    const auto bad = RunProgram(
        DropfortBinary(),
        {"--check-resources", "--resources", std::string(DROPFORT_FIXTURES_DIR) + "/app/bad-resources"});
    // The folder exists but its content is bad, hence 3; a folder that does not exist gives 2, as
    // in the first test.
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.out.find("Maps/Map0.prefab.json"), std::string::npos);
    EXPECT_NE(bad.out.find("NoSuchComponent"), std::string::npos);
    const auto shipped = RunProgram(DropfortBinary(), {"--check-resources"});
    // The check reports its errors on standard output, so that is what a failure shows.
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out;
}
