/*
 * Exercises the mediation double that other tests script in place of an ad SDK. Its calls play the
 * app's side and are recorded with their arguments and whether they were accepted; its Fire
 * methods play the SDK's side and queue events. A queued event changes the state and reaches its
 * listeners only when the engine runs its next frame, so the tests fire, check that nothing has
 * happened yet, step one frame and look again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/ScriptedMediation.h"
#include "tests/support/TraceLog.h"

using namespace sdk;
using sdktest::FRAME;

namespace {

class ScriptedMediationTest : public ::testing::Test {
protected:
    // Initialised, as the service layer finds it once the SDK has reported in.
    void Initialise() {
        // InitializeSdk is the app's request and FireInitialized the SDK's answer. The answer is
        // only queued, so without the frame the calls that follow would still be refused.
        sdk.InitializeSdk();
        sdk.FireInitialized();
        engine.Frame(FRAME);
    }
    engine::Engine engine;
    // Declared after the engine, so it is built once the engine exists and destroyed before the
    // engine goes.
    ScriptedMediation sdk;
};

TEST_F(ScriptedMediationTest, FiredEventsArriveInTheNextFrameWithTheirStateAndTrace) {
    dropfort::test::TraceLog trace;
    std::vector<std::string> heard;
    sdk.onSdkInitialized.Add([&](const SdkConfiguration& c) {
        heard.push_back("init " + c.countryCode + " " + ConsentDialogStateName(c.consentDialogState));
    });
    sdk.interstitial.onLoaded.Add([&](const std::string& id, const AdInfo& info) {
        // Readiness is asked from inside the handler: the state must be updated before the
        // listeners are told, or this would record "ready=no".
        heard.push_back("loaded " + id + " " + info.networkName +
                        " ready=" + (sdk.IsInterstitialReady(id) ? "yes" : "no"));
    });
    sdk.rewarded.onReceivedReward.Add([&](const std::string& id, const AdReward& r, const AdInfo&) {
        heard.push_back("reward " + id + " " + r.label + " " + std::to_string(r.amount));
    });

    sdk.InitializeSdk();
    sdk.FireInitialized({"FR", ConsentDialogState::Applies});
    EXPECT_TRUE(heard.empty()) << "nothing is delivered inside the call";
    EXPECT_FALSE(sdk.IsInitialized());
    engine.Frame(FRAME);
    EXPECT_TRUE(sdk.IsInitialized());

    AdInfo info;
    info.networkName = "Net";
    sdk.FireLoaded(AdFormat::Interstitial, "inter-1", info);
    sdk.FireReward("rew-1", {"coins", 5});
    // Firing the load does not make the ad ready; delivery does, one frame later.
    EXPECT_FALSE(sdk.IsInterstitialReady("inter-1"));
    engine.Frame(FRAME);

    EXPECT_EQ(heard, (std::vector<std::string>{"init FR Applies", "loaded inter-1 Net ready=yes",
                                               "reward rew-1 coins 5"}));
    // Each traced event becomes one text, its two fields joined by a comma. The order matches the
    // firing order, although three different event sources are involved.
    EXPECT_EQ(trace.Of("ad", {"format", "name"}),
              (std::vector<std::string>{"sdk,initialized", "interstitial,loaded", "rewarded,reward"}));
}

TEST_F(ScriptedMediationTest, RecordsEveryCallAndNeverTheKey) {
    sdk.SetSdkKey("a-secret-key-of-the-account");
    sdk.SetUserId("device-42");
    sdk.SetVerboseLogging(true);
    Initialise();
    sdk.SetHasUserConsent(false);
    sdk.SetIsAgeRestrictedUser(false);
    sdk.CreateBanner("ban-1", BannerPosition::BottomCenter, "MY_BANNER_PLACEMENT");
    sdk.ShowBanner("ban-1");
    sdk.ShowMediationDebugger();

    std::vector<std::string> seen;
    // A call is written as method(arg; extra), and the "; extra" part is left out when it is
    // empty. CreateBanner folds both position and placement into `extra`.
    for (const auto& c : sdk.calls())
        seen.push_back(c.method + "(" + c.arg + (c.extra.empty() ? "" : "; " + c.extra) + ")");
    // The key appears only as "<set>", while the user id is recorded in full. FireInitialized,
    // which Initialise() also runs, is missing from the list because it is the SDK's side and not
    // a call by the app.
    EXPECT_EQ(seen, (std::vector<std::string>{"SetSdkKey(<set>)", "SetUserId(device-42)",
                                              "SetVerboseLogging(true)", "InitializeSdk()",
                                              "SetHasUserConsent(false)", "SetIsAgeRestrictedUser(false)",
                                              "CreateBanner(ban-1; BottomCenter MY_BANNER_PLACEMENT)",
                                              "ShowBanner(ban-1)", "ShowMediationDebugger()"}));
    EXPECT_TRUE(sdk.sdkKeySet());
    EXPECT_FALSE(sdk.hasUserConsent());
    EXPECT_TRUE(sdk.bannerShown("ban-1"));
}

TEST_F(ScriptedMediationTest, FormatCallsWithoutAnIdOrBeforeInitialisationAreVisibleNoOps) {
    struct Case {
        const char* what;
        bool initialise;
        std::string id;
    };
    // The two cases separate the two reasons for a refusal: a usable id with an SDK that is not
    // up, and an SDK that is up with no id.
    for (const Case& c :
         {Case{"before initialisation", false, "unit"}, Case{"without an ad unit id", true, ""}}) {
        SCOPED_TRACE(c.what);
        // A fresh double for each case keeps calls() to the seven calls below. InitializeSdk is
        // left out because it would be recorded as an eighth.
        ScriptedMediation s;
        if (c.initialise) {
            s.FireInitialized();
            engine.Frame(FRAME);
        }
        EXPECT_FALSE(s.LoadInterstitial(c.id));
        EXPECT_FALSE(s.LoadRewardedAd(c.id));
        EXPECT_FALSE(s.ShowInterstitial(c.id));
        EXPECT_FALSE(s.ShowRewardedAd(c.id));
        EXPECT_FALSE(s.CreateBanner(c.id, BannerPosition::BottomCenter));
        EXPECT_FALSE(s.ShowBanner(c.id));
        EXPECT_FALSE(s.HideBanner(c.id));
        // Refused calls are still recorded, so a test can tell a call that was turned down from
        // one that was never made.
        ASSERT_EQ(s.calls().size(), 7u);
        for (const auto& call : s.calls()) EXPECT_FALSE(call.accepted) << call.method;
    }
}

TEST_F(ScriptedMediationTest, AShowSpendsTheAdAndAShowOfNoAdReportsADisplayFailure) {
    Initialise();
    std::vector<std::string> failures;
    sdk.interstitial.onDisplayFailed.Add([&](const std::string& id, const AdError& e, const AdInfo& info) {
        failures.push_back(id + " " + std::to_string(e.code) + " " + info.placement);
    });
    sdk.FireLoaded(AdFormat::Interstitial, "inter-1");
    engine.Frame(FRAME);

    // The ad is spent inside the accepted call, before any frame runs, so a second request in the
    // same frame already finds none.
    EXPECT_TRUE(sdk.ShowInterstitial("inter-1", "home"));
    EXPECT_FALSE(sdk.IsInterstitialReady("inter-1"));
    // The refusal shows twice: as false at once, and as a display failure in the next frame. The
    // failure carries the placement of this request, "again", which proves that the first one did
    // not fail.
    EXPECT_FALSE(sdk.ShowInterstitial("inter-1", "again"));
    engine.Frame(FRAME);
    EXPECT_EQ(failures,
              (std::vector<std::string>{"inter-1 " + std::to_string(AD_ERROR_NOT_READY) + " again"}));
    // CountCalls includes refused calls; only the `accepted` flag tells them apart.
    EXPECT_EQ(sdk.CountCalls("ShowInterstitial"), 2u);
    EXPECT_FALSE(sdk.LastCall("ShowInterstitial")->accepted);
}

TEST_F(ScriptedMediationTest, EventsOutOfOrderAndAGoneSdkCrashNothing) {
    Initialise();
    int hidden = 0;
    sdk.interstitial.onHidden.Add([&](const std::string&, const AdInfo&) { ++hidden; });
    sdk.FireHidden(AdFormat::Interstitial, "inter-1");  // never displayed
    sdk.FireInitialized();                              // a second initialisation
    engine.Frame(FRAME);
    // The close is passed on although nothing was displayed: the double does not check the order
    // of events, so tests can send services any sequence.
    EXPECT_EQ(hidden, 1);

    // Events still queued when their SDK goes away are dropped, not delivered to freed memory.
    auto gone = std::make_unique<ScriptedMediation>();
    int heard = 0;
    gone->banner.onLoaded.Add([&](const std::string&, const AdInfo&) { ++heard; });
    gone->FireLoaded(AdFormat::Banner, "ban-1");
    gone.reset();
    engine.Frame(FRAME);
    EXPECT_EQ(heard, 0);
}

}  // namespace
