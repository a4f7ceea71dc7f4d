/*
 * Checks when a weapon may be used again and whom a melee weapon hurts. The cooldown test drives a
 * counting weapon through frames of 0.05 s; the melee tests place bodies in and out of a blade's
 * trigger and read the health they lose. In those, a use sets the damage and entry into the
 * trigger deals it, so the order of use, spawning and movement decides each result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"

using namespace combat_test;

namespace {

// A weapon that counts its attacks.
struct CountingWeapon : ::Weapon<BallMan> {
    // Rises only when Use lets the attack through, so a refused call leaves it unchanged.
    int uses = 0;
    void OnUse() override { ++uses; }
};

TEST(Weapon, CooldownIsAttackSpeedTimesUseSpeedOfShownFrameTime) {
    struct Case {
        float attackSpeed, useSpeed, cooldown;
    };
    for (const Case c : {Case{1.2f, 1, 1.2f}, Case{1.2f, 2, 2.4f}, Case{0.5f, 0.5f, 0.25f}}) {
        SCOPED_TRACE(testing::Message() << "AttackSpeed " << c.attackSpeed << ", useSpeed " << c.useSpeed);
        CombatWorld world;
        // Spawned without an arm, so that the weapon added below is the one under test.
        Body b = world.Spawn({.attackSpeed = c.attackSpeed, .arm = Arm::None});
        auto& holder = GameObject::Create("Weapon", &b.man->transform());
        auto* weapon = holder.AddComponent<CountingWeapon>();
        weapon->useSpeed = c.useSpeed;
        weapon->Init(*b.man);
        EXPECT_TRUE(weapon->IsUsable());

        weapon->Use();
        EXPECT_EQ(weapon->uses, 1);
        EXPECT_FALSE(weapon->IsUsable());
        // Waits until roughly one frame before the end: a cooldown of 0.25 s gives about 4 frames,
        // 0.2 s, and the two frames further down bring it to 0.3 s. The cast drops fractions, so
        // rounding can only shorten this wait.
        world.Frames(static_cast<int>((c.cooldown - 0.05f) / 0.05f), 0.05f);
        weapon->Use();
        EXPECT_EQ(weapon->uses, 1) << "still cooling down";
        EXPECT_FALSE(weapon->IsUsable());
        world.Frames(2, 0.05f);
        EXPECT_TRUE(weapon->IsUsable());

        // A hidden weapon does not cool down.
        weapon->Use();
        holder.SetActive(false);
        // These 5 s exceed the longest cooldown in the table, 2.4 s, so the weapon would be usable
        // again if hidden time counted.
        world.Frames(100, 0.05f);
        holder.SetActive(true);
        EXPECT_FALSE(weapon->IsUsable());
        EXPECT_EQ(weapon->uses, 2);
    }
}

TEST(Melee, HitsOnlyEnemyBallMenWithTheDamageOfTheLastUse) {
    enum class Victim { Enemy, Friend, Tower };
    struct Case {
        const char* name;
        Victim victim;
        bool used;
        float lost;
    };
    const std::vector<Case> cases = {
        {"an enemy after a use", Victim::Enemy, true, 3},
        {"an enemy before any use", Victim::Enemy, false, 0},
        {"a friend", Victim::Friend, true, 0},
        {"a tower", Victim::Tower, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        // The blue wielder faces -x with its weapon at x = -0.75.
        Body wielder = world.Spawn({.damage = 3});
        world.Frames(1);
        wielder.man->DisplayWeapon();
        // The use comes before the victim is spawned, because the hit falls at the moment of entry
        // and deals what the last use set.
        if (c.used) wielder.weapon->Use();
        wielder.man->statSystem->Get(StatType::Damage).BaseValue = 50;  // after the use: not dealt

        int announced = 0;
        Entity* victim = nullptr;
        if (c.victim == Victim::Tower) {
            victim = &world.MakeTower(Team::Red, {-1.9f, 0});
        } else {
            Body v = world.Spawn({.team = c.victim == Victim::Enemy ? Team::Red : Team::Blue,
                                  .at = {-1.2f, 0},
                                  .arm = Arm::None});
            victim = v.man;
        }
        // Subscribed after spawning, so changes of health during the setup are not counted.
        victim->health()->onHealthChanged.Add([&](float) { ++announced; });
        const float before = victim->health()->Value();
        world.Frames(3);
        EXPECT_FLOAT_EQ(before - victim->health()->Value(), c.lost);
        EXPECT_EQ(announced, c.lost > 0 ? 1 : 0) << "one hit per entry into the trigger";
    }
}

TEST(Melee, AColliderInsideTheTriggerIsHitAgainOnlyAfterLeaving) {
    CombatWorld world;
    Body wielder = world.Spawn({.damage = 2, .attackSpeed = 0.1f});
    world.Frames(1);
    wielder.man->DisplayWeapon();
    Body enemy = world.Spawn({.team = Team::Red, .at = {-1.2f, 0}, .arm = Arm::None});
    wielder.weapon->Use();
    world.Frames(2);
    // One hit of 2 from a starting health of 10.
    EXPECT_EQ(enemy.Health(), 8);
    wielder.weapon->Use();
    world.Frames(20);
    EXPECT_EQ(enemy.Health(), 8) << "a use alone hits nobody";

    enemy.man->transform().SetPosition(Vector3(-5, 0, 0));
    // Frames must run while the enemy is away. Moved out and back without them, its collider would
    // not be seen to leave, and there would be no new entry.
    world.Frames(2);
    enemy.man->transform().SetPosition(Vector3(-1.2f, 0, 0));
    world.Frames(2);
    // The second entry deals another 2 with no new use in between.
    EXPECT_EQ(enemy.Health(), 6);
}

}  // namespace
