/*
 * Drives the house ad mediation through its life of key, initialisation, load, show and close, and
 * compares the events it raises with the expected lists. The fixture turns each event into a line
 * of text in one shared list, which a test empties with Take between steps. Results come in later
 * frames, so the tests run the engine for a little longer than the configured latencies before
 * they look. Taps go through the real UI, which shows that an ad covers the game and that its
 * buttons work. The last tests cover the settings file and the screen templates.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SdkTestSupport.h"
#include "engine/assets/CheckResources.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/SdkUi.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiRect.h"
#include "tests/support/UiTap.h"

using namespace sdk;
using sdktest::FRAME;

namespace {

// Searched for in the debugger's text and in the log, so it is long enough not to appear there by
// chance.
constexpr const char* KEY = "kEy-Of-The-Account_0123456789";

// Short, known times and no chance: with a fill rate of 1 and a display failure rate of 0, loads
// and shows succeed unless a test changes that. The times are far enough apart to stop between
// them, such as a close button at 1 s in a video of 4 s. The result is shared and not const, so a
// test can adjust it before Make.
std::shared_ptr<MediationSettings> Settings(float fillRate = 1.0f) {
    auto s = std::make_shared<MediationSettings>();
    s->initLatency = 0.5f;
    s->loadLatency = 0.25f;
    s->fillRate = fillRate;
    s->displayFailureRate = 0.0f;
    s->interstitialCloseAfter = 2.0f;
    s->rewardedDuration = 4.0f;
    s->rewardedCloseAfter = 1.0f;
    s->bannerRefreshInterval = 3.0f;
    s->seed = 7;
    s->countryCode = "FR";
    s->consentDialogState = ConsentDialogState::DoesNotApply;
    return s;
}

// Holds one engine and one SDK at a time, along with what the SDK reported. The SDK is declared
// after the engine and is therefore destroyed before it.
class HouseAdsTest : public ::testing::Test {
protected:
    // Replaces any SDK made before. It listens before initialisation so that no event is missed,
    // but it does not clear heard or revenue; a test that makes a second SDK calls Take in
    // between.
    void Make(std::shared_ptr<MediationSettings> s) {
        sdk = std::make_unique<HouseAdsMediation>(std::move(s));
        sdk->SetSdkKey(KEY);
        Listen();
    }
    void Initialise() {
        sdk->InitializeSdk();
        // The extra 0.05 s carries the run past the latency: 0.55 s for the 0.5 s of Settings().
        // The assertion below ends this helper only, and the test goes on after it.
        engine.RunFor(sdk->settings().initLatency + 0.05f, FRAME);
        ASSERT_TRUE(sdk->IsInitialized());
    }
    // Loads a full-screen ad of `format` and waits until it is ready.
    void LoadReady(AdFormat format, const std::string& id) {
        if (format == AdFormat::Rewarded)
            sdk->LoadRewardedAd(id);
        else
            sdk->LoadInterstitial(id);
        // With Settings() this is 0.3 s for a latency of 0.25 s. Whether the ad filled is left to
        // the caller to check.
        engine.RunFor(sdk->settings().loadLatency + 0.05f, FRAME);
    }
    // Writes every event as format, event and ad unit id, with a detail at the end where there is
    // one, such as "rewarded reward rew-1 coins 3". One list for all formats keeps the order
    // between them.
    void Listen() {
        // The handlers take the format name by copy, because they outlive this call and the string
        // it was given.
        auto full = [this](FullscreenAdEvents& e, const std::string& f) {
            e.onLoaded.Add(
                [this, f](const std::string& id, const AdInfo&) { heard.push_back(f + " loaded " + id); });
            // The error code ends the line, so a test can tell one reason for a failure from
            // another.
            e.onLoadFailed.Add([this, f](const std::string& id, const AdError& err) {
                heard.push_back(f + " load failed " + id + " " + std::to_string(err.code));
            });
            e.onDisplayed.Add(
                [this, f](const std::string& id, const AdInfo&) { heard.push_back(f + " displayed " + id); });
            e.onDisplayFailed.Add([this, f](const std::string& id, const AdError& err, const AdInfo&) {
                heard.push_back(f + " display failed " + id + " " + std::to_string(err.code));
            });
            e.onClicked.Add(
                [this, f](const std::string& id, const AdInfo&) { heard.push_back(f + " clicked " + id); });
            // Keeps the whole info as well, because the amount, network and placement are not part
            // of the text.
            e.onRevenuePaid.Add([this, f](const std::string& id, const AdInfo& info) {
                heard.push_back(f + " revenue " + id);
                revenue.push_back(info);
            });
            e.onHidden.Add(
                [this, f](const std::string& id, const AdInfo&) { heard.push_back(f + " hidden " + id); });
        };
        full(sdk->interstitial, "interstitial");
        full(sdk->rewarded, "rewarded");
        sdk->rewarded.onReceivedReward.Add([this](const std::string& id, const AdReward& r, const AdInfo&) {
            heard.push_back("rewarded reward " + id + " " + r.label + " " + std::to_string(r.amount));
        });
        sdk->banner.onLoaded.Add(
            [this](const std::string& id, const AdInfo&) { heard.push_back("banner loaded " + id); });
        sdk->banner.onClicked.Add(
            [this](const std::string& id, const AdInfo&) { heard.push_back("banner clicked " + id); });
        sdk->banner.onRevenuePaid.Add([this](const std::string& id, const AdInfo& info) {
            heard.push_back("banner revenue " + id);
            revenue.push_back(info);
        });
    }
    // Hands over the lines heard so far and leaves the list empty, so each check sees what
    // happened since the one before. The revenue list is not touched.
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(heard);
        return out;
    }

    engine::Engine engine;
    std::unique_ptr<HouseAdsMediation> sdk;
    std::vector<std::string> heard;
    std::vector<AdInfo> revenue;
};

TEST_F(HouseAdsTest, InitialisesOnceAfterItsLatencyInRealTime) {
    Make(Settings());
    std::vector<std::string> configs;
    sdk->onSdkInitialized.Add([&](const SdkConfiguration& c) {
        configs.push_back(c.countryCode + " " + ConsentDialogStateName(c.consentDialogState));
    });
    engine.SetTimeScale(0);  // an ad on screen stops game time; the SDK keeps going
    sdk->InitializeSdk();
    sdk->InitializeSdk();  // a second start is ignored
    // Stops at 0.4 s, before the 0.5 s latency has passed; the next 0.2 s go beyond it.
    engine.RunFor(0.4f, FRAME);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_FALSE(sdk->LoadInterstitial("inter-1")) << "formats wait for initialisation";
    engine.RunFor(0.2f, FRAME);
    EXPECT_TRUE(sdk->IsInitialized());
    // Leaves time for a second initialisation to finish, had the second call started one. The
    // single entry below shows that it did not.
    engine.RunFor(1.0f, FRAME);
    EXPECT_EQ(configs, (std::vector<std::string>{"FR DoesNotApply"}));
}

TEST_F(HouseAdsTest, WithoutAKeyItNeverInitialises) {
    // Made by hand because Make would set the key.
    sdk = std::make_unique<HouseAdsMediation>(Settings());
    engine::LogCapture log;
    sdk->InitializeSdk();
    engine.RunFor(1.0f, FRAME);
    EXPECT_FALSE(sdk->IsInitialized());
    EXPECT_TRUE(log.Contains("without an SDK key"));
}

TEST_F(HouseAdsTest, LoadsFillByTheSeededFillRate) {
    struct Case {
        float fillRate;
        int minFills, maxFills;
    };
    // Enough loads for a rate to show. At 0.5 the mean is 100 with a standard deviation of about
    // 7, so 70 to 130 leaves more than four deviations on either side, while rates 0 and 1 must be
    // exact.
    const int LOADS = 200;
    for (const Case& c : {Case{0.0f, 0, 0}, Case{1.0f, LOADS, LOADS}, Case{0.5f, 70, 130}}) {
        SCOPED_TRACE("fill rate " + std::to_string(c.fillRate));
        // One list of ready flags for each of two passes, each with a new SDK and the same seed.
        std::vector<bool> pattern[2];
        for (auto& fills : pattern) {
            Make(Settings(c.fillRate));
            Initialise();
            for (int i = 0; i < LOADS; ++i) {
                // An id of its own for each load lets readiness be asked for one by one, which
                // gives the pattern to compare.
                const std::string id = "inter-" + std::to_string(i);
                sdk->LoadInterstitial(id);
            }
            engine.RunFor(0.3f, FRAME);
            for (int i = 0; i < LOADS; ++i)
                fills.push_back(sdk->IsInterstitialReady("inter-" + std::to_string(i)));
            // Also empties the list, so the next pass counts its own events alone.
            const auto events = Take();
            // The spaces matter: " loaded " does not match "load failed", so no event is counted
            // twice.
            const auto loaded = std::count_if(events.begin(), events.end(), [](const std::string& e) {
                return e.find(" loaded ") != std::string::npos;
            });
            const auto failed = std::count_if(events.begin(), events.end(), [](const std::string& e) {
                return e.find(" load failed ") != std::string::npos && e.ends_with(" 204");
            });
            // Each load gets an answer, either loaded or failed with code 204. A failure with
            // another code would be missing from the sum.
            EXPECT_EQ(loaded + failed, LOADS);
            EXPECT_GE(loaded, c.minFills);
            EXPECT_LE(loaded, c.maxFills);
        }
        EXPECT_EQ(pattern[0], pattern[1]) << "the same seed fills the same loads";
    }
}

TEST_F(HouseAdsTest, InterstitialShowsOverEverythingAndClosesAfterItsCountdown) {
    Make(Settings());
    Initialise();
    // A game button right under the ad's close button.
    engine::Canvas& game = ui::MakeCanvas("Game", 0);
    // Counts taps that get through to the game. The button fills a canvas with sorting order 0, so
    // a tap that the ad lets through anywhere would land on it.
    int gameClicks = 0;
    ui::MakeButton(game.transform(), "Behind", ui::Place::Stretch(), engine::Color::white(), nullptr)
        .onClick.Add([&] { ++gameClicks; });
    LoadReady(AdFormat::Interstitial, "inter-1");
    EXPECT_TRUE(sdk->IsInterstitialReady("inter-1"));
    // Drops the loaded event, so the next check starts with the show.
    Take();

    ASSERT_TRUE(sdk->ShowInterstitial("inter-1", "home"));
    EXPECT_TRUE(heard.empty()) << "displayed comes in a later frame";
    engine.Frame(FRAME);
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"interstitial displayed inter-1", "interstitial revenue inter-1"}));
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_DOUBLE_EQ(revenue[0].revenue, sdk->settings().interstitialRevenue);
    EXPECT_EQ(revenue[0].placement, "home");
    EXPECT_EQ(revenue[0].networkName, "HouseAds");
    EXPECT_TRUE(sdk->IsFullscreenAdShowing());
    engine.SetTimeScale(0);  // as the service layer does while an ad shows; the countdown runs on real time

    // Before the countdown ends there is no close button; a tap where it will be does nothing.
    EXPECT_FALSE(sdk->FullscreenCloseButton());
    // The top right corner, 60 pixels in from both edges; y grows upwards from the bottom of the
    // screen.
    const engine::Vector2 corner{static_cast<float>(engine::Screen::width()) - 60.0f,
                                 static_cast<float>(engine::Screen::height()) - 60.0f};
    dropfort::test::TapAt(engine, corner);
    engine.Frame(FRAME);
    EXPECT_TRUE(sdk->IsFullscreenAdShowing());

    // A tap on the card is a click.
    dropfort::test::Tap(engine, *sdk->FullscreenCard());
    engine.Frame(FRAME);
    // A single click, although the corner was tapped as well: the early tap there did not count as
    // a click on the ad.
    EXPECT_EQ(Take(), (std::vector<std::string>{"interstitial clicked inter-1"}));

    // The countdown is 2 s and some frames have passed since the show, so it is over after this
    // run.
    engine.RunFor(2.0f, FRAME);
    auto close = sdk->FullscreenCloseButton();
    ASSERT_TRUE(close) << "the close button appears once the countdown has ended";
    dropfort::test::Tap(engine, *close);
    engine.Frame(FRAME);
    EXPECT_EQ(Take(), (std::vector<std::string>{"interstitial hidden inter-1"}));
    EXPECT_FALSE(sdk->IsFullscreenAdShowing());
    EXPECT_FALSE(sdk->IsInterstitialReady("inter-1")) << "a shown ad is spent";
    // Covers all three taps: the corner, the card and the close button.
    EXPECT_EQ(gameClicks, 0) << "the ad caught every tap";
}

TEST_F(HouseAdsTest, RewardedGrantsTheRewardOnlyWhenWatchedToTheEnd) {
    struct Case {
        float closeAt;  // seconds after the show; the video lasts 4, the close button comes at 1
        std::vector<std::string> events;
    };
    // At 1.5 s the close button is there but the video is not over, so no reward comes. At 4.5 s
    // it has ended, and the reward must come before the hidden event. The lists are compared
    // whole, so order and absence are both checked.
    const std::vector<Case> cases = {
        {1.5f, {"rewarded displayed rew-1", "rewarded revenue rew-1", "rewarded hidden rew-1"}},
        {4.5f,
         {"rewarded displayed rew-1", "rewarded revenue rew-1", "rewarded reward rew-1 coins 3",
          "rewarded hidden rew-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("closed at " + std::to_string(c.closeAt));
        auto s = Settings();
        s->rewardLabel = "coins";
        s->rewardAmount = 3;
        Make(s);
        Initialise();
        LoadReady(AdFormat::Rewarded, "rew-1");
        // Drops the loaded event; the expected lists start at the show.
        Take();
        ASSERT_TRUE(sdk->ShowRewardedAd("rew-1"));
        engine.RunFor(c.closeAt, FRAME);
        auto close = sdk->FullscreenCloseButton();
        ASSERT_TRUE(close);
        dropfort::test::Tap(engine, *close);
        engine.Frame(FRAME);
        EXPECT_EQ(Take(), c.events);
        EXPECT_FALSE(sdk->IsFullscreenAdShowing());
    }
}

TEST_F(HouseAdsTest, ShowsThatCannotWorkReportDisplayFailures) {
    auto s = Settings();
    // Every show of a loaded ad now fails, while loading still works.
    s->displayFailureRate = 1.0f;
    Make(s);
    Initialise();
    EXPECT_FALSE(sdk->ShowInterstitial("never-loaded"));
    // An empty ad unit id is refused for both formats, by the load as well as by the show.
    for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
        EXPECT_FALSE(f == AdFormat::Rewarded ? sdk->LoadRewardedAd("") : sdk->LoadInterstitial(""))
            << "no ad unit id";
        EXPECT_FALSE(f == AdFormat::Rewarded ? sdk->ShowRewardedAd("") : sdk->ShowInterstitial(""));
    }
    EXPECT_FALSE(sdk->CreateBanner("", BannerPosition::BottomCenter));
    EXPECT_FALSE(sdk->HideBanner("never-created"));
    LoadReady(AdFormat::Interstitial, "inter-1");
    // Clears whatever the refused calls above reported, together with the loaded event of inter-1.
    Take();
    // The failure is told twice: at once by the return value, and as an event in a later frame.
    EXPECT_FALSE(sdk->ShowInterstitial("inter-1"));
    engine.Frame(FRAME);
    EXPECT_EQ(Take(), (std::vector<std::string>{"interstitial display failed inter-1 " +
                                                std::to_string(AD_ERROR_DISPLAY_FAILED)}));
    EXPECT_FALSE(sdk->IsInterstitialReady("inter-1")) << "the failed creative is spent";
    EXPECT_FALSE(sdk->IsFullscreenAdShowing());

    // One full-screen ad at a time.
    Make(Settings());
    Initialise();
    LoadReady(AdFormat::Interstitial, "inter-1");
    LoadReady(AdFormat::Rewarded, "rew-1");
    ASSERT_TRUE(sdk->ShowInterstitial("inter-1"));
    // Refused in the same frame as the first show, so the SDK counts an ad as showing before its
    // displayed event arrives.
    EXPECT_FALSE(sdk->ShowRewardedAd("rew-1"));
    engine.Frame(FRAME);
    const auto events = Take();
    // Searched for and not compared as a whole list, because the interstitial's own events are in
    // there too.
    EXPECT_NE(std::find(events.begin(), events.end(),
                        "rewarded display failed rew-1 " + std::to_string(AD_ERROR_ALREADY_SHOWING)),
              events.end());
    // Unlike the display failure above, which spends the ad: here it was not tried, so it can be
    // shown later.
    EXPECT_TRUE(sdk->IsRewardedAdReady("rew-1")) << "a refused show keeps the ad";
}

// The ads' own texts and their creatives' taglines are drawn through the game's translation;
// the promoted games' names are not.
TEST_F(HouseAdsTest, ItsOwnTextsAreDrawnInTheGamesTranslation) {
    auto s = Settings();
    // With a single creative there is nothing to choose, so the texts on screen are known.
    HouseCreative creative;
    creative.id = "only";
    creative.title = "Dropfort";
    creative.tagline = "Drop, merge, fight!";
    creative.picture = "Sprites/Tower/Blue/Flag";
    s->creatives = {creative};
    Make(s);
    sdk->SetTextTranslation([](const std::string& text) { return "<" + text + ">"; });
    Initialise();
    // Collects the texts of the whole screen, starting from its root whichever element is passed
    // in. Empty texts are left out, and sorting makes the result independent of the hierarchy: "1"
    // comes before "<", and "<" before "D".
    const auto texts = [](engine::Transform& screen) {
        std::vector<std::string> out;
        for (engine::Text* t : screen.root().gameObject().GetComponentsInChildren<engine::Text>(false))
            if (!t->text.empty()) out.push_back(t->text);
        std::sort(out.begin(), out.end());
        return out;
    };

    LoadReady(AdFormat::Rewarded, "rew-1");
    ASSERT_TRUE(sdk->ShowRewardedAd("rew-1"));
    engine.Frame(FRAME);
    EXPECT_EQ(texts(sdk->FullscreenCard()->transform()),
              (std::vector<std::string>{"1", "<Ad>", "<Drop, merge, fight!>", "<PLAY NOW>", "<Reward in 4 s>",
                                        "Dropfort"}));
    // Past the 4 s of the video: the reward line has changed, and the bare number is gone.
    engine.RunFor(4.5f, FRAME);
    EXPECT_EQ(texts(sdk->FullscreenCard()->transform()),
              (std::vector<std::string>{"<Ad>", "<Drop, merge, fight!>", "<PLAY NOW>", "<Reward earned!>",
                                        "Dropfort"}));
    // The full-screen ad is closed first, so the banner is checked without it.
    dropfort::test::Tap(engine, *sdk->FullscreenCloseButton());
    engine.Frame(FRAME);

    ASSERT_TRUE(sdk->CreateBanner("ban-1", BannerPosition::BottomCenter));
    engine.RunFor(0.3f, FRAME);
    ASSERT_TRUE(sdk->ShowBanner("ban-1"));
    engine.Frame(FRAME);
    ASSERT_TRUE(sdk->VisibleBanner("ban-1"));
    EXPECT_EQ(texts(sdk->VisibleBanner("ban-1")->transform()),
              (std::vector<std::string>{"<Ad>", "<Drop, merge, fight!>", "Dropfort"}));
}

TEST_F(HouseAdsTest, ABannerPaysEachLoadedCreativeOnceShownAndRefreshes) {
    Make(Settings());
    Initialise();
    EXPECT_FALSE(sdk->ShowBanner("ban-1")) << "a banner never created";
    ASSERT_TRUE(sdk->CreateBanner("ban-1", BannerPosition::BottomCenter, "MY_BANNER_PLACEMENT"));
    engine.RunFor(0.3f, FRAME);
    // Loaded but not paid: an impression needs the banner on screen.
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner loaded ban-1"}));
    EXPECT_FALSE(sdk->VisibleBanner("ban-1")) << "created hidden";

    ASSERT_TRUE(sdk->ShowBanner("ban-1"));
    engine.Frame(FRAME);
    auto strip = sdk->VisibleBanner("ban-1");
    ASSERT_TRUE(strip);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner revenue ban-1"}));
    // The placement was given to CreateBanner, not to ShowBanner, and the impression still carries
    // it.
    EXPECT_EQ(revenue.back().placement, "MY_BANNER_PLACEMENT");
    EXPECT_LT(dropfort::test::ScreenRectOf(*strip).center().y, 200.0f) << "at the bottom of the screen";
    dropfort::test::Tap(engine, *strip);
    engine.Frame(FRAME);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner clicked ban-1"}));

    // The refresh interval (3 s) brings a new creative and a new impression.
    engine.RunFor(3.5f, FRAME);
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner loaded ban-1", "banner revenue ban-1"}));

    // Hidden, it is gone from the screen and pays nothing; it refreshes when shown again.
    ASSERT_TRUE(sdk->HideBanner("ban-1"));
    engine.Frame(FRAME);
    EXPECT_FALSE(sdk->VisibleBanner("ban-1"));
    // Longer than the refresh interval, so a refresh that ignored the hidden state would be heard
    // here.
    engine.RunFor(4.0f, FRAME);
    EXPECT_TRUE(Take().empty());
    sdk->ShowBanner("ban-1");
    // Enough for the 0.25 s load, and too short for another interval of 3 s. One loaded and one
    // revenue event are therefore all that can come.
    engine.RunFor(0.5f, FRAME);
    // The creative shown before was paid already; the refresh that was due brings a new one.
    EXPECT_EQ(Take(), (std::vector<std::string>{"banner loaded ban-1", "banner revenue ban-1"}));
}

TEST_F(HouseAdsTest, TheDebuggerListsTheFormatsAndNeverTheKey) {
    Make(Settings());
    Initialise();
    sdk->SetHasUserConsent(true);
    LoadReady(AdFormat::Interstitial, "inter-1");
    // Not waited for, unlike the interstitial: the single frame below is shorter than the load
    // latency, so the text shows one format ready and the other still loading.
    sdk->LoadRewardedAd("rew-1");
    sdk->ShowMediationDebugger();
    sdk->ShowMediationDebugger();  // one overlay
    engine.Frame(FRAME);
    ASSERT_TRUE(sdk->IsDebuggerShowing());
    const std::string text = sdk->DescribeState();
    for (const char* expected :
         {"SDK:  initialised", "SDK key:  set", "Country:  FR", "Consent rules:  DoesNotApply",
          "User consent:  yes", "Interstitial  inter-1\n   ready", "Rewarded  rew-1\n   loading",
          "Banner:  no ad unit yet"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
    EXPECT_EQ(text.find(KEY), std::string::npos);
    // One tap has to close it for good, which also shows that the second call opened no second
    // overlay.
    dropfort::test::Tap(engine, *sdk->DebuggerCloseButton());
    engine.Frame(FRAME);
    EXPECT_FALSE(sdk->IsDebuggerShowing());
}

TEST_F(HouseAdsTest, VerboseLogsNeverShowTheKey) {
    engine::LogCapture log;
    Make(Settings());
    // Switched on before the key is set again, so whatever SetSdkKey logs is captured too.
    sdk->SetVerboseLogging(true);
    sdk->SetSdkKey(KEY);
    Initialise();
    LoadReady(AdFormat::Interstitial, "inter-1");
    sdk->ShowInterstitial("inter-1");
    engine.Frame(FRAME);
    // Makes sure that the SDK logged at all; in an empty log the search for the key would prove
    // nothing.
    EXPECT_GT(log.Count("[HouseAds]"), 3u);
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find(KEY), std::string::npos) << e.message;
}

TEST_F(HouseAdsTest, SettingsComeFromTheAssetAndTheRunsOverrides) {
    auto asset = MediationSettings::Load();
    EXPECT_EQ(asset->countryCode, "DE");
    EXPECT_FLOAT_EQ(asset->fillRate, 0.9f);
    EXPECT_FALSE(asset->creatives.empty());

    // An empty answer means that the override was accepted; otherwise it holds the reason for the
    // refusal.
    EXPECT_EQ(engine::Settings::Override("fillRate", "0.25"), "");
    EXPECT_EQ(engine::Settings::Override("consentDialogState", "DoesNotApply"), "");
    EXPECT_NE(engine::Settings::Override("loadLatency", "soon"), "") << "a bad value is refused";
    // A second Load picks up the overrides, while the asset loaded above is an object of its own.
    auto overridden = MediationSettings::Load();
    EXPECT_FLOAT_EQ(overridden->fillRate, 0.25f);
    EXPECT_EQ(overridden->consentDialogState, ConsentDialogState::DoesNotApply);
    // The refused override leaves the value as it was.
    EXPECT_FLOAT_EQ(overridden->loadLatency, 1.5f);
}

TEST_F(HouseAdsTest, ABrokenSettingsFileIsReportedAndTheBuiltInValuesServe) {
    engine::LogCapture log;
    engine::Resources::SetRoot(DROPFORT_FIXTURES_DIR "/sdk/broken");
    auto settings = MediationSettings::Load();
    EXPECT_TRUE(log.Contains("SDK/Mediation.asset.json: fillRate"))
        << "the error names the file and the field";
    // Compared with a default-constructed object and not with numbers, so the test still holds if
    // the built-in values change.
    EXPECT_FLOAT_EQ(settings->fillRate, MediationSettings().fillRate);
    EXPECT_FLOAT_EQ(settings->loadLatency, MediationSettings().loadLatency)
        << "nothing of a broken file is taken";
    // The fallback has to be usable, not just present: an SDK made from it initialises and accepts
    // a load.
    Make(settings);
    Initialise();
    EXPECT_TRUE(sdk->LoadInterstitial("inter-1"));
}

// The screens come from templates: one without a part the SDK fills in is named by the resource
// check, and a show on it fails as a display failure rather than drawing half a screen.
TEST_F(HouseAdsTest, AScreenTemplateWithoutAPartIsNamedByTheCheckAndFailsItsShows) {
    namespace fs = std::filesystem;
    // The templates are copied because one of them is about to be changed, and the shipped files
    // must stay as they are.
    dropfort::test::TempDir dir("house-ads");
    const fs::path shipped = DROPFORT_RESOURCES_DIR;
    fs::copy(shipped / "SDK", dir.File("SDK"), fs::copy_options::recursive);
    fs::create_directories(dir.File("Sprites"));
    fs::copy(shipped / "Sprites/UI", dir.File("Sprites/UI"), fs::copy_options::recursive);
    // The interstitial's close button renamed; the rewarded screen nests the interstitial's.
    const fs::path file = dir.File("SDK/HouseAdInterstitial.prefab.json");
    // The first child of the root is the Backdrop named in the expected errors, and the close
    // button is among its children.
    nlohmann::json screen = nlohmann::json::parse(std::ifstream(file));
    for (auto& child : screen["children"][0]["children"])
        if (child["name"] == "Close") child["name"] = "Shut";
    std::ofstream(file) << screen.dump();

    engine::LogCapture log;
    std::vector<std::string> sdkErrors;
    // The copy holds the SDK folder and the UI sprites but not the rest of the resources, so
    // errors from elsewhere are left aside.
    for (const std::string& e : engine::CheckResources(dir.path().string()))
        if (e.starts_with("SDK/")) sdkErrors.push_back(e);
    // The rewarded screen was not edited, yet it is listed too, because it takes its close button
    // from the nested interstitial.
    EXPECT_EQ(sdkErrors,
              (std::vector<std::string>{
                  "SDK/HouseAdInterstitial.prefab.json: Backdrop/Close: missing, or without its Button",
                  "SDK/HouseAdRewarded.prefab.json: Backdrop/Close: missing, or without its Button"}));

    // From here on the templates come from the changed copy. The settings still come from the
    // helper, so chance plays no part in the failure below.
    engine::Resources::SetRoot(dir.path().string());
    Make(Settings());
    Initialise();
    LoadReady(AdFormat::Interstitial, "inter-1");
    Take();
    // The ad had loaded, so the refusal comes from the template. It takes the same path as other
    // display failures: false at once, the event a frame later, and no screen left open.
    EXPECT_FALSE(sdk->ShowInterstitial("inter-1"));
    engine.Frame(FRAME);
    EXPECT_EQ(Take(), (std::vector<std::string>{"interstitial display failed inter-1 " +
                                                std::to_string(AD_ERROR_DISPLAY_FAILED)}));
    EXPECT_FALSE(sdk->IsFullscreenAdShowing());
    EXPECT_TRUE(log.Contains("SDK/HouseAdInterstitial.prefab.json: Backdrop/Close"));

    // The banner's template is whole, so it shows.
    ASSERT_TRUE(sdk->CreateBanner("ban-1", BannerPosition::TopCenter));
    engine.RunFor(0.3f, FRAME);
    ASSERT_TRUE(sdk->ShowBanner("ban-1"));
    engine.Frame(FRAME);
    ASSERT_TRUE(sdk->VisibleBanner("ban-1"));
    // Anchors run from 0 at the bottom to 1 at the top of the parent.
    EXPECT_FLOAT_EQ(sdk->VisibleBanner("ban-1")->GetComponent<engine::RectTransform>()->anchorMin().y, 1.0f)
        << "a top banner hangs from the top edge";
}

}  // namespace
