// Services that fail under the game: an ad SDK that cannot start, fills nothing or cannot show,
// no sound device, no network. The real program plays on, its menus never wait on what failed,
// and its log says once what went wrong.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/Game.h"
#include "services/NoInternetManager.h"
#include "services/QSManager.h"
#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/Xvfb.h"

using namespace dropfort::test;

namespace {

size_t AdEvents(const FaultRun& run, const std::string& name) {
    size_t n = 0;
    for (const auto& j : run.trace)
        n += j.is_object() && j.value("event", "") == "ad" && j.value("name", "") == name;
    return n;
}

struct AdFault {
    const char* name;
    std::vector<std::string> sets;
    std::string line;     // the log line's text
    const char* adEvent;  // a trace `ad` event the fault shows as, at least once
    bool loggedOnce;      // the line comes once however often the fault repeats
};

const AdFault AD_FAULTS[] = {
    {"InitialisationFails",
     {"initFails=true"},
     "[HouseAds] initialisation failed (initFails); no ads this run",
     nullptr,
     true},
    {"NothingFills", {"fillRate=0"}, "[HouseAds] interstitial", "load_failed", true},
    {"DisplayFails", {"displayFailureRate=1"}, ": display failed", "display_failed", false},
};

void PrintTo(const AdFault& fault, std::ostream* out) { *out << fault.name; }

class FaultAds : public ::testing::TestWithParam<AdFault> {};

}  // namespace

TEST_P(FaultAds, LevelsGoOnWithoutAdsAndTheLogSaysWhy) {
    const AdFault& fault = GetParam();
    TempDir data;
    // Every interstitial the pacing allows is asked for, between levels.
    std::vector<std::string> args = AutoplayLevels();
    for (const std::string& set :
         std::vector<std::string>{"SDK_KEY=" + TestSdkKey(), "InterstitialInterval=0"})
        args.insert(args.end(), {"--set", set});
    for (const std::string& set : fault.sets) args.insert(args.end(), {"--set", set});
    const FaultRun run = RunForFault(args, data.File("trace.jsonl"), data.path());

    EXPECT_TRUE(run.Clean());
    EXPECT_TRUE(run.Played());
    EXPECT_EQ(AdEvents(run, "displayed"), 0u) << "no ad was on screen";
    const std::string line = run.LineWith({fault.line});
    EXPECT_NE(line, "") << run.result.err;
    // Counted in the log file: the house-ads SDK's draws are no news on the terminal.
    if (fault.loggedOnce) {
        if (fault.adEvent) {
            EXPECT_GT(AdEvents(run, fault.adEvent), 1u) << "the fault repeats";
        }
        EXPECT_EQ(Occurrences(run.log, fault.line), 1u) << run.log;
    } else if (fault.adEvent) {
        EXPECT_GT(AdEvents(run, fault.adEvent), 0u) << "the fault happened";
        EXPECT_EQ(Occurrences(run.log, fault.line), AdEvents(run, fault.adEvent)) << "a line each time";
    }
    if (!fault.adEvent) {
        EXPECT_EQ(AdEvents(run, "initialized"), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultAds, ::testing::ValuesIn(AD_FAULTS),
                         [](const ::testing::TestParamInfo<AdFault>& info) { return info.param.name; });

// A window with no sound device behind it: OpenAL cannot open one, the null output takes over
// with one line, and the built-in player drops its ball-men as usual.
TEST(FaultAudio, WithoutASoundDeviceTheGamePlaysSilently) {
    Xvfb xvfb;
    std::string why;
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;
    struct Case {
        const char* name;
        std::vector<std::string> env;  // run through env(1)
        std::vector<std::string> sets;
    };
    const Case cases[] = {
        {"no driver", {"ALSOFT_DRIVERS=none"}, {}},
        {"a device that is not there", {}, {"AudioBackend=openal", "AudioDevice=No Such Device"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir data;
        std::vector<std::string> args = c.env;
        args.insert(args.end(),
                    {dropfort::test::DropfortBinary(), "--autoplay", "--max-seconds", "6", "--seed", "1"});
        for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
        const FaultRun run = RunForFault(args, data.File("trace.jsonl"), data.path(), 120, "/usr/bin/env");
        EXPECT_TRUE(run.Clean());
        const std::string line = run.LineWith({"audio: openal:", "using the null backend (no sound)"});
        EXPECT_NE(line, "") << run.result.err;
        EXPECT_EQ(Occurrences(run.result.err, "using the null backend"), 1u);
        EXPECT_GT(run.Count("drop"), 0u) << "the game is played";
    }
}

// No network for a whole run: the no-internet panel covers the home screen, the log says so
// once, and no level starts under it; the run still ends cleanly.
TEST(FaultNetwork, OfflineThePanelHoldsTheHomeScreenAndIsLoggedOnce) {
    TempDir data;
    const FaultRun run = RunForFault({"--headless", "--autoplay", "--max-seconds", "30", "--seed", "1",
                                      "--set", "InternetReachability=NotReachable"},
                                     data.File("trace.jsonl"), data.path());
    EXPECT_TRUE(run.Clean());
    EXPECT_EQ(Occurrences(run.log, "[NoInternet] no network: the no-internet panel is shown"), 1u) << run.log;
    EXPECT_EQ(run.LineWith({"[NoInternet] network back"}), "");
    std::vector<std::string> states;
    for (const auto& j : run.trace)
        if (j.is_object() && j.value("event", "") == "state") states.push_back(j.value("state", ""));
    EXPECT_EQ(states, std::vector<std::string>{"Home"}) << "Play is under the panel";
}

// The network goes and comes back on the home screen: the panel follows it from one frame to
// the next, each change with its line; the built-in player cannot reach Play under the panel and
// starts a level once it is gone.
TEST(FaultNetwork, ThePanelFollowsTheNetworkAndPlayGoesOnOnceItIsBack) {
    TempDir data;
    engine::LogCapture log;
    AppLaunchOptions options;
    options.dataDir = data.path();
    options.scene = "Scenes/Game";
    AppLaunch app(options);
    ASSERT_TRUE(app.ok());
    app.Frame();
    app.Frame();
    const engine::GameObject& panel = *QSManager::instance->noInternetManager->canvas;
    EXPECT_FALSE(panel.activeSelf());
    ASSERT_TRUE(Game::instance);
    const Game& game = *Game::instance;

    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    app.Frame();
    EXPECT_TRUE(panel.activeSelf());
    dropfort::Autoplay::Enable();
    app.RunUntil([] { return false; }, 5);
    EXPECT_EQ(log.Count("[NoInternet] no network"), 1u) << "one line, not one a frame";
    EXPECT_EQ(game.state(), Game::States::Home) << "Play is under the panel";

    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    app.Frame();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(log.Count("[NoInternet] network back: the no-internet panel is hidden"), 1u);
    EXPECT_TRUE(app.RunUntil([&] { return game.state() == Game::States::Playing; }, 5)) << "Play is reached";
    engine::Application::SetInternetReachability(std::nullopt);
}
