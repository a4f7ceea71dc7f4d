/*
 * Declares a setting for each of several value types, overrides them by text and reads them back.
 * Override returns an empty string on success and a message on refusal. Overrides belong to an
 * engine while declarations outlast it, so the tests nest and replace engines to see which values
 * are in force.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/platform/Settings.h"

using namespace engine;

namespace {

struct SettingsTest : ::testing::Test {
    // The type of the default decides how an override's text is read: with 0.9 as default, "1"
    // becomes 1.0.
    void SetUp() override {
        Settings::Declare("TestUrl", "http://127.0.0.1:8787/v", "base address");
        Settings::Declare("TestFill", 0.9, "fill rate");
        Settings::Declare("TestCount", 3, "a count");
        Settings::Declare("TestFlag", false, "a flag");
        Settings::Declare("TestList", Settings::Json::array(), "names");
    }
    // Optional so that a test can end this engine and start another with emplace().
    std::optional<Engine> engine{std::in_place};
};

TEST_F(SettingsTest, OverridesAreReadAsTheSettingsType) {
    struct Case {
        const char* name;
        const char* text;
        Settings::Json expected;
    };
    const Case cases[] = {
        {"TestUrl", "http://x/v?a=1&b=2", "http://x/v?a=1&b=2"},
        {"TestUrl", "42", "42"},  // a string setting keeps the text as it stands
        {"TestFill", "1", 1.0},
        {"TestCount", "7", 7},
        {"TestFlag", "true", true},
        {"TestList", R"(["a","b"])", Settings::Json::array({"a", "b"})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Settings::Override(c.name, c.text), "") << c.name << "=" << c.text;
        EXPECT_EQ(Settings::Get(c.name), c.expected) << c.name;
    }
}

TEST_F(SettingsTest, BadNamesAndValuesAreRefused) {
    EXPECT_NE(Settings::Override("NoSuchThing", "1"), "");
    EXPECT_NE(Settings::Override("TestCount", "many"), "");
    // A number, but not a whole one: it is refused, not rounded, because the default is an
    // integer.
    EXPECT_NE(Settings::Override("TestCount", "1.5"), "");
    EXPECT_NE(Settings::Override("TestFlag", "yes"), "");
    EXPECT_NE(Settings::Override("TestList", "a,b"), "");
    EXPECT_EQ(Settings::Get("TestCount"), 3);  // unchanged by the refused override
}

TEST_F(SettingsTest, ANewEngineStartsWithoutThePreviousEnginesOverrides) {
    ASSERT_EQ(Settings::Override("TestCount", "7"), "");
    {
        Engine next;
        EXPECT_EQ(Settings::Get("TestCount"), 3) << "a nested engine has none of its own yet";
        SettingOverrides run;
        // Overrides can be collected before they take effect; they count once UseOverrides gives
        // them to an engine.
        ASSERT_EQ(run.Set("TestFlag", "true"), "");
        Settings::UseOverrides(next, run);
        EXPECT_EQ(Settings::Get("TestFlag"), true);
    }
    EXPECT_EQ(Settings::Get("TestCount"), 7) << "the outer engine keeps its own";
    EXPECT_EQ(Settings::Get("TestFlag"), false);
    // The old engine is destroyed before the new one is built, and its override of 7 goes with it.
    engine.emplace();
    EXPECT_EQ(Settings::Get("TestCount"), 3);
}

}  // namespace
