#include "combat/SuddenDeath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Frames of `dt` seconds; `damagedAt` lists the frames (0-based) in which a tower lost health.
// Returns the frame in which the countdown ran out, or -1.
int RunOut(SuddenDeath& rule, int frames, float dt, const std::vector<int>& damagedAt = {}) {
    for (int f = 0; f < frames; ++f) {
        const bool damaged = std::find(damagedAt.begin(), damagedAt.end(), f) != damagedAt.end();
        if (rule.Step(dt, damaged)) return f;
    }
    return -1;
}

TEST(SuddenDeath, TwentyQuietSecondsStartTenSecondsOfCountdownThatRunOutOnce) {
    SuddenDeath rule;
    // Frames of 0.5 s: 40 quiet frames make 20 s, the countdown starts in the 40th.
    EXPECT_EQ(RunOut(rule, 39, 0.5f), -1);
    EXPECT_FALSE(rule.counting());
    EXPECT_EQ(RunOut(rule, 1, 0.5f), -1);
    EXPECT_TRUE(rule.counting());
    EXPECT_FLOAT_EQ(rule.left(), SuddenDeath::COUNTDOWN);
    EXPECT_EQ(RunOut(rule, 19, 0.5f), -1);
    EXPECT_FLOAT_EQ(rule.left(), 0.5f);
    EXPECT_EQ(RunOut(rule, 1, 0.5f), 0) << "runs out after 10 s";
    EXPECT_FALSE(rule.counting());
    EXPECT_EQ(RunOut(rule, 200, 0.5f), -1) << "only once";
}

TEST(SuddenDeath, TowerDamageCancelsTheCountdownAndTheQuietTimeStartsAgain) {
    SuddenDeath rule;
    // The countdown runs from frame 39; damage in frame 50 (5.5 s into it) cancels it.
    EXPECT_EQ(RunOut(rule, 51, 0.5f, {50}), -1);
    EXPECT_FALSE(rule.counting());
    EXPECT_FLOAT_EQ(rule.quiet(), 0);
    // Damage during the quiet time starts it again too.
    EXPECT_EQ(RunOut(rule, 30, 0.5f, {29}), -1);
    EXPECT_FALSE(rule.counting());
    // Then a full 20 s + 10 s with no damage: 60 frames, the last one ends it.
    EXPECT_EQ(RunOut(rule, 100, 0.5f), 59);
}

TEST(SuddenDeath, TheTowerThatLostTheLargerShareFallsAndBlueOnEqualShares) {
    struct Case {
        float blueRatio, redRatio;
        Team fallen;
    };
    const Case cases[] = {
        {1.0f, 1.0f, Team::Blue},  // nobody lost anything
        {0.5f, 0.5f, Team::Blue},  // equal shares
        {0.9f, 0.4f, Team::Red},   // red lost more
        {0.3f, 0.8f, Team::Blue},  // blue lost more
        {1.0f, 0.99f, Team::Red},  // by a hair
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuddenDeath::Fallen(c.blueRatio, c.redRatio), c.fallen) << c.blueRatio << " " << c.redRatio;
}

}  // namespace
