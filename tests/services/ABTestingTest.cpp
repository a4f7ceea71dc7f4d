/*
 * Tests how a player is assigned to a sample of an A/B test. Each Install is a complete small game
 * with its own engine, seed and configuration, so one process can play many first launches. The
 * sample is drawn at random from "control" and the configured names, prefixed with the test's
 * version, and stored; later queries work on that text. A forced sample may cover the stored one
 * without replacing it.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/PlayerPrefs.h"
#include "services/ABTestingManager.h"
#include "tests/services/ServiceHarness.h"

using namespace servicetest;

namespace {

// A fresh install (a new engine, preferences in memory) with just the parts the sample needs.
struct Install {
    // The seed makes the draw repeatable. The configuration is filled in first and handed to
    // QSManager inside the batch, so all three components are in place when EndBatch closes it.
    explicit Install(uint32_t seed, std::vector<std::string> samples, int32_t version = 1,
                     std::string forced = "")
        : engine(Settings(seed)) {
        config = std::make_shared<QSConfig>();
        config->ABSamples = std::move(samples);
        config->ABVersion = version;
        config->ABForcedSample = std::move(forced);
        config->ABDebugLog = false;
        engine.BeginBatch();
        auto& tree = engine::GameObject::Create("QSManager");
        tree.AddComponent<QSManager>()->qsConfig = config;
        tree.AddComponent<QSDataManager>();
        ab = tree.AddComponent<ABTestingManager>();
        engine.EndBatch();
    }
    static engine::EngineSettings Settings(uint32_t seed) {
        engine::EngineSettings s;
        s.seed = seed;
        return s;
    }
    engine::Engine engine;
    std::shared_ptr<QSConfig> config;
    // Not owned: the component belongs to the object tree and is valid only while `engine` lives.
    ABTestingManager* ab = nullptr;
};

TEST(ABTesting, EachSampleIsDrawnAboutOnceInThreeOverManyInstalls) {
    constexpr int INSTALLS = 1500;
    std::map<std::string, int> drawn;
    for (int i = 0; i < INSTALLS; ++i) {
        // Two names plus the implied control make three outcomes. The blanks around " b " are
        // trimmed and version 2 is put in front, which gives "2-b".
        Install install(static_cast<uint32_t>(i + 1), {"a", " b "}, 2);
        ++drawn[install.ab->GetPlayerSample()];
    }
    ASSERT_EQ(drawn.size(), 3u);
    for (const char* sample : {"2-control", "2-a", "2-b"}) {
        // The expected count is 1500 / 3 = 500, so 411 to 589 passes. The standard deviation is
        // about 18, which makes 90 nearly five of them; and as the seeds are fixed at 1 to 1500,
        // the counts are the same in each run.
        EXPECT_GT(drawn[sample], INSTALLS / 3 - 90) << sample;
        EXPECT_LT(drawn[sample], INSTALLS / 3 + 90) << sample;
    }
}

TEST(ABTesting, SampleIsDrawnOncePerInstallAndKeptInTheStore) {
    Install install(7, {"a", "b"});
    const std::string sample = install.ab->GetPlayerSample();
    EXPECT_EQ(engine::PlayerPrefs::GetString("QS_PLAYER_SAMPLE1"), sample);
    // Each reseeding puts the generator in another state, so a GenerateSample that drew again
    // could land on another of the three samples. The stored one must win.
    for (uint32_t seed = 0; seed < 20; ++seed) {
        engine::Random::InitState(seed + 100);
        install.ab->GenerateSample();
    }
    EXPECT_EQ(install.ab->GetSample(), sample);
    install.ab->SetSample(std::nullopt);
    EXPECT_FALSE(install.ab->IsSample());
}

TEST(ABTesting, WithoutSamplesThePlayersSampleIsTheEmptyTextAndIsStored) {
    Install install(3, {});
    EXPECT_EQ(install.ab->GetPlayerSample(), "");
    // An empty text still counts as a stored sample. Only SetSample(nullopt) takes it away, which
    // is why "no sample" and "empty sample" must stay distinct.
    EXPECT_TRUE(install.ab->IsSample());
    EXPECT_TRUE(install.ab->GetABSamples().empty());
}

TEST(ABTesting, ForcedSampleAppliesToDevelopmentBuildsOnlyAndLeavesTheStoredOne) {
    struct Case {
        engine::ApplicationInstallMode mode;
        bool forced;
    };
    for (const Case& c : {Case{engine::ApplicationInstallMode::DeveloperBuild, true},
                          Case{engine::ApplicationInstallMode::Editor, true},
                          Case{engine::ApplicationInstallMode::Store, false},
                          Case{engine::ApplicationInstallMode::Enterprise, false}}) {
        // The forced name is not among the configured samples, so "3-b" can come only from
        // forcing. It is trimmed and given the version like a drawn one.
        Install install(5, {"a"}, 3, " b ");
        engine::Application::SetInstallMode(c.mode);
        const std::string sample = install.ab->GetPlayerSample();
        const std::string stored = install.ab->GetSample();
        EXPECT_EQ(sample == "3-b", c.forced) << sample;
        // Read through GetSample, the store holds a drawn sample in all four modes, so a forced
        // name never gets into it.
        EXPECT_TRUE(stored == "3-control" || stored == "3-a") << stored;
        if (!c.forced) {
            EXPECT_EQ(sample, stored);
        }
        EXPECT_EQ(install.ab->IsPlayerSample("b"), c.forced);
        // Takes the simulated mode away again, so that it does not carry over to the next case or
        // test.
        engine::Application::SetInstallMode(std::nullopt);
    }
}

TEST(ABTesting, SampleQueries) {
    // Forcing the sample makes the answers below independent of the draw.
    Install install(1, {"bigger_towers"}, 4, "bigger_towers");
    ASSERT_EQ(install.ab->GetPlayerSample(), "4-bigger_towers");
    EXPECT_EQ(install.ab->ConvertSample("  control "), "4-control");
    // The second argument leaves out the version, so only the trimming remains.
    EXPECT_EQ(install.ab->ConvertSample("  control ", true), "control");
    EXPECT_EQ(install.ab->GetABSamples(), (std::vector<std::string>{"4-control", "4-bigger_towers"}));
    // Control counts as a sample, so one configured name gives each an equal share of 1 / 2.
    EXPECT_FLOAT_EQ(install.ab->GetABPercent(), 0.5f);
    EXPECT_TRUE(install.ab->IsPlayerSample(" bigger_towers"));
    EXPECT_FALSE(install.ab->IsPlayerSample("control"));
    EXPECT_TRUE(install.ab->IsPlayerSampleContains("towers"));
    EXPECT_FALSE(install.ab->IsPlayerSampleContains("walls"));
    // The manager shares this configuration object, so the change takes effect without a new
    // launch.
    install.config->ABVersion = 5;  // another version's sample no longer counts
    EXPECT_FALSE(install.ab->IsPlayerSampleContains("towers"));
    EXPECT_TRUE(ABTestingManager::ABSamplesContain({"x", "y"}, "y"));
    EXPECT_FALSE(ABTestingManager::ABSamplesContain({"x", "y"}, "z"));
}

}  // namespace
