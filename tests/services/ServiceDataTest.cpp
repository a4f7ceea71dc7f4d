/*
 * Checks the player data kept between launches: defaults, key names, toggles, counters with their
 * milestones, and the revenue map. Each test opens a Launch on a preferences file in a temporary
 * folder and works from both ends, through QSDataManager and directly through engine::PlayerPrefs,
 * where the keys end in the version "1". Writing raw values sets up states that are slow or
 * impossible to reach through the manager, such as a toggle holding 5 or a counter just below its
 * limit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/services/ServiceHarness.h"

using namespace servicetest;

namespace {

class ServiceData : public ::testing::Test {
protected:
    TempDir folder;
    // Declared after `folder` because its initialiser uses it. Opening a second Launch on this
    // path acts as the next start of the same install.
    std::filesystem::path prefs = folder.File("prefs.sqlite3");
};

TEST_F(ServiceData, FreshInstallReadsTheDefaults) {
    Launch app(prefs);
    const QSDataManager& d = app.Data();
    EXPECT_TRUE(d.GetSoundEffect());
    EXPECT_TRUE(d.GetSoundMusic());
    EXPECT_TRUE(d.GetVibration());
    EXPECT_TRUE(d.GetGdprAds());
    EXPECT_TRUE(d.GetGdprAnalytics());
    EXPECT_FALSE(d.GetIosConsentFlowShown());
    // The language manager settles and stores the language at start-up, from the system's.
    EXPECT_EQ(d.GetAdvertisingId(), "");
    for (int count : {d.GetPlayerGameCount(), d.GetInterstitialsNb(), d.GetRewardedsNb(), d.GetLevelPlayed(),
                      d.GetLevelWon()})
        EXPECT_EQ(count, 0);
    EXPECT_TRUE(d.GetBrackenfallRevenue().empty());
}

TEST_F(ServiceData, ValuesAreStoredUnderTheirKeyFollowedByTheVersion) {
    Launch app(prefs);
    QSDataManager& d = app.Data();
    d.SetLanguage("FR");
    d.SetGdprAds(false);
    d.SetSoundMusic(false);
    d.SetBrackenfallRevenue({{"max", 0.25}});
    EXPECT_EQ(engine::PlayerPrefs::GetString("LANGUAGE1"), "FR");
    // The fallback of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("GDPR_ADS1", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SOUNDMUSIC1", -1), 0);
    // The test itself does not touch this counter: the launch counted itself.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("QS_PLAYER_LAUNCH_COUNT1"), 1);
    EXPECT_EQ(engine::PlayerPrefs::GetString("BRACKENFALL_REVENUE1"), R"({"max":0.25})");
    EXPECT_TRUE(engine::PlayerPrefs::HasKey("TIMESTAMP1"));
}

TEST_F(ServiceData, TogglesReadOnlyOneAsOnAndFlipEverythingElseToOne) {
    Launch app(prefs);
    QSDataManager& d = app.Data();
    struct Case {
        int stored;
        bool reads;
        int afterToggle;
    };
    // Exactly 1 means on. A stored 5 reads as off, so the toggle writes 1, not 0. The values are
    // written while the manager is running, so its getter must look at the preferences on each
    // call.
    for (const Case& c : {Case{1, true, 0}, Case{0, false, 1}, Case{5, false, 1}, Case{-1, false, 1}}) {
        engine::PlayerPrefs::SetInt("SOUNDMUSIC1", c.stored);
        EXPECT_EQ(d.GetSoundMusic(), c.reads) << c.stored;
        d.ToggleSoundMusic();
        EXPECT_EQ(engine::PlayerPrefs::GetInt("SOUNDMUSIC1"), c.afterToggle) << c.stored;
    }
}

TEST_F(ServiceData, FirstLaunchTimeIsWrittenOnce) {
    int32_t first = 0;
    {
        Launch app(prefs);
        first = engine::PlayerPrefs::GetInt("TIMESTAMP1");
        EXPECT_NEAR(first, QSDataManager::GetTimestamp(), 5);
        // Moves the stored time back by 1000 so that a second write would show: it would bring the
        // value close to `first` again.
        engine::PlayerPrefs::SetInt("TIMESTAMP1", first - 1000);
    }
    Launch again(prefs);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("TIMESTAMP1"), first - 1000);
    EXPECT_GE(again.Data().GetDiffTimestamp(), 1000);
}

TEST_F(ServiceData, CountersSendTheirMilestonesOnceEach) {
    struct Case {
        const char* what;
        std::function<void(QSDataManager&)> increment;
        int times;
        std::vector<std::string> events;
    };
    // The list of events is compared whole, so a repeated or additional event fails the row. Three
    // wins send "1_level_played" at the first and "3_level_reached" at the third, while five
    // losses send the played events for 1 and 5 and no reached event.
    const std::vector<Case> cases = {
        {"interstitials",
         [](QSDataManager& d) { d.IncrementInterstitialsNb(); },
         16,
         {"10_interstitials_watched", "15_interstitials_watched"}},
        {"rewardeds",
         [](QSDataManager& d) { d.IncrementRewardedsNb(); },
         8,
         {"2_rewardeds_watched", "5_rewardeds_watched", "7_rewardeds_watched"}},
        {"levels lost",
         [](QSDataManager& d) { d.IncrementLevelPlayed(false); },
         5,
         {"1_level_played", "5_level_played"}},
        {"levels won",
         [](QSDataManager& d) { d.IncrementLevelPlayed(true); },
         3,
         {"1_level_played", "3_level_reached"}},
    };
    for (const Case& c : cases) {
        // Each row gets an install of its own, so its counters start at zero and its events do not
        // mix with those of earlier rows.
        TempDir install;
        Launch app(install.File("prefs.sqlite3"));
        app.InitializeSdk();
        for (int i = 0; i < c.times; ++i) c.increment(app.Data());
        EXPECT_EQ(app.AttributionEvents(), c.events) << c.what;
    }
}

TEST_F(ServiceData, CountersAtTheTopStayThereInsteadOfOverflowing) {
    constexpr int TOP = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* key;
        std::function<void(QSDataManager&)> increment;
        std::function<int32_t(const QSDataManager&)> read;
    };
    const std::vector<Case> cases = {
        {"QS_PLAYER_LAUNCH_COUNT1", [](QSDataManager& d) { d.IncrementPlayerLaunchCount(); },
         [](const QSDataManager& d) { return d.GetPlayerLaunchCount(); }},
        {"QS_PLAYER_GAME_COUNT1", [](QSDataManager& d) { d.IncrementPlayerGameCount(); },
         [](const QSDataManager& d) { return d.GetPlayerGameCount(); }},
        {"LEVEL_PLAYED1", [](QSDataManager& d) { d.IncrementLevelPlayed(false); },
         [](const QSDataManager& d) { return d.GetLevelPlayed(); }},
    };
    Launch app(prefs);
    for (const Case& c : cases) {
        // The first increment reaches 2147483647 and the second must leave it there. Signed
        // overflow is undefined in C++, so the counter has to be held back before the addition,
        // not corrected after it.
        engine::PlayerPrefs::SetInt(c.key, TOP - 1);
        c.increment(app.Data());
        c.increment(app.Data());
        EXPECT_EQ(c.read(app.Data()), TOP) << c.key;
    }
}

TEST_F(ServiceData, LostLevelCountsAsPlayedAndNotWon) {
    Launch app(prefs);
    app.Data().IncrementLevelPlayed(false);
    app.Data().IncrementLevelPlayed(true);
    EXPECT_EQ(app.Data().GetLevelPlayed(), 2);
    EXPECT_EQ(app.Data().GetLevelWon(), 1);
}

TEST_F(ServiceData, StoredRevenueMapThatIsNotAMapOfNumbersReadsAsEmptyAndIsLogged) {
    Launch app(prefs);
    struct Case {
        const char* stored;
        std::map<std::string, double> reads;
        bool logged;
    };
    // An empty object is a valid map and logs nothing. The last three rows fail in different ways:
    // not JSON, an array instead of an object, and a value that is not a number. The whole number
    // 2 is accepted and reads as 2.0.
    const Case cases[] = {
        {R"({"a":1.5,"b":2})", {{"a", 1.5}, {"b", 2}}, false},
        {"{}", {}, false},
        {"{not json", {}, true},
        {"[1,2]", {}, true},
        {R"({"a":"much"})", {}, true},
    };
    for (const Case& c : cases) {
        engine::PlayerPrefs::SetString("BRACKENFALL_REVENUE1", c.stored);
        // Made anew for each row, so a message from an earlier row cannot satisfy this one.
        engine::LogCapture log;
        EXPECT_EQ(app.Data().GetBrackenfallRevenue(), c.reads) << c.stored;
        EXPECT_EQ(log.Contains("BRACKENFALL_REVENUE"), c.logged) << c.stored;
    }
    // The ads manager sets its formats up over a damaged map all the same.
    app.InitializeSdk();
    // The stored value is still the one from the last row, {"a":"much"}, so the manager starts
    // from an empty map here.
    EXPECT_TRUE(app.Ads().isEnableInterstitial());
    EXPECT_TRUE(app.Ads().tooSmallRevenuesBF().empty());
}

}  // namespace
