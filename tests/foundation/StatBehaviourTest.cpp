/*
 * Checks the components that put stats on a game object and the two classes that build on them.
 * StatBehaviour holds stats by type and raises onStatChanged after a modifier operation; Health
 * listens to that event to follow its maximum, and ModifierBehaviour applies a list of modifiers
 * to a target and takes it back when disabled. The fixture records the announced types in order,
 * so the tests compare both values and events. The last tests fill the same components from JSON
 * through their reflected fields.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "foundation/Health.h"
#include "foundation/ModifierBehaviour.h"
#include "foundation/StatBehaviour.h"

using namespace engine;
using namespace StatSystem;

namespace {

constexpr float DT = 1.0f / 60.0f;

// Members are built in the order written, so the engine is there before the object and the object
// before its stats.
class StatBehaviourTest : public ::testing::Test {
protected:
    std::vector<StatType> changed;  // outlives the engine, whose teardown still raises events
    Engine engine;
    GameObject& ballMan = GameObject::Create("BallMan");
    StatBehaviour* stats = ballMan.AddComponent<StatBehaviour>();

    void SetUp() override {
        stats->SetStat(StatType::Health, 100);
        stats->SetStat(StatType::Damage, 10);
        // Added after the two stats are set, so that nothing from the set-up can land in the
        // record.
        stats->onStatChanged.Add([this](StatType t, const Stat&) { changed.push_back(t); });
    }
};

TEST_F(StatBehaviourTest, EveryModifierOperationAnnouncesTheStatEvenWhenNothingChanged) {
    // Carries the fixture as its source, which is what the removals by source below look for.
    auto flat = std::make_shared<StatModifier>(5, StatModType::Flat, this);
    float seen = 0;
    stats->onStatChanged.Add([&](StatType, const Stat& s) { seen = s.Value(); });

    stats->AddModifier(StatType::Damage, flat);
    EXPECT_FLOAT_EQ(seen, 15) << "listeners see the stat after the change";
    EXPECT_FALSE(
        stats->RemoveModifier(StatType::Damage, std::make_shared<StatModifier>(5, StatModType::Flat)));
    EXPECT_FALSE(stats->RemoveAllModifiersFromSource(StatType::Health, this));
    EXPECT_TRUE(stats->RemoveAllModifiersFromSource(StatType::Damage, this));
    EXPECT_FLOAT_EQ(seen, 10);
    // Four operations, four entries: the add, the removal of an equal but different modifier, the
    // search on Health that finds nothing, and the removal that succeeds. Two of them changed no
    // value.
    EXPECT_EQ(changed, (std::vector<StatType>{StatType::Damage, StatType::Damage, StatType::Health,
                                              StatType::Damage}));

    // Get hands out the stat itself, so this write goes past StatBehaviour and its event.
    stats->Get(StatType::Damage).BaseValue = 50;
    EXPECT_EQ(changed.size(), 4u) << "a direct change of the base raises nothing";
    EXPECT_FLOAT_EQ(stats->Get(StatType::Damage).Value(), 50);
}

TEST_F(StatBehaviourTest, AStatTheObjectDoesNotHoldIsAnError) {
    EXPECT_THROW(stats->Get(StatType::MoveSpeed), std::out_of_range);
    EXPECT_THROW(stats->AddModifier(StatType::Range, std::make_shared<StatModifier>()), std::out_of_range);
    // Both calls throw before anything is announced.
    EXPECT_TRUE(changed.empty());
}

TEST_F(StatBehaviourTest, HealthStartsFullAndFollowsFallsOfItsStatButNotRises) {
    Health health(*stats);
    std::vector<float> events;
    health.onHealthChanged.Add([&](float v) { events.push_back(v); });
    EXPECT_FLOAT_EQ(health.Max(), 100);
    EXPECT_FLOAT_EQ(health.Value(), 100);

    // Puts the value between the old maximum of 100 and the coming one of 80, so the cut has to
    // pull it down. The event for 90 itself is cleared away.
    health.SetValue(90);
    events.clear();
    auto cut = std::make_shared<StatModifier>(-20, StatModType::Flat);
    stats->AddModifier(StatType::Health, cut);
    EXPECT_FLOAT_EQ(health.Max(), 80);
    EXPECT_FLOAT_EQ(health.Value(), 80);
    EXPECT_EQ(events, std::vector<float>{80});

    // Taking the cut away lifts the maximum to 100 and the next modifier to 120; the value stays
    // at 80 through both.
    stats->RemoveModifier(StatType::Health, cut);
    stats->AddModifier(StatType::Health, std::make_shared<StatModifier>(20, StatModType::Flat));
    EXPECT_FLOAT_EQ(health.Max(), 120);
    EXPECT_FLOAT_EQ(health.Value(), 80) << "no healing";
    EXPECT_EQ(events, std::vector<float>{80}) << "a rise raises nothing";

    stats->AddModifier(StatType::Damage, std::make_shared<StatModifier>(-1000, StatModType::Flat));
    EXPECT_FLOAT_EQ(health.Max(), 120) << "other stats are ignored";
}

TEST_F(StatBehaviourTest, HealthStartsFromTheStatsValueWithItsModifiers) {
    // Both modifiers are in place before Health is built, so this tests its starting value and not
    // its reaction to the event.
    stats->AddModifier(StatType::Health, std::make_shared<StatModifier>(50, StatModType::Flat));
    stats->AddModifier(StatType::Health, std::make_shared<StatModifier>(0.1f, StatModType::PercentMult));
    Health health(*stats);
    EXPECT_FLOAT_EQ(health.Max(), 165) << "(100 + 50) x 1.1, not the base 100";
    EXPECT_FLOAT_EQ(health.Value(), 165);
    EXPECT_FLOAT_EQ(health.Ratio(), 1);
}

TEST_F(StatBehaviourTest, HealthValueIsUnclampedAndAnnouncedOnlyWhenItChanges) {
    Health health(*stats);
    std::vector<float> events;
    health.onHealthChanged.Add([&](float v) { events.push_back(v); });
    // The value is 100 already, so this write must stay silent.
    health.SetValue(100);
    EXPECT_TRUE(events.empty());
    health.SetValue(25);
    EXPECT_FLOAT_EQ(health.Ratio(), 0.25f);
    EXPECT_TRUE(health.IsAlive());
    // Zero counts as dead, as does anything below it.
    health.SetValue(0);
    EXPECT_FALSE(health.IsAlive());
    health.SetValue(-30);
    EXPECT_FLOAT_EQ(health.Value(), -30);
    EXPECT_FALSE(health.IsAlive());
    health.SetValue(500);
    EXPECT_FLOAT_EQ(health.Value(), 500) << "nothing keeps the value under Max";
    EXPECT_EQ(events, (std::vector<float>{25, 0, -30, 500}));
}

TEST_F(StatBehaviourTest, HealthLeavesTheStatEventWhenItGoes) {
    // The fixture's own listener is in this count, so the checks compare against it and not
    // against zero.
    const size_t before = stats->onStatChanged.Count();
    {
        Health health(*stats);
        EXPECT_EQ(stats->onStatChanged.Count(), before + 1);
    }
    EXPECT_EQ(stats->onStatChanged.Count(), before);
    // Raises the event once more after Health is gone; a listener left behind would be called on a
    // destroyed object.
    stats->AddModifier(StatType::Health, std::make_shared<StatModifier>(1, StatModType::Flat));
    // The new component holds no stats, so Health finds no Health stat to read and its constructor
    // throws.
    EXPECT_THROW(Health(*ballMan.AddComponent<StatBehaviour>()), std::out_of_range);
}

class ModifierBehaviourTest : public StatBehaviourTest {
protected:
    ModifierBehaviour* buff = ballMan.AddComponent<ModifierBehaviour>();

    // Damage gets its multiplier before its flat bonus, to show that list order does not decide
    // the result: (10 + 2) x 1.5 = 18, where working down the list would give 17.
    void Configure() {
        buff->modifiers() = {
            {StatType::Damage, std::make_shared<StatModifier>(0.5f, StatModType::PercentMult)},
            {StatType::Damage, std::make_shared<StatModifier>(2, StatModType::Flat)},
            {StatType::Health, std::make_shared<StatModifier>(50, StatModType::Flat)},
        };
    }
};

TEST_F(ModifierBehaviourTest, InitAppliesTheListAndDisablingTakesItBack) {
    Configure();
    buff->Init(*stats);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Damage).Value(), 18);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Health).Value(), 150);
    // Init marks the modifiers with the buff as their source, which lets them be told apart from
    // those of others.
    for (const auto& m : stats->Get(StatType::Damage).StatModifiers()) EXPECT_EQ(m->Source, buff);
    EXPECT_EQ(changed, (std::vector<StatType>{StatType::Damage, StatType::Damage, StatType::Health}));

    buff->SetEnabled(false);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Damage).Value(), 10);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Health).Value(), 100);

    buff->SetEnabled(true);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Damage).Value(), 10) << "enabling does not apply them again";
    // The target is kept although its modifiers are gone, so an empty effect does not mean an
    // empty target.
    EXPECT_TRUE(buff->target());
}

TEST_F(ModifierBehaviourTest, AddDoesNotChangeTheTarget) {
    Configure();
    auto* other = GameObject::Create("Other").AddComponent<StatBehaviour>();
    // The list touches both Health and Damage, and a stat that is not held would throw.
    other->SetStat(StatType::Health, 10);
    other->SetStat(StatType::Damage, 10);
    buff->Add(*other);
    EXPECT_FLOAT_EQ(other->Get(StatType::Damage).Value(), 18);
    EXPECT_FALSE(buff->target());
    buff->SetEnabled(false);
    EXPECT_FLOAT_EQ(other->Get(StatType::Damage).Value(), 18) << "without a target nothing is taken back";
}

TEST_F(ModifierBehaviourTest, RemoveSkipsATargetThatIsGone) {
    Configure();
    auto& otherObject = GameObject::Create("Other");
    auto* other = otherObject.AddComponent<StatBehaviour>();
    other->SetStat(StatType::Health, 10);
    other->SetStat(StatType::Damage, 10);
    buff->Init(*other);
    Object::Destroy(otherObject);
    // The target is really gone after this frame; the disabling that follows must notice it and
    // leave its stats alone.
    engine.Frame(DT);
    EXPECT_NO_THROW(buff->SetEnabled(false));
}

// Templates set stats and modifiers by field: `"_stats": {"Health": 400}`.
class StatFieldsTest : public StatBehaviourTest {
protected:
    // Takes the path of a template load: find the type by name, find the field, then let the
    // field's reader parse the JSON into the component. A failed ASSERT ends this helper but not
    // the test that called it.
    void Read(const char* typeName, Component& c, const char* field, const char* json) {
        const TypeInfo* t = TypeRegistry::Current().Find(typeName);
        ASSERT_TRUE(t) << typeName;
        LoadContext ctx;
        const FieldInfo* f = t->FindField(field);
        ASSERT_TRUE(f) << field;
        // The reader works on the pointer that the type's own cast makes from the component.
        f->read(t->cast(&c), Json::parse(json), ctx);
    }
};

TEST_F(StatFieldsTest, StatsAndModifiersAreReadFromTemplateFields) {
    auto& tower = GameObject::Create("Tower");
    auto* towerStats = tower.AddComponent<StatBehaviour>();
    // A stat may be a bare number, taken as its base value, or an object with BaseValue. Types
    // that are not listed are not held.
    Read("StatBehaviour", *towerStats, "_stats", R"({"Health": 400, "Damage": {"BaseValue": 20}})");
    EXPECT_FLOAT_EQ(towerStats->Get(StatType::Health).Value(), 400);
    EXPECT_FLOAT_EQ(towerStats->Get(StatType::Damage).Value(), 20);
    EXPECT_FALSE(towerStats->Has(StatType::Range));

    auto* mods = tower.AddComponent<ModifierBehaviour>();
    Read("ModifierBehaviour", *mods, "_modifiers", R"([
        {"statType": "Damage", "data": {"Value": 0.5, "Type": "PercentMult"}},
        {"statType": "Damage", "data": {"Value": 10, "Type": "Flat", "Order": 400}}])");
    ASSERT_EQ(mods->modifiers().size(), 2u);
    EXPECT_EQ(mods->modifiers()[0].data->Order, 300) << "without an order, the type's number";
    // The flat bonus has order 400 and so comes after the multiplier at 300: 20 x 1.5 + 10 = 40.
    // At its default order of 0 it would come first and give 45.
    mods->Init(*towerStats);
    EXPECT_FLOAT_EQ(towerStats->Get(StatType::Damage).Value(), 40);
}

TEST_F(StatFieldsTest, BadStatFieldsNameTheProblem) {
    struct Case {
        const char* json;
        const char* message;
    };
    // A key that is no stat type, a value that is no base value, and a document that is no object.
    // The message is searched for as a part, so the error may say more around it.
    for (const Case& c : {Case{R"({"Speed": 3})", "unknown key \"Speed\""},
                          Case{R"({"Health": "lots"})", "[\"Health\"]: expected a base value"},
                          Case{R"([400])", "expected an object"}}) {
        try {
            Read("StatBehaviour", *stats, "_stats", c.json);
            // Reached only when the read accepts the bad field.
            ADD_FAILURE() << c.json;
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
