/*
 * Drives the analytics session through its life and reads back what the local server stored. A
 * session opens at the start, gathers games, events, ad revenue and frame times, and is posted and
 * closed by a pause or a quit; a resume opens the next one. Tests advance game time by fixed frame
 * steps, so durations and frame rates can be worked out by hand. A request has to be completed, by
 * Settle or before exit, before the stored sessions are read.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "engine/platform/WebRequestModule.h"
#include "tests/services/RequestManagerTestSupport.h"

using analytics_test::Members;
using analytics_test::ServiceRig;
using analytics_test::StoredSessions;
using dropfort::test::GamesApiServer;
using nlohmann::ordered_json;

namespace {

// Quarter seconds add up exactly, so play times come out whole.
constexpr float DT = 0.25f;

class AnalyticsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.started()); }

    // Pauses the app and returns the sessions the server holds once the post arrived.
    std::vector<ordered_json> PauseAndCollect() {
        // The pause queues the post and closes the session; Settle then has to finish the request
        // before the server can hold it. The server keeps what earlier pauses sent, so a second
        // call in the same test returns both sessions, oldest first.
        rig.engine.SetApplicationPaused(true);
        EXPECT_TRUE(rig.Settle(DT));
        return StoredSessions(server);
    }

    // Declared before the rig, whose initializer needs the address of the running server.
    GamesApiServer server;
    ServiceRig rig{server.baseUrl()};
};

TEST_F(AnalyticsManagerTest, SessionAfterAWonAndALostGameCarriesEveryMemberInOrder) {
    rig.data->SetPlayerSample("1-control");
    rig.data->SetAdvertisingId("ad-id-1");
    rig.ads->isConsentFlowShown = true;
    rig.ads->consentFlowStatus = 3;
    rig.tenjin->tenjinData.is_init = true;
    rig.tenjin->tenjinData.campaign_name = "spring";
    rig.engine.Frames(12, DT);  // 10 load frames (2.5 s), then 2 frames without ads
    rig.analytics->OnGameStarted(3);
    rig.engine.Frames(4, DT);
    rig.analytics->OnGameFinished(true, 12.5f);
    rig.analytics->OnGameStarted(4);
    rig.analytics->InterstitialShow();
    rig.analytics->InterstitialShow();
    rig.analytics->BannerClick();
    rig.analytics->AddCustomEvent(15, 2);
    // Pushed straight into the session, past the event counters. That is why the post holds two
    // interstitial_show events but one revenue record.
    rig.analytics->GetSession().ads_interstitial.push_back(
        {0.5f, "FR", "HouseNetwork", "unit-1", "net-place", "home", "creative-9"});
    rig.engine.Frames(2, DT);
    rig.analytics->OnGameFinished(false);
    rig.engine.Frames(4, DT);  // time after the last game does not count as its play time

    const auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& app = sessions[0];
    // The ordered JSON type keeps members in the order they were written, so this comparison fails
    // on a changed order as well as on a missing or additional member.
    EXPECT_EQ(Members(app), (std::vector<std::string>{
                                "device_key", "device_platform", "device_advertising_id", "device_model",
                                "device_os_version", "device_memory_size", "device_processor_count",
                                "device_processor_frequency", "device_processor_type", "game_key",
                                "game_version", "game_ab_testing", "sdk_version", "session"}));
    EXPECT_EQ(app["device_key"], engine::SystemInfo::deviceUniqueIdentifier());
    EXPECT_EQ(app["device_platform"], 2);
    EXPECT_EQ(app["device_advertising_id"], "ad-id-1");
    EXPECT_EQ(app["game_key"], ServiceRig::GAME_KEY);
    EXPECT_EQ(app["game_ab_testing"], "1-control");
    EXPECT_EQ(app["device_model"], engine::SystemInfo::deviceModel());
    EXPECT_EQ(app["device_os_version"], engine::SystemInfo::operatingSystem());
    EXPECT_EQ(app["device_memory_size"], engine::SystemInfo::systemMemorySize());
    EXPECT_EQ(app["device_processor_count"], engine::SystemInfo::processorCount());
    EXPECT_EQ(app["game_version"], engine::Application::version());
    EXPECT_EQ(app["sdk_version"], "1.40.0");

    const ordered_json& s = app["session"];
    EXPECT_EQ(Members(s), (std::vector<std::string>{"key",
                                                    "is_first",
                                                    "is_consent_flow_shown",
                                                    "consent_flow_status",
                                                    "nb_start",
                                                    "nb_win",
                                                    "nb_lose",
                                                    "playtime",
                                                    "time_load",
                                                    "time_no_ads",
                                                    "time_ads",
                                                    "fps",
                                                    "fps_no_ads",
                                                    "fps_ads",
                                                    "app_tracking_status",
                                                    "push_notif_status",
                                                    "tenjin",
                                                    "bundleID",
                                                    "mmp",
                                                    "mediation",
                                                    "installerName",
                                                    "events",
                                                    "games",
                                                    "ads_interstitial",
                                                    "ads_rewarded",
                                                    "ads_banner"}));
    // The key has the form of a random (version 4) UUID: the third group starts with 4 and the
    // fourth with 8, 9, a or b.
    EXPECT_TRUE(
        std::regex_match(s["key"].get<std::string>(),
                         std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << s["key"];
    EXPECT_EQ(s["is_first"], true);  // the first launch of these preferences
    EXPECT_EQ(s["is_consent_flow_shown"], true);
    EXPECT_EQ(s["consent_flow_status"], 3);
    // Counts games still open, not games ever started: two were started, and each finish moved one
    // over to nb_win or nb_lose.
    EXPECT_EQ(s["nb_start"], 0);
    EXPECT_EQ(s["nb_win"], 1);
    EXPECT_EQ(s["nb_lose"], 1);
    // The session opened at the start (game time 0.25 s) and ended at 5.5 s.
    EXPECT_EQ(s["playtime"], 5250);
    EXPECT_EQ(s["time_load"], 2);  // 2.5 s, halves to even
    // 12 frames of 0.25 s after loading make 3 s, and 12 frames over 3 s give the rate of 4 below.
    EXPECT_EQ(s["time_no_ads"], 3);
    EXPECT_EQ(s["time_ads"], 0);
    EXPECT_EQ(s["fps"], 4);
    EXPECT_EQ(s["fps_no_ads"], 4);
    EXPECT_EQ(s["fps_ads"], 0);
    EXPECT_EQ(s["app_tracking_status"], "");
    EXPECT_EQ(s["push_notif_status"], "");
    EXPECT_EQ(s["bundleID"], engine::Application::identifier());
    EXPECT_EQ(s["mmp"], "ADJUST");
    EXPECT_EQ(s["mediation"], "APPLOVIN");
    EXPECT_EQ(s["tenjin"].dump(), rig.tenjin->tenjinData.ToJson().dump());
    EXPECT_EQ(s["tenjin"]["campaign_name"], "spring");
    EXPECT_EQ(s["installerName"], engine::Application::installerName());
    // Events appear in the order of their first use, not alphabetically, and a repeated event adds
    // to its count. The custom event's number becomes part of its name and its amount becomes the
    // count.
    EXPECT_EQ(s["events"].dump(), R"({"interstitial_show":2,"banner_click":1,"custom_event_15":2})");

    ASSERT_EQ(s["games"].size(), 2u);
    const ordered_json& won = s["games"][0];
    const ordered_json& lost = s["games"][1];
    EXPECT_EQ(Members(won), (std::vector<std::string>{"level", "score", "status", "playtime"}));
    EXPECT_EQ(won["level"], 3);
    EXPECT_FLOAT_EQ(won["score"].get<float>(), 12.5f);
    EXPECT_EQ(won["status"], "WIN");
    // Play times are in milliseconds: 4 frames of 0.25 s here, and 2 frames for the lost game.
    EXPECT_EQ(won["playtime"], 1000);
    EXPECT_EQ(lost["level"], 4);
    EXPECT_EQ(lost["status"], "LOSE");
    EXPECT_EQ(lost["playtime"], 500);

    ASSERT_EQ(s["ads_interstitial"].size(), 1u);
    const ordered_json& ad = s["ads_interstitial"][0];
    EXPECT_EQ(Members(ad), (std::vector<std::string>{"revenue", "country_code", "network_name", "ad_unit_id",
                                                     "network_placement", "placement", "creative_id"}));
    EXPECT_FLOAT_EQ(ad["revenue"].get<float>(), 0.5f);
    EXPECT_EQ(ad["creative_id"], "creative-9");
    EXPECT_TRUE(s["ads_rewarded"].empty());
    EXPECT_TRUE(s["ads_banner"].empty());
}

// The deferred deep link comes a while after the first session opened: the posted session
// carries the record as it stands at the post.
TEST_F(AnalyticsManagerTest, PostedSessionCarriesTheAttributionRecordThatArrivedAfterItOpened) {
    rig.engine.Frames(3, DT);
    // The session must already be open here; otherwise the test would also pass if the record were
    // copied at opening.
    ASSERT_TRUE(rig.analytics->hasSession());
    // A reference to the live record, so the comparison after the post uses the same values the
    // session was written from.
    TenjinData& record = rig.tenjin->tenjinData;
    record.is_init = true;
    record.campaign_name = "spring";
    record.ad_network = "house";
    record.is_first_session = true;
    rig.engine.Frames(2, DT);

    const auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& tenjin = sessions[0]["session"]["tenjin"];
    EXPECT_EQ(tenjin.dump(), record.ToJson().dump());
    EXPECT_EQ(tenjin["campaign_name"], "spring");
    EXPECT_EQ(tenjin["is_init"], true);
}

TEST_F(AnalyticsManagerTest, TwoPausesWithoutAResumeSendOneSessionAndAResumeOpensANewOne) {
    rig.engine.Frames(3, DT);
    rig.engine.SetApplicationPaused(true);
    // The first pause already took the session, so this one finds nothing to send and the server
    // ends up with one.
    rig.engine.SetApplicationPaused(true);
    ASSERT_TRUE(rig.Settle(DT));
    auto sessions = StoredSessions(server);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_FALSE(rig.analytics->hasSession());

    rig.engine.SetApplicationPaused(false);
    // The resume itself opens the session; no frame has to run in between.
    EXPECT_TRUE(rig.analytics->hasSession());
    rig.engine.Frames(2, DT);
    sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 2u);
    EXPECT_NE(sessions[0]["session"]["key"], sessions[1]["session"]["key"]);
}

TEST_F(AnalyticsManagerTest, GameOpenAtAPauseIsReportedWithoutStatusAndItsLaterFinishChangesNothing) {
    // The first frame opens the session, which has to exist before a game can be recorded in it.
    rig.engine.Frame(DT);
    rig.analytics->OnGameStarted(7);
    rig.engine.Frames(4, DT);
    auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& first = sessions[0]["session"];
    EXPECT_EQ(first["nb_start"], 1);
    ASSERT_EQ(first["games"].size(), 1u);
    EXPECT_TRUE(first["games"][0]["status"].is_null());
    EXPECT_EQ(first["games"][0]["level"], 7);
    EXPECT_GE(first["games"][0]["playtime"].get<int>(), 1000);  // running until the post

    rig.engine.SetApplicationPaused(false);
    // The game belonged to the session already posted. The new session has no open game, so this
    // win is dropped: neither a game entry nor nb_win appears.
    rig.analytics->OnGameFinished(true, 3);
    sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 2u);
    const ordered_json& second = sessions[1]["session"];
    EXPECT_TRUE(second["games"].empty());
    EXPECT_EQ(second["nb_start"], 0);
    EXPECT_EQ(second["nb_win"], 0);
    EXPECT_EQ(second["nb_lose"], 0);
}

// Both ends of the range are valid. A key outside it is ignored without leaving an entry, so the
// events stay an empty object.
TEST_F(AnalyticsManagerTest, CustomEventsTakeKeysFromZeroToFifteenOnly) {
    struct Case {
        int key;
        int amount;
        const char* expected;  // the session's events after the call
    };
    const Case cases[] = {
        {-1, 1, "{}"},
        {16, 1, "{}"},
        {0, 1, R"({"custom_event_0":1})"},
        {15, 2, R"({"custom_event_15":2})"},
    };
    rig.engine.Frame(DT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Clearing first lets each expected text hold just the event of its own case.
        rig.analytics->GetSession().events.clear();
        rig.analytics->AddCustomEvent(c.key, c.amount);
        EXPECT_EQ(ordered_json(rig.analytics->GetSession().events).dump(), c.expected);
    }
    // The last case left custom_event_15 at 2, so two more calls with an amount of 2 bring it to
    // 6.
    rig.analytics->AddCustomEvent(15, 2);
    rig.analytics->AddCustomEvent(15, 2);
    EXPECT_EQ(rig.analytics->GetSession().events["custom_event_15"], 6);
}

TEST_F(AnalyticsManagerTest, SessionWithoutCountedFramesReportsFrameRatesZero) {
    // Load frames are left out of the frame counts, so both the number of frames and their time
    // are zero at the pause. The rates then have to come out as 0 instead of a division by zero.
    rig.engine.Frame(DT);  // the start and one load frame
    const auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& s = sessions[0]["session"];
    EXPECT_EQ(s["fps"], 0);
    EXPECT_EQ(s["fps_no_ads"], 0);
    EXPECT_EQ(s["fps_ads"], 0);
    EXPECT_EQ(s["time_no_ads"], 0);
}

TEST_F(AnalyticsManagerTest, FramesWhileAnInterstitialShowsCountApartWithItsEventsAndRevenue) {
    using sdk::AdFormat;
    rig.mediation->FireInitialized();
    rig.engine.Frames(AnalyticsManager::TIME_LOAD_NB + 4, DT);  // then 4 frames without ads: 1 s
    rig.mediation->FireLoaded(AdFormat::Interstitial, ServiceRig::INTERSTITIAL);
    rig.engine.Frame(DT);
    sdk::AdInfo paid;
    paid.networkName = "HouseNetwork";
    paid.revenue = 0.25;
    // Fired callbacks wait for the next frame, so display, click and payment are all delivered by
    // the single frame below, in this order.
    rig.mediation->FireDisplayed(AdFormat::Interstitial, ServiceRig::INTERSTITIAL);
    rig.mediation->FireClicked(AdFormat::Interstitial, ServiceRig::INTERSTITIAL);
    rig.mediation->FireRevenuePaid(AdFormat::Interstitial, ServiceRig::INTERSTITIAL, paid);
    rig.engine.Frame(1.0f / 30);  // delivers them: the interstitial is on screen from here
    ASSERT_TRUE(rig.ads->interstitialVisible());
    rig.engine.Frames(7, 1.0f / 30);
    // Delivered by the next frame, which therefore counts as time without ads. Counted with the ad
    // frames it would give 9 frames in about 0.52 s, a rate of 17 instead of 30.
    rig.mediation->FireHidden(AdFormat::Interstitial, ServiceRig::INTERSTITIAL);
    rig.engine.Frame(DT);

    const auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& s = sessions[0]["session"];
    EXPECT_EQ(s["fps_ads"], 30);  // 8 frames of 1/30 s
    // 8 frames of 1/30 s last about 0.27 s, which rounds to 0. The rate of 30 shows that it is
    // computed from the unrounded time.
    EXPECT_EQ(s["time_ads"], 0);
    EXPECT_EQ(s["events"]["interstitial_show"], 1);
    EXPECT_EQ(s["events"]["interstitial_click"], 1);
    // This record comes from the payment callback, while the two counts above come from the
    // display and click callbacks.
    ASSERT_EQ(s["ads_interstitial"].size(), 1u);
    EXPECT_EQ(s["ads_interstitial"][0]["network_name"], "HouseNetwork");
    EXPECT_FLOAT_EQ(s["ads_interstitial"][0]["revenue"].get<float>(), 0.25f);
}

// Adjust takes precedence when both services are configured, and with neither the name is empty.
// The configuration changes after the start, so GetMMP has to read it on each call rather than
// keep an earlier result.
TEST(AnalyticsManagerMmpTest, TheReportedAttributionServiceFollowsTheConfiguration) {
    struct Case {
        bool adjust;
        bool tenjin;
        const char* mmp;
    };
    const Case cases[] = {
        {true, true, "ADJUST"}, {true, false, "ADJUST"}, {false, true, "TENJIN"}, {false, false, ""}};
    ServiceRig rig("http://127.0.0.1:9/v");
    rig.engine.Frame(DT);
    for (const Case& c : cases) {
        rig.config->MmpAdjust = c.adjust;
        rig.config->MmpTenjin = c.tenjin;
        EXPECT_EQ(rig.analytics->GetMMP(), c.mmp);
    }
}

// The JSON library throws by default when it writes a string that is not valid UTF-8, which would
// lose the whole session over one bad text. Here each bad byte becomes U+FFFD, written as the
// bytes EF BF BD, and the text around it is kept.
TEST_F(AnalyticsManagerTest, TextsThatAreNotUtf8AreSentWithReplacementCharacters) {
    rig.tenjin->tenjinData.referrer = "utm_source=caf\xe9";  // Latin-1 from a deep link
    rig.engine.Frame(DT);
    rig.analytics->GetSession().ads_banner.push_back({0.001f, "DE", "Net\xff", "unit", "", "menu", "c"});
    rig.analytics->AddEvent("banner_show");
    // Writing the JSON does not close the session: the pause below still posts it.
    const std::string written = rig.analytics->GetSessionJson();
    EXPECT_TRUE(ordered_json::accept(written)) << written;

    const auto sessions = PauseAndCollect();
    ASSERT_EQ(sessions.size(), 1u);
    const ordered_json& s = sessions[0]["session"];
    EXPECT_EQ(s["tenjin"]["referrer"], "utm_source=caf\xef\xbf\xbd");
    EXPECT_EQ(s["ads_banner"][0]["network_name"], "Net\xef\xbf\xbd");
    EXPECT_EQ(s["events"]["banner_show"], 1);
    EXPECT_FALSE(rig.analytics->hasSession());
}

// A quit posts the session as a pause does, including a game that is still open.
TEST_F(AnalyticsManagerTest, QuitSendsTheSession) {
    rig.engine.Frames(3, DT);
    rig.analytics->OnGameStarted(2);
    rig.engine.Quit();
    EXPECT_TRUE(rig.analytics->isQuitting);
    // No more frames run after the quit, so the pending post is completed here instead of by
    // Settle. Without this step the server could be read before the session arrives.
    rig.engine.Module<engine::WebRequestModule>().FinishBeforeExit(10);
    const auto sessions = StoredSessions(server);
    ASSERT_EQ(sessions.size(), 1u);
    EXPECT_EQ(sessions[0]["session"]["games"][0]["level"], 2);
}

}  // namespace
