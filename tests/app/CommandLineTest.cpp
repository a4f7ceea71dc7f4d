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
    EXPECT_EQ(bad.exitCode, 3);
    EXPECT_NE(bad.out.find("Maps/Map0.prefab.json"), std::string::npos);
    EXPECT_NE(bad.out.find("NoSuchComponent"), std::string::npos);
    const auto shipped = RunProgram(DropfortBinary(), {"--check-resources"});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out;
}
