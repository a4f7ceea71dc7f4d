/*
 * Checks how a Stat turns a base value and a list of modifiers into its final value, and how it
 * keeps that list. Modifiers are sorted by order and applied in turn, flat ones adding,
 * percentages multiplying, and the result is rounded to four decimals. The result is cached, so
 * the tests read Value between steps to see what makes it fresh again. Later tests cover removal
 * by identity or source and the default orders.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/Stat.h"

using namespace StatSystem;

namespace {

using Mod = std::shared_ptr<StatModifier>;

// Leaves the order to the constructor, which takes the type's number; the overload below sets it
// by hand.
Mod M(float value, StatModType type) { return std::make_shared<StatModifier>(value, type); }
Mod M(float value, StatModType type, int order) { return std::make_shared<StatModifier>(value, type, order); }

struct ValueCase {
    const char* name;
    float base;
    std::vector<Mod> mods;  // in the order they are added
    float expected;
};

class StatValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StatValueTest, FinalValue) {
    const ValueCase& c = GetParam();
    Stat stat(c.base);
    for (const Mod& m : c.mods) stat.AddModifier(m);
    EXPECT_FLOAT_EQ(stat.Value(), c.expected);
}

constexpr auto FLAT = StatModType::Flat;
constexpr auto ADD = StatModType::PercentAdd;
constexpr auto MULT = StatModType::PercentMult;

// With default orders flat comes first, then the added percentages as one factor, then each
// multiplier: (10 + 5) x 1.3 x 1.5 = 29.25. A run of PercentAdd ends where another type stands
// between, even a flat 0, so 10 x 1.1 x 1.2 = 13.2 and not 13. The half cases use 1/32 and 3/32,
// which a float holds exactly: 312.5 goes to 312 and 937.5 to 938, the even neighbours.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatValueTest,
    ::testing::Values(
        ValueCase{"BaseRoundedToFourDecimals", 1.23456f, {}, 1.2346f},
        ValueCase{"NegativeBaseRounded", -1.23456f, {}, -1.2346f},
        ValueCase{"ExactHalfGoesDownToTheEvenNeighbour", 0.03125f, {}, 0.0312f},
        ValueCase{"ExactHalfGoesUpToTheEvenNeighbour", 0.09375f, {}, 0.0938f},
        ValueCase{"NegativeExactHalfToEven", -0.03125f, {}, -0.0312f},
        ValueCase{"DefaultOrders", 10, {M(5, FLAT), M(0.1f, ADD), M(0.2f, ADD), M(0.5f, MULT)}, 29.25f},
        ValueCase{"DefaultOrdersWhateverTheInsertionOrder",
                  10,
                  {M(0.5f, MULT), M(0.2f, ADD), M(5, FLAT), M(0.1f, ADD)},
                  29.25f},
        ValueCase{"PercentAddsOfOneRunAreOneFactor", 10, {M(0.5f, ADD), M(0.5f, ADD)}, 20},
        ValueCase{"EachPercentMultIsItsOwnFactor", 10, {M(0.5f, MULT), M(0.5f, MULT)}, 22.5f},
        ValueCase{"CustomOrderPutsFlatAfterMult", 10, {M(0.5f, MULT, 300), M(5, FLAT, 400)}, 20},
        ValueCase{"RunSplitByAnotherTypeGivesTwoFactors",
                  10,
                  {M(0.1f, ADD, 1), M(0, FLAT, 2), M(0.2f, ADD, 3)},
                  13.2f},
        ValueCase{
            "UnknownTypeContributesNothing", 10, {M(3, static_cast<StatModType>(999)), M(1, FLAT)}, 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Stat, ChangesOfBaseValueAndModifierListAreSeenAndOtherChangesWaitForThem) {
    Stat stat(10);
    Mod flat = M(5, FLAT);
    stat.AddModifier(flat);
    EXPECT_FLOAT_EQ(stat.Value(), 15);

    stat.BaseValue = 20;
    EXPECT_FLOAT_EQ(stat.Value(), 25) << "a direct change of the base is noticed on the next read";

    // The stat shares this modifier but is not told of the write, so the cached 25 stays.
    flat->Value = 100;
    EXPECT_FLOAT_EQ(stat.Value(), 25) << "the cached value stands until the list or the base changes";

    // Adds nothing in itself, but the changed list forces a new calculation that picks up the
    // earlier write: 20 + 100 + 0.
    stat.AddModifier(M(0, FLAT));
    EXPECT_FLOAT_EQ(stat.Value(), 120);
}

TEST(Stat, RemoveModifierGoesByIdentity) {
    Stat stat(10);
    Mod listed = M(5, FLAT);
    stat.AddModifier(listed);
    EXPECT_FLOAT_EQ(stat.Value(), 15);

    EXPECT_FALSE(stat.RemoveModifier(M(5, FLAT))) << "an equal modifier is another object";
    EXPECT_EQ(stat.StatModifiers().size(), 1u);
    EXPECT_FLOAT_EQ(stat.Value(), 15);

    EXPECT_TRUE(stat.RemoveModifier(listed));
    EXPECT_FLOAT_EQ(stat.Value(), 10);
    EXPECT_FALSE(stat.RemoveModifier(listed));
}

TEST(Stat, RemoveAllModifiersFromSourceTakesEveryOneOfThatSourceOnly) {
    // Only the addresses matter; a source is compared as a pointer.
    int sword = 0, shield = 0;
    Stat stat(10);
    stat.AddModifier(std::make_shared<StatModifier>(1, FLAT, &sword));
    stat.AddModifier(std::make_shared<StatModifier>(0.5f, MULT, &sword));
    Mod shieldMod = std::make_shared<StatModifier>(2, FLAT, &shield);
    stat.AddModifier(shieldMod);
    Mod sourceless = M(3, FLAT);
    stat.AddModifier(sourceless);
    // (10 + 1 + 2 + 3) x 1.5 = 24. Without the sword's two modifiers, 10 + 2 + 3 = 15 is left.
    EXPECT_FLOAT_EQ(stat.Value(), 24);

    EXPECT_TRUE(stat.RemoveAllModifiersFromSource(&sword));
    // The two left have the same order, so their places relative to each other are not checked.
    EXPECT_THAT(stat.StatModifiers(), ::testing::UnorderedElementsAre(shieldMod, sourceless));
    EXPECT_FLOAT_EQ(stat.Value(), 15);
    EXPECT_FALSE(stat.RemoveAllModifiersFromSource(&sword));

    EXPECT_TRUE(stat.RemoveAllModifiersFromSource(nullptr)) << "no source matches the sourceless ones";
    EXPECT_EQ(stat.StatModifiers(), std::vector<Mod>{shieldMod});
    EXPECT_FLOAT_EQ(stat.Value(), 12);
}

TEST(Stat, ListIsSortedByOrderAndRemovalKeepsIt) {
    Stat stat;
    // The orders run against the types' usual sequence, so a sort by type would fail here.
    Mod late = M(1, FLAT, 50), early = M(1, MULT, -5), mid = M(1, ADD, 7);
    stat.AddModifier(late);
    stat.AddModifier(early);
    stat.AddModifier(mid);
    EXPECT_EQ(stat.StatModifiers(), (std::vector<Mod>{early, mid, late}));
    stat.RemoveModifier(mid);
    EXPECT_EQ(stat.StatModifiers(), (std::vector<Mod>{early, late}));
}

TEST(StatModifier, ConstructorsDefaultTheOrderToTheTypesNumber) {
    int source = 0;
    struct Case {
        StatModifier mod;
        StatModType type;
        int order;
        const void* source;
    };
    // The third argument may be an order or a source. With a source alone the order still falls
    // back to the type's number, 300 for MULT; a given order such as 7 replaces it.
    const std::vector<Case> cases = {
        {StatModifier(), FLAT, 0, nullptr},
        {StatModifier(1, ADD), ADD, 200, nullptr},
        {StatModifier(1, MULT, 7), MULT, 7, nullptr},
        {StatModifier(1, MULT, &source), MULT, 300, &source},
        {StatModifier(1, FLAT, 9, &source), FLAT, 9, &source},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(cases[i].mod.Type, cases[i].type) << i;
        EXPECT_EQ(cases[i].mod.Order, cases[i].order) << i;
        EXPECT_EQ(cases[i].mod.Source, cases[i].source) << i;
    }
}

}  // namespace
