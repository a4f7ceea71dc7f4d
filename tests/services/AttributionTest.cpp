/*
 * Launches the service tree against a throwaway preferences file, brings the ad SDK up with
 * InitializeSdk and checks which attribution services start and which events they take. What a
 * launch depends on, such as configuration, overrides, stored consent and launch count, is put in
 * place before the Launch that reads it. Results come back through AttributionEvents, or through a
 * cast of a service to sdk::AttributionJournal for its opt-in state. Tests about stored values run
 * two launches on one file, the first closed before the second opens.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Log.h"
#include "services/AdjustManager.h"
#include "services/MmpManager.h"
#include "services/TenjinManager.h"
#include "tests/services/ServiceHarness.h"

using namespace servicetest;

namespace {

class Attribution : public ::testing::Test {
protected:
    TempDir folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path prefs = folder.File("prefs.sqlite3");
};

// Being listed and being started are separate here: with both services configured and an empty
// token, mmps() still has 2 entries and the first service's object is active, but that service has
// not started and one warning is logged.
TEST_F(Attribution, ActiveServicesStartOnceTheAdSdkIsUpInTheirConfiguredOrder) {
    struct Case {
        bool adjust, tenjin;
        std::string token;
        size_t services;
        bool tokenWarning;
    };
    const Case cases[] = {
        {true, true, "adjust-token", 2, false},   {true, true, "", 2, true},
        {false, true, "adjust-token", 1, false},  {true, false, "adjust-token", 1, false},
        {false, false, "adjust-token", 0, false},
    };
    for (const Case& c : cases) {
        // Each case has its own install, so nothing stored by one configuration reaches the next.
        TempDir install;
        engine::LogCapture log;
        Launch app(install.File("prefs.sqlite3"), {[&](QSConfig& config) {
                       config.MmpAdjust = c.adjust;
                       config.MmpTenjin = c.tenjin;
                       config.MmpAdjustAppToken = c.token;
                   }});
        MmpManager& mmp = *app.root->mmpManager;
        int ready = 0;
        // Subscribed before InitializeSdk, because the event fires during that call and a later
        // handler would count nothing.
        mmp.OnMmpsInit.Add([&] { ++ready; });
        EXPECT_FALSE(mmp.adjustManager->gameObject().activeSelf());
        EXPECT_FALSE(mmp.tenjinManager->gameObject().activeSelf());
        app.InitializeSdk();
        // The repeated call must be harmless: ready stays 1 and the list of services does not
        // grow.
        app.InitializeSdk();
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(mmp.mmps().size(), c.services);
        EXPECT_EQ(mmp.adjustManager->gameObject().activeSelf(), c.adjust);
        EXPECT_EQ(mmp.tenjinManager->gameObject().activeSelf(), c.tenjin);
        EXPECT_EQ(log.Count("[ADJUST] you active adjust but you forget the AppToken"),
                  c.tokenWarning ? 1u : 0u);
        // adjust() can be null when the service is not configured, so it is tested before
        // started() is called on it.
        const bool adjustStarted = mmp.adjustManager->adjust() && mmp.adjustManager->adjust()->started();
        EXPECT_EQ(adjustStarted, c.adjust && !c.token.empty());
        EXPECT_EQ(mmp.tenjinManager->tenjin() != nullptr, c.tenjin);

        mmp.SendEvent("3_level_reached");
        EXPECT_EQ(app.AttributionEvents(),
                  c.tenjin ? std::vector<std::string>{"3_level_reached"} : std::vector<std::string>{});
        if (adjustStarted) {
            auto& adjust = dynamic_cast<sdk::AttributionJournal&>(*mmp.adjustManager->adjust());
            EXPECT_TRUE(adjust.events().empty()) << "milestones reach only the second service";
        }
    }
}

TEST_F(Attribution, DeferredDeepLinkFillsTheInstallRecord) {
    LaunchOptions options;
    ASSERT_EQ(
        options.overrides.Set("AttributionDeeplink",
                              R"({"campaign_name":"spring","ad_network":"house","clicked_tenjin_link":"TRUE",
                                             "site_id":"s-1","deferred_deeplink_url":"dropfort://level/3"})"),
        "");
    Launch app(prefs, options);
    const TenjinManager& tenjin = *app.root->mmpManager->tenjinManager;
    // False before the SDK is up, which shows that the later true comes from the delivered deep
    // link and not from a default.
    EXPECT_FALSE(tenjin.tenjinData.is_init);
    app.InitializeSdk();
    // Gives the deep link time to arrive; the record is read only after these frames.
    app.Run(0.2f);
    const TenjinData& d = tenjin.tenjinData;
    EXPECT_TRUE(d.is_init);
    EXPECT_EQ(d.campaign_name, "spring");
    EXPECT_EQ(d.ad_network, "house");
    EXPECT_EQ(d.site_id, "s-1");
    EXPECT_EQ(d.deferred_deeplink_url, "dropfort://level/3");
    EXPECT_EQ(d.campaign_id, "") << "absent members stay empty";
    // The link carries the text "TRUE", not a JSON boolean, so this also covers the conversion to
    // bool.
    EXPECT_TRUE(d.clicked_tenjin_link);
    EXPECT_TRUE(d.is_first_session);
    const auto j = d.ToJson();
    // Holds only if the JSON keeps insertion order: with sorted keys, "campaign_name" would come
    // before "is_init".
    EXPECT_EQ(j.begin().key(), "is_init");
    EXPECT_EQ(j["campaign_name"], "spring");
}

// The stored analytics answer reaches the services before the attribution-ready event, so a
// refusal holds back every event of the run, the 20th launch's included, with one log line.
TEST_F(Attribution, StoredAnalyticsConsentGatesEveryEventOfTheRun) {
    struct Case {
        const char* name;
        std::optional<bool> stored;  // none: never answered
        bool sent;
    };
    const Case cases[] = {
        {"never answered", std::nullopt, true}, {"given", true, true}, {"refused", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir install;
        {
            Launch before(install.File("prefs.sqlite3"));
            // The next launch adds one to the stored count, so 19 here makes it the 20th, the one
            // that has a milestone of its own. The enclosing block ends this launch before the
            // next one opens the same file.
            before.Data().SetPlayerLaunchCount(19);
            // Left unwritten for the "never answered" case, which must behave like a given consent
            // and not like a refusal.
            if (c.stored) before.Data().SetGdprAnalytics(*c.stored);
        }
        engine::LogCapture log;
        Launch app(install.File("prefs.sqlite3"));
        ASSERT_EQ(app.root->GetPlayerLaunchCount(), 20);
        app.InitializeSdk();
        app.root->OnGameStarted(1);
        app.root->OnGameFinished(true, 0);
        app.root->mmpManager->SendEvent("custom");
        auto& tenjin = dynamic_cast<sdk::AttributionJournal&>(*app.root->mmpManager->tenjinManager->tenjin());
        EXPECT_EQ(tenjin.optedIn(), c.sent);
        // In sending order: the launch milestone comes from InitializeSdk, the level milestone
        // from the finished first level, and "custom" from the direct call.
        const std::vector<std::string> all{"20_game_launch", "1_level_played", "custom"};
        EXPECT_EQ(app.AttributionEvents(), c.sent ? all : std::vector<std::string>{});
        // Three events are held back but one line is expected, so the message belongs to the run
        // and not to each event.
        EXPECT_EQ(log.Count("[TENJIN] consent refused: events are not sent"), c.sent ? 0u : 1u);
    }
}

// Without a key of its own the run has the build's: the second service starts and takes the
// milestones of a default run, the 20th launch's included.
TEST(AttributionKey, TheBuildsKeyStartsTheSecondServiceForItsMilestones) {
    LaunchOptions options;
    options.overrides = {};  // no attribution key of the run's own
    ASSERT_EQ(options.overrides.Set("URL_PROD", "http://127.0.0.1:9/v"), "");
    ASSERT_FALSE(engine::Settings::Get(TenjinManager::API_KEY_SETTING).is_null());
    EXPECT_EQ(TenjinManager::API_KEY(), DROPFORT_API_KEY);
    EXPECT_FALSE(TenjinManager::API_KEY().empty());
    TempDir install;
    {
        Launch app(install.File("prefs.sqlite3"), options);
        app.InitializeSdk();
        ASSERT_TRUE(app.root->mmpManager->tenjinManager->tenjin()->started());
        // Three wins give two milestones: level 1 counts as played, level 3 as reached, and level
        // 2 sends nothing.
        for (int level = 1; level <= 3; ++level) {
            app.root->OnGameStarted(level);
            app.root->OnGameFinished(true, 0);
        }
        EXPECT_EQ(app.AttributionEvents(), (std::vector<std::string>{"1_level_played", "3_level_reached"}));
        // Set after the levels and before this launch closes, so the following launch on the same
        // file counts as the 20th.
        app.Data().SetPlayerLaunchCount(19);
    }
    Launch twentieth(install.File("prefs.sqlite3"), options);
    twentieth.InitializeSdk();
    // The earlier level milestones are absent: the list holds just what this launch sent.
    EXPECT_EQ(twentieth.AttributionEvents(), std::vector<std::string>{"20_game_launch"});
}

TEST_F(Attribution, ConsentAndResumeReachTheSecondServiceOnce) {
    Launch app(prefs);
    app.InitializeSdk();
    MmpManager& mmp = *app.root->mmpManager;
    auto& tenjin = dynamic_cast<sdk::AttributionJournal&>(*mmp.tenjinManager->tenjin());
    mmp.SetConsent(false);
    EXPECT_FALSE(tenjin.optedIn());
    mmp.SetConsent(true);
    EXPECT_TRUE(tenjin.optedIn());

    // Opened after the first start, so the search below sees only lines written during the pause
    // and resume.
    engine::LogCapture log;
    app.engine.SetApplicationPaused(true);
    app.engine.SetApplicationPaused(false);
    EXPECT_FALSE(log.Contains("started again")) << "a resumed app does not start the service twice";
    EXPECT_TRUE(mmp.tenjinManager->tenjin()->started());
}

}  // namespace
