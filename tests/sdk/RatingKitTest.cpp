/*
 * Checks a rating popup against a clock that the tests move by hand. The fixture builds kits whose
 * clock callback reads `now`, so a test launches at the install time, moves `now` and asks the
 * same kit again. The number of uses and the player's answers are kept in PlayerPrefs, which is
 * how they pass from one kit to the next. Buttons are tapped only after a frame has run with the
 * popup open.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/platform/PlayerPrefs.h"
#include "sdk/RatingKit.h"
#include "tests/support/UiTap.h"

using namespace sdk;
using sdktest::FRAME;

namespace {

constexpr int64_t DAY = RatingKit::SECONDS_PER_DAY;
constexpr int64_t INSTALL = 1'700'000'000;

class RatingKitTest : public ::testing::Test {
protected:
    // The kit of the `run`-th launch (each kit counts one use).
    std::unique_ptr<RatingKit> Launch(int runs = 1) {
        // Returns the last kit only; the earlier ones are destroyed but their uses stay stored, so
        // Launch(5) on empty preferences gives uses() == 5. With `runs` at 0 the result is null.
        std::unique_ptr<RatingKit> kit;
        for (int i = 0; i < runs; ++i) {
            // The lambda captures the fixture, not the time, so a later change of `now` reaches
            // kits that already exist.
            kit = std::make_unique<RatingKit>([this] { return now; });
            kit->settings().daysUntilPrompt = 3;
            kit->settings().usesUntilPrompt = 5;
            kit->settings().remindAfterDays = 2;
        }
        return kit;
    }
    engine::Engine engine;
    int64_t now = INSTALL;
};

TEST_F(RatingKitTest, DisplayConditionsFollowDaysUsesAndTheAnswers) {
    struct Case {
        const char* what;
        int launches;
        int64_t daysLater;
        bool rated;
        int64_t laterDaysAgo;  // -1: never pressed
        bool shows;
    };
    // With 3 days, 5 uses and a 2-day reminder, the limits are inclusive: 5 launches after 3 days
    // show the popup, and a "later" from exactly 2 days ago no longer blocks it.
    const std::vector<Case> cases = {
        {"too soon", 5, 2, false, -1, false},
        {"too few uses", 4, 10, false, -1, false},
        {"days and uses reached", 5, 3, false, -1, true},
        {"rated already", 9, 30, true, -1, false},
        {"later, one day ago", 6, 10, false, 1, false},
        {"later, two days ago", 6, 10, false, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Uses add up across kits, so without this a case would start from the launches of the
        // case before.
        engine::PlayerPrefs::DeleteAll();
        now = INSTALL;
        auto kit = Launch(c.launches);
        now = INSTALL + c.daysLater * DAY;
        // The answers are written after the kit was built, so it has to read them when asked, not
        // at construction.
        if (c.rated) engine::PlayerPrefs::SetInt(RatingKit::RATED_KEY, 1);
        if (c.laterDaysAgo >= 0)
            engine::PlayerPrefs::SetString(RatingKit::LATER_TIME_KEY,
                                           std::to_string(now - c.laterDaysAgo * DAY));
        EXPECT_EQ(kit->uses(), c.launches);
        EXPECT_EQ(kit->installTime(), INSTALL);
        EXPECT_EQ(kit->ShouldShow(), c.shows);
        EXPECT_EQ(kit->Show(), c.shows);
        EXPECT_EQ(kit->IsOpen(), c.shows);
        kit.reset();
        engine.Frame(FRAME);
    }
}

TEST_F(RatingKitTest, ThePopupIsOpenUntilRatedAndNeverReturns) {
    auto kit = Launch();
    EXPECT_FALSE(kit->Show()) << "a first use on the install day";
    ASSERT_TRUE(kit->Show(/*force*/ true));
    EXPECT_FALSE(kit->Show(true)) << "one popup at a time";
    engine.Frame(FRAME);
    ASSERT_TRUE(kit->IsOpen());

    std::vector<int> ratings;
    kit->onRated.Add([&](int stars) { ratings.push_back(stars); });
    dropfort::test::Tap(engine, *kit->RateButton());
    EXPECT_TRUE(kit->IsOpen()) << "rate needs a star first";

    // The argument is the number of stars, not a zero-based index: 4 selects four stars.
    dropfort::test::Tap(engine, *kit->StarButton(4));
    EXPECT_EQ(kit->selectedStars(), 4);
    dropfort::test::Tap(engine, *kit->RateButton());
    EXPECT_FALSE(kit->IsOpen());
    EXPECT_EQ(ratings, (std::vector<int>{4}));
    EXPECT_TRUE(kit->rated());

    now += 100 * DAY;
    // By now there are 11 uses and 100 days, past both limits, so only the stored rating can
    // refuse.
    auto later = Launch(10);
    EXPECT_FALSE(later->ShouldShow()) << "never again once rated";
}

TEST_F(RatingKitTest, LaterClosesThePopupAndWaitsTheReminderDelay) {
    auto kit = Launch(5);
    now += 3 * DAY;
    ASSERT_TRUE(kit->Show());
    engine.Frame(FRAME);
    int laters = 0;
    kit->onLater.Add([&] { ++laters; });
    dropfort::test::Tap(engine, *kit->LaterButton());
    EXPECT_FALSE(kit->IsOpen());
    EXPECT_EQ(laters, 1);
    // Days and uses still suffice, but none of the 2 reminder days has passed since the tap.
    EXPECT_FALSE(kit->Show());
    now += 2 * DAY;
    EXPECT_TRUE(kit->Show());
}

}  // namespace
