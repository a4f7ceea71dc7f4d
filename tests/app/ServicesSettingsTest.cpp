// Configuration fields given on the command line reach the running service layer and the SDK.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/LaunchOptions.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/Sdks.h"
#include "services/AdsManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"

using namespace dropfort::test;
using nlohmann::json;

namespace {

// Parses `args` as the program's command line; its --set overrides, or none when it is refused.
std::optional<engine::SettingOverrides> ParseArgs(std::vector<std::string> args) {
    // The program name goes in first because parsing expects it as argv[0]. It must also precede
    // the pointer loop below, since inserting moves the strings and would leave earlier data()
    // pointers stale.
    args.insert(args.begin(), "dropfort");
    std::vector<char*> argv;
    // argv only borrows the characters of args, the function's own copy, so args must stay
    // unchanged until parsing is done.
    for (std::string& a : args) argv.push_back(a.data());
    const dropfort::ParseResult parsed =
        dropfort::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    if (!parsed.options) return std::nullopt;
    return parsed.options->overrides;
}

// Counts whole-line matches, so a line with any extra field would not count. The cast makes the
// signed result of std::count comparable with the unsigned expectations.
size_t Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

// Each case parses its arguments as the real command line would, starts the app in this process
// with the resulting overrides, then asks for an interstitial up to three times and notes which
// request first shows one.
TEST(ServicesSettings, InterstitialIntervalOnTheCommandLineSetsThePacing) {
    struct Case {
        std::vector<std::string> args;
        float interval;
        int showingRequest;  // which of three requests shows (0: none)
    };
    // Requests: the first at once (always refused), the second right after it, the third 3 s later.
    const std::vector<Case> cases = {
        {{}, 20.0f, 0},
        {{"--set", "InterstitialInterval=0"}, 0.0f, 2},
        {{"--set", "InterstitialInterval=2.5"}, 2.5f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.empty() ? "shipped configuration" : c.args[1]);
        TempDir data;
        std::vector<std::string> args = {"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const std::optional<engine::SettingOverrides> overrides = ParseArgs(args);
        ASSERT_TRUE(overrides);
        AppLaunchOptions options;
        options.overrides = *overrides;
        options.dataDir = data.path();
        options.trace = data.File("trace.jsonl");
        // With every load filled and no display failing, chance is out of the picture and only the
        // interval decides which request shows.
        options.sets = {{"SDK_KEY", TestSdkKey()},
                        {"API_KEY", TestAttributionKey()},
                        {"URL_PROD", "http://127.0.0.1:9/v"},
                        {"fillRate", "1"},
                        {"displayFailureRate", "0"}};
        int shownBy = 0;
        {
            // The app lives in this inner scope so that it is gone before the trace is read below.
            AppLaunch app(options);
            ASSERT_TRUE(app.ok());
            app.Frame();
            AdsManager& ads = *QSManager::instance->adsManager;
            auto& house = dynamic_cast<sdk::HouseAdsMediation&>(sdk::Sdks::Current().mediation());
            const std::string key = QSManager::instance->qsConfig->AndroidInterstitial;
            EXPECT_EQ(ads.GetInterstitialDelay(), c.interval);
            // An ad must be ready before the first request, or a refusal could come from a missing
            // ad instead of the pacing.
            ASSERT_TRUE(app.RunUntil([&] { return house.IsInterstitialReady(key); }, 10));
            for (int request = 1; request <= 3 && shownBy == 0; ++request) {
                // The predicate is never true, so this just lets 3 s pass. An interval of 2.5 has
                // then run out and request 3 shows; one of 20 has not, and shownBy stays 0. With
                // 0, request 2 already ended the loop.
                if (request == 3) app.RunUntil([] { return false; }, 3);
                if (ads.ShowInterstitial(nullptr, -1, false)) shownBy = request;
            }
            // Half a second more gives the display event time to reach the trace.
            app.RunUntil([] { return false; }, 0.5f);
        }
        EXPECT_EQ(shownBy, c.showingRequest);
        const auto adLines = TraceOf(ReadTrace(options.trace), "ad", {"format", "name"});
        EXPECT_EQ(Count(adLines, "interstitial,displayed"), c.showingRequest > 0 ? 1u : 0u);
    }
}

TEST(ServicesSettings, TheProgramsSetReachesTheSdkAndTheServiceConfiguration) {
    struct Case {
        std::vector<std::string> sets;
        bool interstitialFills;
        std::string gameKey;
    };
    const std::vector<Case> cases = {
        // The shipped fill rate is below 1, so a run may see failed loads too: fill every request
        // where the case expects no failure.
        {{"--set", "fillRate=1"}, true, "dropfort"},
        {{"--set", "fillRate=0"}, false, "dropfort"},
        {{"--set", "gameQsId=e2e-game", "--set", "fillRate=1"}, true, "e2e-game"},
    };
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    ResourcesCopy resources(std::string(DROPFORT_FIXTURES_DIR) + "/e2e");
    // One server serves all cases and keeps their sessions, so after the nth run its list must
    // hold n lines, the last from the run just made.
    size_t runs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sets[1]);
        TempDir data;
        std::vector<std::string> args =
            HeadlessStageArgs("4", data.path(), resources.path(), data.File("trace.jsonl"));
        for (const std::string& a : ServiceSets(server.baseUrl())) args.push_back(a);
        args.insert(args.end(), c.sets.begin(), c.sets.end());
        const ProgramResult r = RunProgram(DropfortBinary(), args, 60);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        ++runs;

        const auto adLines = TraceOf(ReadTrace(data.File("trace.jsonl")), "ad", {"format", "name"});
        EXPECT_EQ(Count(adLines, "sdk,initialized"), 1u);
        // Only presence is compared, as the number of load attempts in a run is not fixed.
        EXPECT_EQ(Count(adLines, "interstitial,loaded") > 0, c.interstitialFills);
        EXPECT_EQ(Count(adLines, "interstitial,load_failed") > 0, !c.interstitialFills);

        const ProgramResult listed = server.List();
        std::vector<std::string> lines;
        std::istringstream in(listed.out);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) lines.push_back(line);
        // This also guards lines.back() below against an empty list.
        ASSERT_EQ(lines.size(), runs);
        EXPECT_EQ(json::parse(lines.back(), nullptr, false).value("game_key", ""), c.gameKey);
    }
}
