/*
 * Checks which haptic presets end up in the SDK's played list after calls on the vibration
 * service: the preset of a named call, the throttle held per key, the strength bands and the two
 * switches that must both be on. A run first puts an Engine on the stack, then MakeVibration
 * builds the service tree inside it, and the test compares Played() with what it expects. Calls
 * made with no Frame between them fall at the same game time, which the throttle cases rely on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelsTestSupport.h"
#include "services/QSDataManager.h"
#include "services/VibrationManager.h"

using namespace panelstest;
using sdk::HapticPreset;

namespace {

// Keeps the order of playing, so comparing whole lists checks order and count as well as presets.
std::vector<HapticPreset> Played() {
    std::vector<HapticPreset> out;
    for (const auto& p : sdk::Sdks::Current().haptics().played()) out.push_back(p.preset);
    return out;
}

// Needs a live Engine, because it steps Engine::Current(). `edit` runs after Vibration is set to
// true, so a test can switch it off again. The returned reference points into the service tree and
// is for use while that engine lives.
VibrationManager& MakeVibration(const std::function<void(QSConfig&)>& edit = {}) {
    QSManager& root = MakeServiceTree([&](QSConfig& config) {
        config.Vibration = true;
        if (edit) edit(config);
    });
    engine::Engine::Current().Frame(FRAME);
    // Cleared after the first frame, so that anything start-up plays is not counted as the test's
    // own.
    sdk::Sdks::Current().haptics().ClearPlayed();
    return *root.vibrationManager;
}

TEST(VibrationManager, EachNamedCallPlaysItsPreset) {
    engine::Engine engine;
    VibrationManager& v = MakeVibration();
    const std::vector<std::pair<std::function<void()>, HapticPreset>> calls = {
        {[&] { v.SoftImpact(); }, HapticPreset::SoftImpact},
        {[&] { v.LightImpact(); }, HapticPreset::LightImpact},
        {[&] { v.MediumImpact(); }, HapticPreset::MediumImpact},
        {[&] { v.HeavyImpact(); }, HapticPreset::HeavyImpact},
        {[&] { v.RigidImpact(); }, HapticPreset::RigidImpact},
        {[&] { v.Failure(); }, HapticPreset::Failure},
        {[&] { v.Selection(); }, HapticPreset::Selection},
        {[&] { v.Success(); }, HapticPreset::Success},
        {[&] { v.Warning(); }, HapticPreset::Warning},
    };
    std::vector<HapticPreset> expected;
    for (const auto& [call, preset] : calls) {
        call();
        expected.push_back(preset);
    }
    EXPECT_EQ(Played(), expected) << "every call in one frame: each has a key of its own";
}

TEST(VibrationManager, ThrottlesPerKey) {
    struct Step {
        float after;  // seconds of game time since the previous step
        std::function<void(VibrationManager&)> call;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<HapticPreset> played;
    };
    // The inner lambda copies `key` and `delta`, since it is stored in the table and runs long
    // after this call has returned.
    auto light = [](const std::string& key = "", float delta = 0.03f) {
        return [=](VibrationManager& v) { v.LightImpact(delta, key); };
    };
    auto heavy = [](VibrationManager& v) { v.HeavyImpact(); };
    // The times add up from step to step. In the first case the second light impact comes at 0.02
    // s, still inside the 0.03 s hold. In the "longer delta" case the call at 0.3 s is refused
    // although its own delta is 0.03, because the hold of 0.5 s was set by the call that played;
    // the one at 0.6 s plays.
    const std::vector<Case> cases = {
        {"two light impacts within 0.03 s vibrate once, a heavy one between still does",
         {{0, light()}, {0.01f, heavy}, {0.01f, light()}},
         {HapticPreset::LightImpact, HapticPreset::HeavyImpact}},
        {"0.05 s apart vibrates twice",
         {{0, light()}, {0.05f, light()}},
         {HapticPreset::LightImpact, HapticPreset::LightImpact}},
        {"callers' keys are separate",
         {{0, light("a")}, {0, light("b")}, {0, light("a")}},
         {HapticPreset::LightImpact, HapticPreset::LightImpact}},
        {"a longer delta holds the key longer",
         {{0, light("", 0.5f)}, {0.3f, light()}, {0.3f, light()}},
         {HapticPreset::LightImpact, HapticPreset::LightImpact}},
        {"a smart impact shares the named call's key",
         {{0, [](VibrationManager& v) { v.SmartImpact(0.9f); }}, {0.01f, heavy}},
         {HapticPreset::HeavyImpact}},
    };
    // A new engine and service tree for each case, so that a key held at the end of one case
    // cannot silence the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        VibrationManager& v = MakeVibration();
        for (const Step& s : c.steps) {
            // A step with `after` at 0 runs no frame, so its call shares the frame of the step
            // before it.
            if (s.after > 0) engine.Frame(s.after);
            s.call(v);
        }
        EXPECT_EQ(Played(), c.played);
    }
}

TEST(VibrationManager, SmartImpactPicksThePresetByStrength) {
    // The values sit on both sides of each band's edge: 0.33 is still light and 0.34 medium, 0.66
    // still medium and 0.67 heavy. Where exactly between them the edge lies is left open.
    const std::vector<std::pair<float, HapticPreset>> cases = {
        {0.0f, HapticPreset::LightImpact},   {0.33f, HapticPreset::LightImpact},
        {0.34f, HapticPreset::MediumImpact}, {0.66f, HapticPreset::MediumImpact},
        {0.67f, HapticPreset::HeavyImpact},  {1.0f, HapticPreset::HeavyImpact},
    };
    for (const auto& [impact, preset] : cases) {
        SCOPED_TRACE(impact);
        engine::Engine engine;
        VibrationManager& v = MakeVibration();
        v.SmartImpact(impact);
        EXPECT_EQ(Played(), std::vector<HapticPreset>{preset});
    }
}

// The rows cover both switches on and each one off alone. The second half of the loop turns both
// on again to see whether a refusal had taken the throttle key.
TEST(VibrationManager, StaysStillUnlessConfiguredAndSwitchedOn) {
    struct Case {
        const char* name;
        bool configured;
        bool toggle;
        bool vibrates;
    };
    for (const Case& c : std::vector<Case>{{"on", true, true, true},
                                           {"switched off by the player", true, false, false},
                                           {"not configured", false, true, false}}) {
        SCOPED_TRACE(c.name);
        engine::Engine engine;
        VibrationManager& v = MakeVibration([&](QSConfig& config) { config.Vibration = c.configured; });
        QSManager::instance->dataManager->SetVibration(c.toggle);
        v.Success();
        EXPECT_EQ(Played().size(), c.vibrates ? 1u : 0u);
        // Allowed again in the same frame: after a refused request it plays, after a played one
        // the throttle holds it. Either way one vibration in all.
        QSManager::instance->qsConfig->Vibration = true;
        QSManager::instance->dataManager->SetVibration(true);
        v.Success();
        EXPECT_EQ(Played().size(), 1u) << "a refused request leaves no throttle behind";
    }
}

}  // namespace
