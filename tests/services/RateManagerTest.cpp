/*
 * Checks when the rating popup opens and what the rating kit is told. Each case builds a service
 * tree in a new engine and steps one frame before it looks at the kit's settings or asks for the
 * popup, either directly or through a finished level.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PanelsTestSupport.h"
#include "engine/platform/Application.h"
#include "services/RateManager.h"

using namespace panelstest;

namespace {

TEST(RateManager, HandsTheKitTheStoreIdentifiersOnlyWhenThePopupIsEnabled) {
    for (bool enabled : {true, false}) {
        SCOPED_TRACE(enabled ? "RateBoxShow" : "no RateBoxShow");
        engine::Engine engine;
        engine::Application::SetIdentifier("com.example.towers");
        MakeServiceTree([&](QSConfig& config) {
            // The Apple id is set in both passes, so empty identifiers in the second come from the
            // switch alone.
            config.RateBoxShow = enabled;
            config.appleId = "1234567890";
        });
        engine.Frame(FRAME);
        const sdk::RatingKitSettings& settings = sdk::Sdks::Current().ratingKit().settings();
        EXPECT_EQ(settings.iosAppId, enabled ? "1234567890" : "");
        EXPECT_EQ(settings.androidBundleId, enabled ? "com.example.towers" : "");
        // Keeps the identifier from reaching what runs next.
        engine::Application::SetIdentifier("");
    }
}

TEST(RateManager, ShowsThePopupAndReportsItOpen) {
    engine::Engine engine;
    QSManager& root = MakeServiceTree();
    engine.Frame(FRAME);
    RateManager& rate = *root.rateManager;
    EXPECT_FALSE(rate.IsShow());
    rate.Show();
    EXPECT_FALSE(rate.IsShow()) << "a fresh install does not meet the kit's own conditions";
    // `true` skips the kit's conditions, which the plain call before it has just failed.
    rate.Show(true);
    EXPECT_TRUE(rate.IsShow());
    EXPECT_TRUE(sdk::Sdks::Current().ratingKit().IsOpen());
}

TEST(RateManager, AWonLevelAsksForTheRatingWhenEnabled) {
    struct Case {
        bool enabled;
        bool won;
        bool opens;
    };
    for (const Case& c : std::vector<Case>{{true, true, true}, {true, false, false}, {false, true, false}}) {
        SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << ", won " << c.won);
        engine::Engine engine;
        // A kit whose conditions always hold, so that only the manager decides.
        auto kit = std::make_unique<sdk::RatingKit>();
        kit->settings().daysUntilPrompt = 0;
        kit->settings().usesUntilPrompt = 0;
        // The kit goes in before the tree is built and the frame runs, so that the manager meets
        // this one from the start; its conditions are set first because the move leaves `kit`
        // null.
        sdk::Sdks::Current().UseRatingKit(std::move(kit));
        QSManager& root = MakeServiceTree([&](QSConfig& config) { config.RateBoxShow = c.enabled; });
        engine.Frame(FRAME);
        root.rateManager->OnGameFinished(c.won);
        EXPECT_EQ(root.rateManager->IsShow(), c.opens);
    }
}

}  // namespace
