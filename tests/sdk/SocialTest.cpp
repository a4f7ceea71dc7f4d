/*
 * Follows the social SDK wrapper through start-up, window changes and a failed start. Init only
 * schedules its completion callback, which runs in a later frame, and the callback has to ask
 * IsInitialized() for the outcome because it runs on failure too.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "sdk/Social.h"

using namespace sdk;
using sdktest::FRAME;

namespace {

TEST(SocialTest, InitCompletesInALaterFrameAndThenHearsTheWindowHiddenAndShown) {
    engine::Engine engine;
    Social social;
    std::vector<std::string> heard;
    social.Init(
        "1234567890", [&] { heard.push_back(social.IsInitialized() ? "init ok" : "init failed"); },
        [&](bool shown) { heard.push_back(shown ? "shown" : "hidden"); });
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(social.ActivateApp()) << "not initialised yet";
    engine.Frame(FRAME);
    EXPECT_TRUE(social.ActivateApp());
    EXPECT_EQ(social.activations(), 1);

    // Pausing the application is heard as "hidden" and resuming it as "shown".
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    social.Init("other", [&] { heard.push_back("second init"); });  // ignored
    engine.Frame(FRAME);
    // The second Init is dropped whole: its callback does not run even after a frame, and the
    // first id stays.
    EXPECT_EQ(heard, (std::vector<std::string>{"init ok", "hidden", "shown"}));
    EXPECT_EQ(social.appId(), "1234567890");
}

TEST(SocialTest, AnEmptyIdCompletesUninitialised) {
    engine::Engine engine;
    engine::LogCapture log;
    Social social;
    bool completed = false;
    social.Init("", [&] { completed = true; });
    engine.Frame(FRAME);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_FALSE(social.ActivateApp());
    EXPECT_TRUE(log.Contains("without an application id"));
}

}  // namespace
