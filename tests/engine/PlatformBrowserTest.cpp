/*
 * Checks how an address travels from Application::OpenURL to the program that opens it. The
 * address is examined first, and a refused one is logged and goes no further. An accepted one is
 * recorded and handed to the launcher as a list of arguments. The tests replace the launcher, run
 * headless so that nothing starts, or let the real one start a small script found through PATH.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Browser.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

TEST(PlatformBrowserTest, OnlyHttpAndHttpsAddressesReachTheLauncher) {
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme may be in capitals, and a user name, port, query and fragment are accepted.
    // Whitespace is refused wherever it stands, and so is an address without a host, even if it
    // has a port.
    const Case cases[] = {
        {"https://dropfort.example/privacy", true},
        {"http://dropfort.example", true},
        {"HTTPS://Dropfort.example/a?b=c#d", true},
        {"https://user@dropfort.example:8443/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:someone@dropfort.example", false},
        {"ftp://dropfort.example/file", false},
        {"rm -rf ~", false},
        {"xdg-open https://dropfort.example", false},
        {"https://dropfort.example/a b", false},
        {"https://dropfort.example/\nrm -rf ~", false},
        {" https://dropfort.example", false},
        {"https://", false},
        {"https:dropfort.example", false},
        {"https://:80/", false},
        {"", false},
    };
    Engine engine;
    std::vector<std::vector<std::string>> launched;
    // Records the arguments instead of starting a program, and reports success as a working
    // launcher would.
    Browser::SetLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        // Emptied for each row, so that a count of one belongs to this address alone.
        launched.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            // The address must arrive unchanged as a single element, with its capitals kept.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
            EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
        } else {
            EXPECT_TRUE(launched.empty());
            EXPECT_TRUE(log.Contains("OpenURL refused"));
        }
    }
    // The record runs over the whole table and holds just the four accepted rows.
    EXPECT_EQ(Browser::opened().size(), 4u);
}

TEST(PlatformBrowserTest, HeadlessRunsLaunchNothing) {
    Engine engine;  // headless
    LogCapture log;
    // Headless still counts as success: the address is recorded and logged.
    EXPECT_TRUE(Application::OpenURL("https://dropfort.example/terms"));
    EXPECT_EQ(Browser::opened(), (std::vector<std::string>{"https://dropfort.example/terms"}));
    EXPECT_TRUE(log.Contains("https://dropfort.example/terms"));
}

// The real launcher, with a stand-in opener first in PATH that writes down its arguments.
class PlatformBrowserSpawnTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "bin");
        const auto opener = dir / "bin" / "xdg-open";
        // The script writes the number of its arguments and the first of them to a temporary name
        // and then renames it. Received waits for the final name, so it cannot read a half-written
        // file.
        std::ofstream(opener) << "#!/bin/sh\n"
                              << "printf '%s\\n' \"$#\" \"$1\" > '" << (dir / "args.tmp").string() << "'\n"
                              << "mv '" << (dir / "args.tmp").string() << "' '" << (dir / "args").string()
                              << "'\n";
        // Without the execute permission the script could not be started.
        std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        // The script's folder comes first so that it is found before an installed xdg-open. The
        // old PATH stays behind it because the script needs mv.
        env.Set("PATH", (dir / "bin").string() + ":" + (path ? path : ""));
    }
    // What the opener received, once it has run (bounded wait).
    std::string Received() {
        // The opener runs as a separate process, so its file may appear later. The wait ends after
        // 500 rounds of 20 ms, about 10 s, and the result is then an empty string.
        for (int i = 0; i < 500 && !std::filesystem::exists(dir / "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(dir / "args");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Must stay above dir, which refers to its path; members are initialised in the order they are
    // declared.
    dropfort::test::TempDir temp{"opener"};
    const std::filesystem::path& dir = temp.path();
    dropfort::test::ScopedEnv env;  // PATH, put back after the test
};

TEST_F(PlatformBrowserSpawnTest, AddressIsOneArgumentAndNeverRunsAsCommands) {
    Engine engine(EngineSettings{.headless = false});
    const std::string pwned = (dir / "pwned").string();
    // Shell syntax is legal in a query; only a shell would act on it.
    const std::string url = "https://dropfort.example/?a=$(touch${IFS}" + pwned + ")&b=`touch${IFS}" + pwned +
                            "`;touch${IFS}" + pwned + "|x";
    ASSERT_TRUE(Application::OpenURL(url));
    // The leading 1 shows that the whole address came as one argument. The query uses ${IFS},
    // which a shell would expand to whitespace, because a literal space would be refused
    // beforehand.
    EXPECT_EQ(Received(), "1\n" + url + "\n");
    EXPECT_FALSE(std::filesystem::exists(pwned));
}

TEST_F(PlatformBrowserSpawnTest, MissingOpenerIsLoggedNotFatal) {
    Engine engine(EngineSettings{.headless = false});
    // This folder is never created, so the search for xdg-open finds nothing and the start itself
    // fails.
    env.Set("PATH", (dir / "empty").string());
    LogCapture log;
    EXPECT_FALSE(Application::OpenURL("https://dropfort.example"));
    EXPECT_TRUE(log.Contains("cannot start xdg-open"));
}

}  // namespace
