/*
 * Starts the whole service layer through Launch and checks what the root guarantees to the game:
 * filled manager slots, one surviving root, counted launches and games, milestone events, and a
 * configuration that obeys the install mode and the run's overrides. Launch builds the root and
 * runs the first frame inside its constructor, so log captures and options have to be ready before
 * it. Launches over one preferences file behave as successive runs of the app, which is how the
 * launch counter is driven.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/I18nElement.h"
#include "services/ABTestingManager.h"
#include "services/AnalyticsManager.h"
#include "services/FBManager.h"
#include "services/GdprManager.h"
#include "services/I18nManager.h"
#include "services/MmpManager.h"
#include "services/NoInternetManager.h"
#include "services/PushNotificationManager.h"
#include "services/RateManager.h"
#include "services/RequestManager.h"
#include "services/SettingManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"
#include "tests/services/ServiceHarness.h"

using namespace servicetest;

namespace {

class ServiceRoot : public ::testing::Test {
protected:
    TempDir folder;
    // Declared after folder because its initialiser calls folder.File, and members are initialised
    // in declaration order.
    std::filesystem::path prefs = folder.File("prefs.sqlite3");
};

TEST_F(ServiceRoot, TemplateCreatesOneRootWhoseManagersAllTakeTheirSlots) {
    engine::LogCapture log;
    Launch app(prefs);
    ASSERT_TRUE(app.root);
    EXPECT_EQ(log.Count("[Ludokit] QSManager : Initialize !"), 1u);
    EXPECT_TRUE(app.root->gameObject().persistent());
    EXPECT_TRUE(BaseManager::qsManager() == app.root);
    // The root must hold the cached object itself, not an equal copy; otherwise edits made by
    // LaunchOptions::configure would not reach it.
    EXPECT_TRUE(app.root->qsConfig == app.config);
    const QSManager& r = *app.root;
    const std::vector<std::pair<const char*, bool>> slots = {
        {"abTestingManager", bool(r.abTestingManager)},
        {"adsManager", bool(r.adsManager)},
        {"analyticsManager", bool(r.analyticsManager)},
        {"fbManager", bool(r.fbManager)},
        {"gdprManager", bool(r.gdprManager)},
        {"i18nManager", bool(r.i18nManager)},
        {"mmpManager", bool(r.mmpManager)},
        {"noInternetManager", bool(r.noInternetManager)},
        {"pushNotificationManager", bool(r.pushNotificationManager)},
        {"rateManager", bool(r.rateManager)},
        {"requestManager", bool(r.requestManager)},
        {"settingManager", bool(r.settingManager)},
        {"soundManager", bool(r.soundManager)},
        {"vibrationManager", bool(r.vibrationManager)},
        {"dataManager", bool(r.dataManager)},
    };
    for (const auto& [name, filled] : slots) EXPECT_TRUE(filled) << name;
    for (const auto* c : r.gameObject().GetComponentsInChildren<engine::Behaviour>(true))
        // Translated texts are service components too, but run at the default order like any text.
        if ((dynamic_cast<const BaseManager*>(c) && !dynamic_cast<const I18nElement*>(c)) ||
            dynamic_cast<const QSDataManager*>(c)) {
            // The accepted orders run from -20 to -10, both ends included. QSDataManager has its
            // own cast in the condition, so it is held to the same range whether or not it derives
            // from BaseManager.
            EXPECT_LE(c->executionOrder(), -10) << c->name();
            EXPECT_GE(c->executionOrder(), -20) << c->name();
        }
}

TEST_F(ServiceRoot, SecondTreeAndSceneLoadsLeaveTheRootAndItsCountersAlone) {
    Launch app(prefs);
    // A running game gives the root state to lose: a replaced or restarted root would show in the
    // counts and in HasGameStarted below.
    app.root->OnGameStarted(1);
    ASSERT_EQ(app.Data().GetPlayerGameCount(), 1);

    engine::Instantiate(engine::Resources::Load<engine::Prefab>("QSManager"));
    // Stands in for a scene load: persistent objects stay, and the frame after it lets the
    // removals finish before the roots are counted.
    app.engine.DestroyNonPersistent();
    app.Frame();
    size_t roots = 0;
    for (engine::GameObject* o : app.engine.RootObjects())
        if (o->GetComponent<QSManager>()) ++roots;
    EXPECT_EQ(roots, 1u);
    EXPECT_TRUE(QSManager::instance == app.root);
    EXPECT_TRUE(app.root->dataManager && app.root->dataManager->gameObject().IsAlive());
    EXPECT_EQ(app.Data().GetPlayerLaunchCount(), 1);
    EXPECT_EQ(app.Data().GetPlayerGameCount(), 1);
    EXPECT_TRUE(app.root->HasGameStarted());
}

TEST_F(ServiceRoot, LaunchesAreCountedAndTheTwentiethSendsItsEventOnceTheServicesAreUp) {
    // Each pass destroys its Launch before the next one opens the same file, so pass 20 finds 19
    // launches stored and counts itself as the twentieth. Pass 21 shows that the event is tied to
    // that exact count and is not repeated from 20 on.
    for (int launch = 1; launch <= 21; ++launch) {
        Launch app(prefs);
        EXPECT_EQ(app.root->GetPlayerLaunchCount(), launch);
        EXPECT_EQ(app.root->IsFirstTimeAppLaunched(), launch == 1);
        app.Run(0.5f);
        EXPECT_TRUE(app.AttributionEvents().empty()) << "nothing before the SDK is up, launch " << launch;
        app.InitializeSdk();
        app.Run(0.5f);
        const auto events = app.AttributionEvents();
        const auto sent = std::count(events.begin(), events.end(), "20_game_launch");
        EXPECT_EQ(sent, launch == 20 ? 1 : 0) << "launch " << launch;
    }
}

TEST_F(ServiceRoot, GamesAlternateStartAndFinishAndFinishedLevelsSendTheirMilestones) {
    Launch app(prefs);
    app.InitializeSdk();
    QSManager& root = *app.root;

    root.OnGameFinished(true, 0);
    EXPECT_EQ(app.Data().GetLevelPlayed(), 0) << "no finish without a start";
    EXPECT_TRUE(root.analyticsManager->GetSession().games.empty());

    // The second start comes while level 3 is running and is ignored: the count stays 1 and the
    // session keeps level 3, not 4.
    root.OnGameStarted(3);
    root.OnGameStarted(4);
    EXPECT_EQ(app.Data().GetPlayerGameCount(), 1);
    ASSERT_EQ(root.analyticsManager->GetSession().games.size(), 1u);
    EXPECT_EQ(root.analyticsManager->GetSession().games[0]->level, 3);

    // The first call ends the game, so the repeated one finds none running. One win is recorded,
    // and the exact comparison of the event list would also catch a milestone sent twice.
    root.OnGameFinished(true, 12);
    root.OnGameFinished(true, 12);
    EXPECT_FALSE(root.HasGameStarted());
    EXPECT_EQ(app.Data().GetLevelPlayed(), 1);
    EXPECT_EQ(app.Data().GetLevelWon(), 1);
    EXPECT_EQ(app.AttributionEvents(), std::vector<std::string>{"1_level_played"});
}

TEST_F(ServiceRoot, StoreBuildSwitchesDiagnosticsOffWhateverTheConfigurationSays) {
    struct Case {
        engine::ApplicationInstallMode mode;
        bool verbose;
        bool sampleLogged;
    };
    const Case cases[] = {
        {engine::ApplicationInstallMode::DeveloperBuild, true, true},
        {engine::ApplicationInstallMode::Store, false, false},
        {engine::ApplicationInstallMode::Adhoc, false, false},
    };
    for (const Case& c : cases) {
        TempDir install;
        // The root reads the install mode on its creation, in the engine the launch makes.
        LaunchOptions options;
        options.configure = [](QSConfig& config) {
            config.activeLogs = QSLogCategories::ApplovinMax | QSLogCategories::LKRequests;
            config.ABDebugLog = true;
        };
        ASSERT_EQ(options.overrides.Set("InstallMode", std::string(engine::EnumToString(c.mode))), "");
        engine::LogCapture log;
        Launch app(install.File("prefs.sqlite3"), options);
        EXPECT_EQ(app.ads->verboseLogging(), c.verbose);
        EXPECT_EQ(log.Contains("[AB Testing] : "), c.sampleLogged);
        // For Store and Adhoc the flags are cleared in the configuration object itself, so later
        // readers of activeLogs see None too.
        EXPECT_EQ(app.config->activeLogs == QSLogCategories::None, !c.verbose);
    }
}

TEST_F(ServiceRoot, RunOverridesReachTheConfigurationAsItsFieldsTypes) {
    LaunchOptions options;
    ASSERT_EQ(options.overrides.Set("InterstitialInterval", "0"), "");
    ASSERT_EQ(options.overrides.Set("ABSamples", R"(["a","b"])"), "");
    ASSERT_EQ(options.overrides.Set("activeLogs", R"(["ApplovinMax"])"), "");
    // Refused values must leave the accepted ones standing: InterstitialInterval still reads 0
    // after "soon", and activeLogs still turns on verbose logging after the unknown name.
    EXPECT_NE(options.overrides.Set("InterstitialInterval", "soon"), "");
    EXPECT_NE(options.overrides.Set("activeLogs", R"(["Everything"])"), "");
    Launch app(prefs, options);
    EXPECT_EQ(app.config->InterstitialInterval, 0.0f);
    EXPECT_EQ(app.config->ABSamples, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(app.ads->verboseLogging());
}

TEST_F(ServiceRoot, SocialSdkStartsWithAnIdAndItsVisibilityDrivesGameTime) {
    {
        // The inner scope ends the first launch before the second starts; both are reached through
        // the same static Sdks::Current.
        engine::LogCapture log;
        Launch app(prefs, {[](QSConfig& c) { c.FbAppId = ""; }});
        app.Run(0.2f);
        EXPECT_EQ(log.Count("[Ludokit][CONFIG][Facebook] not init"), 1u);
        EXPECT_FALSE(sdk::Sdks::Current().social().IsInitialized());
        app.engine.SetApplicationPaused(true);
        EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "no id: the social SDK does not touch time";
    }
    Launch app(prefs, {[](QSConfig& c) { c.FbAppId = "social-app"; }});
    app.Run(0.2f);
    sdk::Social& social = sdk::Sdks::Current().social();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(social.activations(), 1);
    // With an id, pausing the application takes timeScale to 0 through the social SDK's
    // visibility, and returning gives back 1.
    app.engine.SetApplicationPaused(true);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    app.engine.SetApplicationPaused(false);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
