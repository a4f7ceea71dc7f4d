// The house interstitial through the program's own service tree: pacing, the ad on screen with
// game time stopped, a player closing it, and the trace and the screen showing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "sdk/HouseAdsMediation.h"
#include "sdk/Sdks.h"
#include "services/AdsManager.h"
#include "services/QSConfig.h"
#include "services/QSManager.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/UiRect.h"
#include "tests/support/UiTap.h"
#include "tests/support/Xvfb.h"

using namespace dropfort::test;

namespace {

// The settings every run here needs: the SDK's key, the second attribution service's key, a
// games API nobody listens on, and ads that always fill and always display.
std::vector<std::pair<std::string, std::string>> AdSettings() {
    // Filling and displaying are made certain so that a refusal in these tests comes from the
    // pacing and not from chance.
    return {{"SDK_KEY", TestSdkKey()},
            {"API_KEY", TestAttributionKey()},
            {"URL_PROD", "http://127.0.0.1:9/v"},
            {"fillRate", "1"},
            {"displayFailureRate", "0"}};
}

sdk::HouseAdsMediation& House() {
    // The cast to a reference throws std::bad_cast if another mediation is in use, so a test stops
    // there instead of going on with the wrong object.
    return dynamic_cast<sdk::HouseAdsMediation&>(sdk::Sdks::Current().mediation());
}

// The ad lines of the interstitial and of the SDK itself, as "format,name".
std::vector<std::string> InterstitialAdLines(const std::vector<engine::Trace::Json>& trace) {
    std::vector<std::string> out;
    // A match of rfind at position 0 is a prefix test. The lines keep the order of the trace,
    // which the caller compares.
    for (const std::string& line : TraceOf(trace, "ad", {"format", "name"}))
        if (line.rfind("interstitial,", 0) == 0 || line.rfind("sdk,", 0) == 0) out.push_back(line);
    return out;
}

// Gives the first match as a pointer into `trace`, which must therefore outlive it, or null when
// there is none. A line that lacks one of the members reads as "" there and is passed over.
const engine::Trace::Json* FindAd(const std::vector<engine::Trace::Json>& trace, const std::string& name) {
    for (const auto& l : trace)
        if (l.value("event", "") == "ad" && l.value("format", "") == "interstitial" &&
            l.value("name", "") == name)
            return &l;
    return nullptr;
}

}  // namespace

// Takes one interstitial through its whole life in a single run. Each request adds one to
// `completions`, at once when refused and at the close when shown, so the values 1, 2, 3 and 4 pin
// down when each callback ran.
TEST(AdsInterstitial, FirstRequestAndTheIntervalAreRefusedThenOneShowsStopsTimeAndIsClosedByATap) {
    TempDir data;
    AppLaunchOptions options;
    options.dataDir = data.path();
    options.trace = data.File("trace.jsonl");
    options.sets = AdSettings();
    AppLaunch app(options);
    ASSERT_TRUE(app.ok());
    app.Frame();
    QSManager* root = QSManager::instance.TryGet();
    ASSERT_NE(root, nullptr);
    AdsManager& ads = *root->adsManager;
    sdk::HouseAdsMediation& house = House();
    const std::string key = root->qsConfig->AndroidInterstitial;
    // Waits for a loaded ad first; otherwise the refusals below could simply mean that there was
    // nothing to show.
    ASSERT_TRUE(app.RunUntil([&] { return house.IsInitialized() && house.IsInterstitialReady(key); }, 10))
        << house.DescribeState();

    int completions = 0;
    auto done = [&] { ++completions; };
    // The first request of the run is refused although an ad is ready; its completion runs at once.
    EXPECT_FALSE(ads.ShowInterstitial(done, -1, false));
    EXPECT_EQ(completions, 1);
    // Within the interval after the SDK started, refused again.
    app.RunUntil([] { return false; }, 5);
    // The predicate of the run above is never true, so it just lets five seconds pass, too few for
    // the interval to end.
    EXPECT_GT(ads.delayInterstitial(), 0);
    EXPECT_FALSE(ads.ShowInterstitial(done, -1, false));
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(house.IsFullscreenAdShowing());

    // Once the interval has run out in real time, it shows.
    ASSERT_TRUE(app.RunUntil([&] { return ads.delayInterstitial() <= 0; }, 30));
    // A scale other than the default 1 is set before the ad, so that the check after the close can
    // tell restoring the old value from resetting to 1.
    engine::Time::SetTimeScale(0.5f);
    ASSERT_TRUE(ads.ShowInterstitial(done, -1, false));
    EXPECT_EQ(completions, 2) << "the completion waits for the close";
    EXPECT_TRUE(house.IsFullscreenAdShowing());
    EXPECT_FALSE(house.FullscreenCloseButton()) << "no close button during the countdown";
    // The manager may learn of the display slightly after the ad is up, hence the short wait
    // before the time scale is read.
    ASSERT_TRUE(app.RunUntil([&] { return ads.interstitialVisible(); }, 1));
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Taken only once the scale is 0; an earlier reading could still be followed by game time
    // moving on.
    const double frozenAt = app.engine->time();

    // Game time is stopped here, so the countdown has to run on real time; one on game time would
    // never end and this wait would fail.
    ASSERT_TRUE(app.RunUntil([&] { return static_cast<bool>(house.FullscreenCloseButton()); }, 10));
    EXPECT_EQ(app.engine->time(), frozenAt) << "game time stands still under the ad";
    EXPECT_EQ(completions, 2);
    // The button may be dereferenced because the wait above ended only once it existed.
    Tap(*app.engine, *house.FullscreenCloseButton(), AppLaunch::FRAME);
    ASSERT_TRUE(app.RunUntil([&] { return !ads.interstitialVisible(); }, 1));
    EXPECT_FALSE(house.IsFullscreenAdShowing());
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(engine::Time::timeScale(), 0.5f) << "the time scale from before the ad is restored";
    EXPECT_GT(ads.delayInterstitial(), 0) << "the interval starts again after the close";
    EXPECT_FALSE(ads.ShowInterstitial(done, -1, false));
    EXPECT_EQ(completions, 4);
    ASSERT_TRUE(app.RunUntil([&] { return house.IsInterstitialReady(key); }, 10)) << "the next one loads";
    app.Frame();  // its event is delivered

    // The trace is read after the app has quit, so that the events of the whole run are in it.
    app.Quit();
    const auto trace = ReadTrace(options.trace);
    // The whole list is compared, so it also shows that the three refused requests left no line
    // here and that revenue was reported once for the one display.
    EXPECT_EQ(InterstitialAdLines(trace),
              (std::vector<std::string>{"sdk,initialized", "interstitial,loaded", "interstitial,displayed",
                                        "interstitial,revenue_paid", "interstitial,hidden",
                                        "interstitial,loaded"}));
    const auto* shown = FindAd(trace, "displayed");
    const auto* hidden = FindAd(trace, "hidden");
    ASSERT_TRUE(shown && hidden);
    EXPECT_EQ((*hidden)["t"], (*shown)["t"]) << "no game time passes while the ad shows";
    // `rt` runs on while `t` stands still. The 0.05 s of tolerance allows for the events being
    // stamped slightly off the countdown's own start and end: a countdown of 5 s would accept a
    // gap of 4.95 s.
    EXPECT_GE((*hidden)["rt"].get<double>() - (*shown)["rt"].get<double>(),
              House().settings().interstitialCloseAfter - 0.05)
        << "closed only after the countdown";
}

namespace {

// The limits leave room for slight shifts in colour: (255, 0, 255) counts, while white fails on
// its green.
bool IsMagenta(const engine::Color32& c) { return c.r > 200 && c.g < 60 && c.b > 200; }

// Pixels of `shot` in `rect` (screen pixels, lower-left origin) that differ clearly from `other`.
float ShareChanged(const engine::Texture& shot, const engine::Texture& other, const engine::Rect& rect) {
    int changed = 0, all = 0;
    for (int y = static_cast<int>(rect.yMin()); y < static_cast<int>(rect.yMax()); ++y)
        for (int x = static_cast<int>(rect.xMin()); x < static_cast<int>(rect.xMax()); ++x) {
            // Only the bounds of `shot` are checked, so `other` must be at least as large; the
            // test asserts equal sizes before it calls this.
            if (x < 0 || y < 0 || x >= shot.width() || y >= shot.height()) continue;
            const engine::Color32 a = shot.GetPixel32(x, y), b = other.GetPixel32(x, y);
            ++all;
            // The differences of the three channels are summed: 20 in each gives 60 and does not
            // count, 21 in each gives 63 and does.
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++changed;
        }
    // A rectangle that is empty or wholly off the picture gives 0 instead of a division by zero.
    return all == 0 ? 0.0f : static_cast<float>(changed) / static_cast<float>(all);
}

int CountMagenta(const engine::Texture& shot) {
    int n = 0;
    // The bool adds 1 for a magenta pixel and 0 for another.
    for (const engine::Color32& c : shot.GetPixels32()) n += IsMagenta(c);
    return n;
}

}  // namespace

// Compares three pictures of one run: the stage alone, the ad during its countdown, and the ad
// with its close button.
TEST(AdsInterstitial, OnScreenUnderXvfbItCoversTheGameAndItsCloseButtonComesAfterTheCountdown) {
    Xvfb xvfb;
    std::string why;
    // A machine where the virtual display cannot start skips the test instead of failing it.
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;
    const std::filesystem::path shots = std::filesystem::path(DROPFORT_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(shots);
    {
        // This block ends the app and its window before Xvfb is stopped below, since the window
        // needs its display until then.
        TempDir data;
        ResourcesCopy resources(std::string(DROPFORT_FIXTURES_DIR) + "/e2e");
        AppLaunchOptions options;
        options.dataDir = data.path();
        options.resources = resources.path();
        options.scene = "Scenes/Stage";
        options.window = true;
        options.sets = AdSettings();
        AppLaunch app(options);
        ASSERT_TRUE(app.ok());
        app.Frame();
        AdsManager& ads = *QSManager::instance->adsManager;
        sdk::HouseAdsMediation& house = House();
        const std::string key = QSManager::instance->qsConfig->AndroidInterstitial;
        ASSERT_TRUE(
            app.RunUntil([&] { return house.IsInitialized() && house.IsInterstitialReady(key); }, 10));
        // Uses up the refusal of the run's first request, so that the one after the interval is
        // accepted.
        EXPECT_FALSE(ads.ShowInterstitial(nullptr, -1, false));
        ASSERT_TRUE(app.RunUntil([&] { return ads.delayInterstitial() <= 0; }, 30));

        // The stage's magenta background is on screen before the ad.
        app.Frame();
        const std::string before = (shots / "stage-before-interstitial.png").string();
        ASSERT_TRUE(engine::Screenshot::Capture(before));
        auto stage = engine::Texture::LoadFromFile(before);
        ASSERT_TRUE(stage);
        // Shows that the stage was really drawn; without this, finding no magenta under the ad
        // would prove nothing. For 400 by 800 pixels, more than 80000 must be magenta.
        EXPECT_GT(CountMagenta(*stage), stage->width() * stage->height() / 4);

        ASSERT_TRUE(ads.ShowInterstitial(nullptr, -1, false));
        // The ad needs a frame to be drawn before the picture is taken.
        app.Frame();
        const std::string counting = (shots / "interstitial-countdown.png").string();
        ASSERT_TRUE(engine::Screenshot::Capture(counting));
        ASSERT_TRUE(app.RunUntil([&] { return static_cast<bool>(house.FullscreenCloseButton()); }, 10));
        app.Frame();
        const std::string closable = (shots / "interstitial.png").string();
        ASSERT_TRUE(engine::Screenshot::Capture(closable));

        auto countdown = engine::Texture::LoadFromFile(counting);
        auto shot = engine::Texture::LoadFromFile(closable);
        ASSERT_TRUE(countdown && shot);
        // The pictures are compared pixel by pixel, so their sizes must match.
        ASSERT_EQ(shot->width(), stage->width());
        ASSERT_EQ(shot->height(), stage->height());
        for (const auto* picture : {countdown.get(), shot.get()}) {
            EXPECT_EQ(CountMagenta(*picture), 0) << "the ad covers the whole screen";
            const engine::Color32 corner = picture->GetPixel32(2, 2);  // the backdrop
            // The sum of the channels must stay dark: (20, 20, 30) gives 70 and passes.
            EXPECT_LT(corner.r + corner.g + corner.b, 90);
        }
        const engine::Rect close = ScreenRectOf(*house.FullscreenCloseButton());
        EXPECT_GT(close.width, 10.0f);
        EXPECT_GT(close.xMin(), shot->width() / 2.0f) << "at the top right";
        // Screen y grows upwards from the lower left, so a value above half the height is in the
        // upper half.
        EXPECT_GT(close.yMin(), shot->height() / 2.0f);
        // Together with the card's check below, this shows that the change stayed local: over a
        // fifth of the button's area differs, but under a twentieth of the card's.
        EXPECT_GT(ShareChanged(*shot, *countdown, close), 0.2f) << "the close button replaced the countdown";
        const engine::Rect card = ScreenRectOf(*house.FullscreenCard());
        EXPECT_LT(ShareChanged(*shot, *countdown, card), 0.05f) << "the card stays as it was";
    }
    xvfb.Stop();
}
