/*
 * Plays the haptic presets with controllers switched off and checks that every play is still
 * recorded and traced, in order and with rumbled false. The table of cases also fixes each
 * preset's number and the name used in the trace.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "sdk/Haptics.h"
#include "tests/support/TraceLog.h"

using namespace sdk;

namespace {

TEST(HapticsTest, EachOfTheNinePresetsIsRecordedAndTracedByItsName) {
    engine::Engine engine;
    dropfort::test::TraceLog trace;
    Haptics haptics(/*useControllers*/ false);  // headless: no controller is ever looked for

    struct Case {
        HapticPreset preset;
        int id;
        const char* name;
    };
    const std::vector<Case> cases = {
        {HapticPreset::Selection, 0, "Selection"},     {HapticPreset::Success, 1, "Success"},
        {HapticPreset::Warning, 2, "Warning"},         {HapticPreset::Failure, 3, "Failure"},
        {HapticPreset::LightImpact, 4, "LightImpact"}, {HapticPreset::MediumImpact, 5, "MediumImpact"},
        {HapticPreset::HeavyImpact, 6, "HeavyImpact"}, {HapticPreset::RigidImpact, 7, "RigidImpact"},
        {HapticPreset::SoftImpact, 8, "SoftImpact"},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        // Fixes the numeric values, so that reordering the enum fails here.
        EXPECT_EQ(static_cast<int>(c.preset), c.id) << c.name;
        // A pattern of zero length could not be felt, so each preset needs a duration.
        EXPECT_GT(Haptics::PatternOf(c.preset).milliseconds, 0u) << c.name;
        haptics.Play(c.preset);
        expected.push_back(std::string(c.name) + ",false");
    }
    // A repeat, to show that plays are appended and not merged: ten records, two of them
    // LightImpact and one HeavyImpact.
    haptics.Play(HapticPreset::LightImpact);
    expected.push_back("LightImpact,false");

    ASSERT_EQ(haptics.played().size(), cases.size() + 1);
    EXPECT_EQ(haptics.Count(HapticPreset::LightImpact), 2u);
    EXPECT_EQ(haptics.Count(HapticPreset::HeavyImpact), 1u);
    for (const auto& p : haptics.played()) EXPECT_FALSE(p.rumbled);
    EXPECT_FALSE(haptics.controllerAttached());
    EXPECT_EQ(trace.Of("haptic", {"preset", "rumbled"}), expected);
}

}  // namespace
