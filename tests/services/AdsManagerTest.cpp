/*
 * Plays the advertisement service through whole launches against a scripted mediation SDK. A test
 * requests an ad from app.Ads(), lets the SDK report events through Deliver, and then reads call
 * counts, stored counters, the time scale and the completion callbacks. An interstitial must pass
 * two gates of the service: the first request after a start is refused, and a pause has to run out
 * between two of them. That explains the recurring preparation of loading an ad, spending the
 * refusal and setting the interval to 0. Refused or failed requests must still complete, because
 * the game waits for that callback.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/Image.h"
#include "services/AnalyticsManager.h"
#include "tests/services/ServiceHarness.h"

using namespace servicetest;
using sdk::AdFormat;

namespace {

class AdsManagerTest : public ::testing::Test {
protected:
    // Holds the preferences of the test's launch. Tests that loop over cases take a new TempDir
    // for each instead, so counters start again from zero.
    TempDir folder;

    // A launch whose SDK is up; `configure` changes the configuration first.
    std::unique_ptr<Launch> Start(std::function<void(QSConfig&)> configure = {},
                                  engine::SettingOverrides overrides = ServiceOverrides()) {
        LaunchOptions options;
        options.configure = std::move(configure);
        options.overrides = std::move(overrides);
        auto app = std::make_unique<Launch>(folder.File("prefs.sqlite3"), options);
        // Bringing the SDK up already requests one load for each full-screen format that has an
        // id. Tests that count loads therefore take the count after Start as their base.
        app->InitializeSdk();
        return app;
    }
    static void LoadInterstitial(Launch& app) {
        // This is the SDK's answer and not a request by the service, so it adds nothing to
        // CountCalls("LoadInterstitial").
        app.Deliver(
            [&](sdk::ScriptedMediation& m) { m.FireLoaded(AdFormat::Interstitial, app.InterstitialKey()); });
    }
    static void LoadRewarded(Launch& app) {
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireLoaded(AdFormat::Rewarded, app.RewardedKey()); });
    }
    // Spends the refusal that every start of the app begins with.
    static void SpendFirstRefusal(Launch& app) { ASSERT_FALSE(app.Ads().ShowInterstitial({}, -1, false)); }
    // The SDK shows the requested interstitial and the player closes it.
    static void WatchInterstitial(Launch& app) {
        // Display and close go out in separate deliveries, so the service has handled the ad being
        // on screen before it hears of the close.
        app.Deliver([&](sdk::ScriptedMediation& m) {
            m.FireDisplayed(AdFormat::Interstitial, app.InterstitialKey());
        });
        app.Deliver(
            [&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Interstitial, app.InterstitialKey()); });
    }
};

TEST_F(AdsManagerTest, FirstRequestAfterStartIsRefusedAndCompletesAtOnceEvenWhenAnAdIsReady) {
    // Without a pause, and with an ad ready, only the rule about the first request can refuse.
    auto app = Start([](QSConfig& c) { c.InterstitialInterval = 0; });
    LoadInterstitial(*app);
    int completed = 0;
    EXPECT_FALSE(app->Ads().ShowInterstitial([&] { ++completed; }, -1, false));
    // The callback has already run when the refused call returns; no event or frame is needed for
    // it.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(app->ads->CountCalls("ShowInterstitial"), 0u);

    EXPECT_TRUE(app->Ads().ShowInterstitial([&] { ++completed; }, -1, false));
    EXPECT_EQ(completed, 1) << "completes when the advertisement closes";
    EXPECT_EQ(app->ads->CountCalls("ShowInterstitial"), 1u);
    WatchInterstitial(*app);
    EXPECT_EQ(completed, 2);
}

TEST_F(AdsManagerTest, PauseBetweenInterstitialsRunsInRealTimeWhileGameTimeIsFrozen) {
    auto app = Start();  // the shipped interval: 20 s
    ASSERT_EQ(app->Ads().GetInterstitialDelay(), 20.0f);
    LoadInterstitial(*app);
    SpendFirstRefusal(*app);
    // Game time stands still from here on, so only real time can use up the pause, which has been
    // running since the start: 19.5 s is short of 20, and 19.5 + 0.6 = 20.1 is past it.
    engine::Time::SetTimeScale(0);
    app->Run(19.5f);
    EXPECT_FALSE(app->Ads().IsInterstitial(false));
    EXPECT_TRUE(app->Ads().IsInterstitial(true)) << "force skips the pause";
    app->Run(0.6f);
    EXPECT_TRUE(app->Ads().IsInterstitial(false));

    ASSERT_TRUE(app->Ads().ShowInterstitial({}, -1, false));
    WatchInterstitial(*app);
    // The shown ad is spent. Without a new one the next check would be false for want of an ad and
    // would say nothing about the pause.
    LoadInterstitial(*app);
    EXPECT_FALSE(app->Ads().IsInterstitial(false)) << "a closed interstitial restarts the pause";
    app->Run(20.1f);
    EXPECT_TRUE(app->Ads().IsInterstitial(false));
}

TEST_F(AdsManagerTest, ForceSkipsOnlyThePause) {
    struct Case {
        const char* name;
        std::function<void(Launch&)> arrange;
    };
    // Each case leaves one obstacle besides the running pause: the first request has an ad ready,
    // the second has spent the refusal but has no ad, and the third has both but an open popup.
    const Case cases[] = {
        {"the first request", [](Launch& app) { LoadInterstitial(app); }},
        {"no interstitial ready", [](Launch& app) { SpendFirstRefusal(app); }},
        {"the rate popup open",
         [](Launch& app) {
             LoadInterstitial(app);
             SpendFirstRefusal(app);
             ASSERT_TRUE(sdk::Sdks::Current().ratingKit().Show(true));
         }},
    };
    for (const Case& c : cases) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"));
        app.InitializeSdk();
        c.arrange(app);
        int completed = 0;
        // The last argument is `force`. It would skip the pause, so the refusal must come from the
        // case's own obstacle.
        EXPECT_FALSE(app.Ads().ShowInterstitial([&] { ++completed; }, -1, true)) << c.name;
        EXPECT_EQ(completed, 1) << c.name;
        EXPECT_EQ(app.ads->CountCalls("ShowInterstitial"), 0u) << c.name;
    }
}

TEST_F(AdsManagerTest, IntervalOverrideOfZeroAllowsEveryRequestAfterTheFirst) {
    Launch app(folder.File("prefs.sqlite3"));  // the shipped interval: 20 s
    // Zero counts as an override in its own right and not as "unset": the delay becomes 0 in place
    // of the configured 20.
    app.Ads().delayInterstitialOverride = 0;   // as the template may set it
    app.InitializeSdk();
    ASSERT_EQ(app.Ads().GetInterstitialDelay(), 0.0f);
    LoadInterstitial(app);
    SpendFirstRefusal(app);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(app.Ads().ShowInterstitial({}, -1, false)) << i;
        WatchInterstitial(app);
        // Every show uses up its ad, so the next round needs a new one.
        LoadInterstitial(app);
    }
    EXPECT_EQ(app.Data().GetInterstitialsNb(), 3);
}

TEST_F(AdsManagerTest, TimeStopsWhileAFullScreenAdIsOnScreenAndResumesAtItsFormerScale) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"), {[](QSConfig& c) { c.InterstitialInterval = 0; }});
        app.InitializeSdk();
        const std::string key = format == AdFormat::Interstitial ? app.InterstitialKey() : app.RewardedKey();
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireLoaded(format, key); });
        // A scale other than 1 tells "restored to its former value" apart from "reset to normal".
        engine::Time::SetTimeScale(0.5f);
        if (format == AdFormat::Interstitial) {
            // Only interstitials have a first refusal; the rewarded request below is accepted
            // straight away.
            SpendFirstRefusal(app);
            ASSERT_TRUE(app.Ads().ShowInterstitial({}, -1, false));
        } else {
            ASSERT_TRUE(app.Ads().ShowRewarded({}));
        }
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireDisplayed(format, key); });
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        // The service counts an ad as visible from its display event to its close event, and time
        // is stopped for just that span.
        EXPECT_TRUE(app.Ads().IsInterstitialOrRewardedVisible());
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(format, key); });
        EXPECT_EQ(engine::Time::timeScale(), 0.5f);
        EXPECT_FALSE(app.Ads().IsInterstitialOrRewardedVisible());
    }
}

TEST_F(AdsManagerTest, DelayedRequestShowsTheOverlayAtOnceAndTheAdAfterThatMuchGameTime) {
    auto app = Start([](QSConfig& c) { c.InterstitialInterval = 0; });
    LoadInterstitial(*app);
    SpendFirstRefusal(*app);
    engine::Image& overlay = *app->Ads().iInterstitial;
    EXPECT_FALSE(overlay.gameObject().activeSelf());

    // The second argument is the delay in seconds of game time. The request is accepted at once,
    // but the SDK is asked only after 1.5 s: not at 1.4, but by 1.4 + 0.2 = 1.6.
    ASSERT_TRUE(app->Ads().ShowInterstitial({}, 1.5f, false));
    EXPECT_TRUE(overlay.gameObject().activeSelf());
    app->Run(1.4f);
    EXPECT_EQ(app->ads->CountCalls("ShowInterstitial"), 0u);
    app->Run(0.2f);
    EXPECT_EQ(app->ads->CountCalls("ShowInterstitial"), 1u);
    WatchInterstitial(*app);
    // The overlay stays up while the ad is on screen and goes only with the close event.
    EXPECT_FALSE(overlay.gameObject().activeSelf());

    LoadInterstitial(*app);
    // A delay of -1 means no delay: the overlay is never switched on.
    ASSERT_TRUE(app->Ads().ShowInterstitial({}, -1, false));
    EXPECT_FALSE(overlay.gameObject().activeSelf()) << "no overlay for an immediate request";
}

TEST_F(AdsManagerTest, DisplayedAndClosedInterstitialIsCountedReportedAndReloaded) {
    auto app = Start([](QSConfig& c) { c.InterstitialInterval = 0; });
    LoadInterstitial(*app);
    SpendFirstRefusal(*app);
    // Taken after the ad was loaded, so the one further load counted below is the reload that
    // follows the close.
    const size_t loads = app->ads->CountCalls("LoadInterstitial");
    ASSERT_TRUE(app->Ads().ShowInterstitial({}, -1, false));
    sdk::AdInfo paid;
    paid.revenue = 0.0125;
    paid.networkName = "HouseAds";
    paid.placement = "level_end";
    paid.creativeIdentifier = "c7";
    const std::string key = app->InterstitialKey();
    // The three events arrive while the ad is on screen. The display raises the counter, the
    // revenue event supplies the record, and the click is counted apart.
    app->Deliver([&](sdk::ScriptedMediation& m) {
        m.FireDisplayed(AdFormat::Interstitial, key);
        m.FireRevenuePaid(AdFormat::Interstitial, key, paid);
        m.FireClicked(AdFormat::Interstitial, key);
    });
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Interstitial, key); });

    EXPECT_EQ(app->Data().GetInterstitialsNb(), 1);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads + 1);
    SessionData& session = app->root->analyticsManager->GetSession();
    EXPECT_EQ(session.events["interstitial_show"], 1);
    EXPECT_EQ(session.events["interstitial_click"], 1);
    ASSERT_EQ(session.ads_interstitial.size(), 1u);
    const AdData& record = session.ads_interstitial[0];
    // Compared as float with a tolerance of a few units in the last place, because 0.0125 has no
    // exact binary form.
    EXPECT_FLOAT_EQ(record.revenue, 0.0125f);
    EXPECT_EQ(record.country_code, "FR");
    EXPECT_EQ(record.network_name, "HouseAds");
    EXPECT_EQ(record.ad_unit_id, key);
    EXPECT_EQ(record.placement, "level_end");
    EXPECT_EQ(record.creative_id, "c7");
}

TEST_F(AdsManagerTest, RewardedActionGetsWhetherTheRewardWasGrantedAndThePauseRestartsAsConfigured) {
    struct Case {
        bool rewarded;
        bool configReset;
        RewardedResetDelayOverride override_;
        bool pauseRestarted;
    };
    // The pause restarts when either the configuration or the override asks for it. The last row
    // shows that an override of False does not cancel a configured reset. The second row shows
    // that a missing reward changes the result but not the pause.
    const Case cases[] = {
        {true, false, RewardedResetDelayOverride::NoOverride, false},
        {false, false, RewardedResetDelayOverride::NoOverride, false},
        {true, true, RewardedResetDelayOverride::NoOverride, true},
        {true, false, RewardedResetDelayOverride::True, true},
        {true, true, RewardedResetDelayOverride::False, true},
    };
    for (const Case& c : cases) {
        TempDir install;
        Launch app(install.File("prefs.sqlite3"),
                   {[&](QSConfig& config) { config.rewardedResetDelay = c.configReset; }});
        app.InitializeSdk();
        app.Ads().rewardedResetDelayOverride = c.override_;
        // 21 s is more than the 20 s interval, so no delay is left over and any positive delay
        // afterwards must come from a restart.
        app.Run(21);  // the interstitial pause is over
        LoadRewarded(app);
        std::vector<bool> results;
        ASSERT_TRUE(app.Ads().ShowRewarded([&](bool reward) { results.push_back(reward); }));
        const std::string key = app.RewardedKey();
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireDisplayed(AdFormat::Rewarded, key); });
        if (c.rewarded) app.Deliver([&](sdk::ScriptedMediation& m) { m.FireReward(key); });
        // The action runs on the close, with true only if a reward event came before it. The
        // comparison below also proves that it ran exactly once.
        app.Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Rewarded, key); });
        EXPECT_EQ(results, std::vector<bool>{c.rewarded});
        EXPECT_EQ(app.Ads().delayInterstitial() > 0, c.pauseRestarted);
        // Counted by display, so the row without a reward counts as well.
        EXPECT_EQ(app.Data().GetRewardedsNb(), 1);
    }
}

TEST_F(AdsManagerTest, RewardedRequestWithoutAReadyAdCompletesAtOnceWithoutReward) {
    auto app = Start();
    std::vector<bool> results;
    EXPECT_FALSE(app->Ads().ShowRewarded([&](bool reward) { results.push_back(reward); }));
    // The false comes through the callback within the call itself, and the SDK is not asked to
    // show anything.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(app->ads->CountCalls("ShowRewardedAd"), 0u);
}

TEST_F(AdsManagerTest, FailedLoadsRetryAfterTwoSecondsOfGameTimeAndFailedDisplaysAtOnce) {
    auto app = Start([](QSConfig& c) { c.InterstitialInterval = 0; });
    const std::string key = app->InterstitialKey();
    const size_t loads = app->ads->CountCalls("LoadInterstitial");
    // Nothing is reloaded at 1.9 s, but 1.9 + 0.2 = 2.1 s is past the two-second wait.
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireLoadFailed(AdFormat::Interstitial, key); });
    app->Run(1.9f);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads);
    app->Run(0.2f);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads + 1);

    engine::Time::SetTimeScale(0);
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireLoadFailed(AdFormat::Interstitial, key); });
    // Five real seconds pass with game time frozen, so the retry stays pending. Once the scale is
    // 1 again, it still needs its full two seconds.
    app->Run(5);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads + 1) << "the retry waits on game time";
    engine::Time::SetTimeScale(1);
    app->Run(2.1f);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads + 2);

    // A display that fails reloads at once and ends the pending request, so the menu goes on.
    LoadInterstitial(*app);
    SpendFirstRefusal(*app);
    int completed = 0;
    ASSERT_TRUE(app->Ads().ShowInterstitial([&] { ++completed; }, 0, false));
    // No display event came first, so time was never stopped and the scale must still be 1
    // afterwards. The third load follows without the two-second wait of a failed load.
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireDisplayFailed(AdFormat::Interstitial, key); });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), loads + 3);
    EXPECT_FALSE(app->Ads().iInterstitial->gameObject().activeSelf());
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(AdsManagerTest, MissingAdUnitIdDisablesItsFormat) {
    struct Case {
        const char* name;
        std::function<void(QSConfig&)> configure;
        bool sdkStarted, interstitial, rewarded, banner;
    };
    // The flags are the expected state of the SDK and of each format. One missing id switches off
    // its own format only; with all of them missing the SDK is not started at all.
    const Case cases[] = {
        {"every id", [](QSConfig& c) { c.AndroidInterstitial = c.AndroidRewarded = c.AndroidBanner = ""; },
         false, false, false, false},
        {"interstitial", [](QSConfig& c) { c.AndroidInterstitial = ""; }, true, false, true, true},
        {"rewarded", [](QSConfig& c) { c.AndroidRewarded = ""; }, true, true, false, true},
        {"banner", [](QSConfig& c) { c.AndroidBanner = ""; }, true, true, true, false},
    };
    for (const Case& c : cases) {
        TempDir install;
        // Made before the launch, so that a message written during start-up is caught too.
        engine::LogCapture log;
        Launch app(install.File("prefs.sqlite3"), {c.configure});
        app.InitializeSdk();
        EXPECT_EQ(app.ads->CountCalls("InitializeSdk"), c.sdkStarted ? 1u : 0u) << c.name;
        EXPECT_EQ(log.Count("[Ludokit][CONFIG][Ads] not init"), c.sdkStarted ? 0u : 1u) << c.name;
        EXPECT_EQ(app.Ads().isEnableInterstitial(), c.interstitial) << c.name;
        EXPECT_EQ(app.Ads().isEnableRewarded(), c.rewarded) << c.name;
        EXPECT_EQ(app.Ads().isEnableBanner(), c.banner) << c.name;
        EXPECT_EQ(app.ads->CountCalls("LoadInterstitial"), c.interstitial ? 1u : 0u) << c.name;
        EXPECT_EQ(app.ads->CountCalls("LoadRewardedAd"), c.rewarded ? 1u : 0u) << c.name;
        EXPECT_EQ(app.ads->CountCalls("CreateBanner"), c.banner ? 1u : 0u) << c.name;
        // Lets the 20 s pause run out, so it cannot be the cause of the refusals below.
        app.Run(21);
        int completions = 0;
        std::vector<bool> rewards;
        if (!c.interstitial) {
            EXPECT_FALSE(app.Ads().ShowInterstitial([&] { ++completions; }, -1, false));
            // The call before has used up the first refusal and `force` skips the pause, so this
            // refusal is due to the missing id. Both calls still complete.
            EXPECT_FALSE(app.Ads().ShowInterstitial([&] { ++completions; }, -1, true));
            EXPECT_EQ(completions, 2) << c.name;
        }
        if (!c.rewarded) {
            EXPECT_FALSE(app.Ads().ShowRewarded([&](bool r) { rewards.push_back(r); }));
            EXPECT_EQ(rewards, std::vector<bool>{false}) << c.name;
        }
        if (!c.banner) {
            // Start-up may already have logged the same text, so the log is emptied to count only
            // the message from HideBanner.
            log.Clear();
            app.Ads().HideBanner(false);
            EXPECT_EQ(log.Count("[Ludokit][CONFIG][Ads] not init"), 1u) << c.name;
            EXPECT_FALSE(app.Ads().iBanner->gameObject().activeSelf()) << c.name;
        }
    }
}

TEST_F(AdsManagerTest, SdkEventsInAnUnexpectedOrderCountOnceAndNeverLeaveTimeStopped) {
    auto app = Start([](QSConfig& c) { c.InterstitialInterval = 0; });
    const std::string key = app->InterstitialKey();
    app->InitializeSdk();  // a second initialisation
    // Still one load and one banner: the second initialisation event must not repeat what the
    // first one set off.
    EXPECT_EQ(app->ads->CountCalls("LoadInterstitial"), 1u);
    EXPECT_EQ(app->ads->CountCalls("CreateBanner"), 1u);

    // A close without a display: nothing was counted and time was never stopped.
    engine::Time::SetTimeScale(0.75f);
    // There is no saved scale to go back to here. A close that restored one regardless would
    // replace the 0.75 with some other value.
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Interstitial, key); });
    EXPECT_EQ(engine::Time::timeScale(), 0.75f);
    EXPECT_EQ(app->Data().GetInterstitialsNb(), 0);

    // Two displays, two closes, and events for another ad unit.
    LoadInterstitial(*app);
    // Only SDK events have come so far, so the refusal of the first request is still unspent.
    SpendFirstRefusal(*app);
    int completed = 0;
    ASSERT_TRUE(app->Ads().ShowInterstitial([&] { ++completed; }, -1, false));
    // The second display arrives while the scale is already 0. If it saved that as the former
    // scale, the close would bring back 0 and the game would stay frozen. The event for the
    // foreign unit must not raise the counter either.
    app->Deliver([&](sdk::ScriptedMediation& m) {
        m.FireDisplayed(AdFormat::Interstitial, key);
        m.FireDisplayed(AdFormat::Interstitial, key);
        m.FireDisplayed(AdFormat::Interstitial, "someone-else");
    });
    EXPECT_EQ(app->Data().GetInterstitialsNb(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // The first close completes the request and restores 0.75; the second finds nothing pending,
    // so `completed` stays at 1.
    app->Deliver([&](sdk::ScriptedMediation& m) {
        m.FireHidden(AdFormat::Interstitial, key);
        m.FireHidden(AdFormat::Interstitial, key);
    });
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine::Time::timeScale(), 0.75f);

    // An interstitial and a rewarded advertisement overlapping: time comes back once both are gone.
    LoadInterstitial(*app);
    LoadRewarded(*app);
    ASSERT_TRUE(app->Ads().ShowInterstitial({}, -1, false));
    ASSERT_TRUE(app->Ads().ShowRewarded({}));
    // The rewarded ad is displayed while time is already stopped, so the 0.75 saved before the
    // interstitial has to be kept for both.
    app->Deliver([&](sdk::ScriptedMediation& m) {
        m.FireDisplayed(AdFormat::Interstitial, key);
        m.FireDisplayed(AdFormat::Rewarded, app->RewardedKey());
    });
    // The rewarded ad is still on screen, so this close must leave time stopped. Restoring the
    // scale is left to whichever ad closes last.
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Interstitial, key); });
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    app->Deliver([&](sdk::ScriptedMediation& m) { m.FireHidden(AdFormat::Rewarded, app->RewardedKey()); });
    EXPECT_EQ(engine::Time::timeScale(), 0.75f);
}

TEST_F(AdsManagerTest, SdkIsStartedWithItsKeyTheDeviceAndTheConsentWithoutWritingTheKeyAnywhere) {
    const std::string secret =
        "K3y-0f-the-g4me_account-at-the-mediation-sdk-that-nobody-may-see-anywhere-0123456789";
    engine::SettingOverrides run = ServiceOverrides();
    ASSERT_EQ(run.Set("SDK_KEY", secret), "");
    // Capturing starts before the launch because the key is passed on during start-up, and those
    // messages have to be searched too.
    engine::LogCapture log;
    auto app = Start({}, run);
    // The double tells only whether a key was set and never gives back its text.
    EXPECT_TRUE(app->ads->sdkKeySet());
    EXPECT_EQ(app->ads->userId(), engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_FALSE(app->ads->verboseLogging());
    EXPECT_TRUE(app->ads->hasUserConsent()) << "consent until answered otherwise";
    EXPECT_FALSE(app->ads->isAgeRestrictedUser());
    // Searches every captured message for the whole key, whatever its level or source.
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(secret), std::string::npos) << e.message;
}

}  // namespace
