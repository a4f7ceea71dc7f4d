/*
 * Launches arrows from a ranged ball-man at its target and checks their path, what they hit and
 * how a weapon releases them. Aim sets up the pair so that the shooter has already picked its
 * target, because a launch reads the end point from there. An arrow then flies by itself, and each
 * hit runs its chain of addons: damage, effect, destroy. Tests of the path empty that chain so
 * that a touch cannot end the flight.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "CombatWorld.h"

using namespace combat_test;

namespace {

int Count(const std::string& name) {
    int n = 0;
    for (GameObject* go : Engine::Current().RootObjects())
        if (go->name == name && !go->pendingDestroy()) ++n;
    return n;
}

// A blue shooter at `from` whose target, a red ball-man, stands at `to`.
struct Shot {
    Body shooter;
    Body target;
};

// The order matters: the target is never activated, so it is listed by hand, and the frame after
// that lets the shooter's driver pick it.
Shot Aim(CombatWorld& world, Vector2 from, Vector2 to) {
    Shot s;
    s.target = world.Spawn({.team = Team::Red, .at = to, .arm = Arm::None});
    // It stands still: its own walk would move the start of the shots.
    s.shooter = world.Fighter({.at = from, .moveSpeed = 0, .arm = Arm::Ranged});
    world.fight->Register(*s.target.man);
    world.Frames(1);
    return s;
}

// An arrow at `at`, with its chain emptied unless `keepChain`.
Projectile& Arrow(Vector2 at, bool keepChain = false) {
    Projectile* p = Instantiate(Resources::Load<Projectile>("Arrow"), Vector3(at, 0), Quaternion(1, 0, 0, 0));
    // Without addons a hit has no consequence, so the arrow can reach a point inside a body and
    // stay there.
    if (!keepChain) p->addons.clear();
    return *p;
}

TEST(Projectile, FliesAnArcAtItsHorizontalSpeedAndRestsAtTheEndPoint) {
    struct Case {
        const char* name;
        Vector2 from, to;
        float height, speed;
    };
    const std::vector<Case> cases = {
        {"to the right", {0, 0}, {10, 0}, 2, 5},
        {"to the left, end higher", {0, 0}, {-6, 3}, 1, 3},
        {"a negative height dips", {0, 1}, {8, 1}, -1.5f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        Shot s = Aim(world, c.from, c.to);
        // Out of the way of the flight, so that nothing is hit.
        s.shooter.man->transform().SetPosition(Vector3(c.from.x, c.from.y - 20, 0));
        s.target.man->transform().SetPosition(Vector3(c.to, 0));
        world.Frames(1);
        Projectile& p = Arrow(c.from);
        p.height = c.height;
        p.speed = c.speed;
        p.Launch(*s.shooter.man);
        EXPECT_EQ(p.endPoint, Vector3(c.to, 0));
        EXPECT_EQ(p.startPoint, Vector3(c.from, 0));

        // Signed, so that a shot to the left has its middle on the correct side; the flight time
        // uses the absolute value. All three cases take 2 s (10 / 5, 6 / 3, 8 / 4), which makes dt
        // 0.1 s.
        const float span = c.to.x - c.from.x;
        const float flight = std::fabs(span) / c.speed;
        const float dt = flight / 20;
        world.Frames(10, dt);
        const Vector3 mid = p.transform().position();
        EXPECT_NEAR(mid.x, c.from.x + span / 2, 1e-3);
        // For the second case this is (0 + 3) / 2 + 1 = 2.5.
        EXPECT_NEAR(mid.y, (c.from.y + c.to.y) / 2 + c.height, 1e-3) << "height above the line at mid-span";
        // 19 of the 20 steps are done after this, so the arrow must still be short of its end.
        world.Frames(9, dt);
        EXPECT_NE(p.transform().position().x, c.to.x) << "not there before the flight time";
        // It points along its motion.
        const Vector3 before = p.transform().position();
        world.Frames(1, dt);
        const Vector3 at = p.transform().position();
        EXPECT_NEAR(at.x, c.to.x, 1e-3);
        EXPECT_NEAR(at.y, c.to.y, 1e-3);
        const float angle = glm::degrees(std::atan2(at.y - before.y, at.x - before.x));
        // Compared as a difference of angles, since a flight to the left points near 180 degrees,
        // where 180 and -180 are the same direction. The small tolerance is there because the
        // angle is taken from the last step's two positions.
        EXPECT_NEAR(DeltaAngle(EulerAngles(p.transform().rotation()).z, angle), 0, 0.05f);

        world.Frames(5, dt);
        EXPECT_EQ(p.transform().position(), Vector3(c.to, 0)) << "rests at the end point";
        EXPECT_NEAR(DeltaAngle(EulerAngles(p.transform().rotation()).z, 0), 0, 1e-3);
    }
}

// Start and end share x 3, so the horizontal span is 0 and a flight time or slope derived from it
// would be 0 or not finite. From y 1 the ends lie above, far below and just below.
TEST(Projectile, ALaunchStraightUpOrDownStaysFiniteAndReachesItsEnd) {
    for (const float endY : {6.0f, -4.0f, 0.0f}) {
        SCOPED_TRACE(endY);
        CombatWorld world;
        Shot s = Aim(world, {-20, 0}, {3, endY});
        Projectile& p = Arrow({3, 1});
        p.Launch(*s.shooter.man);
        // 200 frames of 0.05 s are 10 s, and every one is checked, since one bad value would
        // otherwise carry over into all later positions.
        for (int i = 0; i < 200; ++i) {
            world.Frames(1, 0.05f);
            const Vector3 at = p.transform().position();
            ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "frame " << i;
            ASSERT_EQ(at.x, 3);
            const glm::quat q = p.transform().rotation();
            ASSERT_TRUE(std::isfinite(q.w) && std::isfinite(q.z));
        }
        EXPECT_NEAR(p.transform().position().y, endY, 1e-4);
    }
}

TEST(Projectile, DamageEffectDestroyChainEndsOnTheFirstEnemyWithTheDamageAtLaunch) {
    CombatWorld world;
    Shot s = Aim(world, {0, 0}, {6, 0});
    s.shooter.man->statSystem->Get(StatType::Damage).BaseValue = 4;
    Projectile& p = Arrow({1, 0}, /*keepChain=*/true);
    p.height = 0;
    Ref<Projectile> shot(p);
    p.Launch(*s.shooter.man);
    // The target starts with 10 health. The damage of 4 at launch leaves 6, while 40 read at the
    // moment of impact would have killed it.
    s.shooter.man->statSystem->Get(StatType::Damage).BaseValue = 40;  // after the launch: not dealt
    // Runs until the chain's last step has destroyed the arrow, or gives up after 5 s.
    for (int i = 0; i < 100 && shot; ++i) world.Frames(1, 0.05f);
    EXPECT_FALSE(shot);
    EXPECT_EQ(s.target.Health(), 6);
    EXPECT_EQ(Count("Effect"), 1);
}

// Each obstacle is touched, yet the arrow lives on and no effect appears: when the damage step
// finds no ball-man of the other team, the steps after it do not run.
TEST(Projectile, FriendsTowersAndSceneryStopTheChainAtTheDamage) {
    enum class Thing { Friend, Tower, Ground };
    for (const Thing thing : {Thing::Friend, Thing::Tower, Thing::Ground}) {
        SCOPED_TRACE(static_cast<int>(thing));
        CombatWorld world;
        // The obstacle out of the tower's reach of the shooter; a tower is then the nearest
        // enemy and the shot ends inside it.
        if (thing == Thing::Tower) world.MakeTower(Team::Red, {20, 0});
        Shot s = Aim(world, {0, 0}, {40, 0});
        if (thing == Thing::Friend) world.Spawn({.at = {20, 0}, .arm = Arm::None});
        if (thing == Thing::Ground) {
            auto& ground = GameObject::Create("Ground");
            ground.transform().SetPosition(Vector3(20, 0, 0));
            ground.AddComponent<BoxCollider2D>()->SetSize(Vector2(1, 1));
        }
        // Starts just short of the obstacle, whose near side is at 19 for the tower and 19.5 for
        // the friend and the ground.
        Projectile& p = Arrow({18.5f, 0}, /*keepChain=*/true);
        p.height = 0;
        Ref<Projectile> shot(p);
        p.Launch(*s.shooter.man);
        world.Frames(30, 0.05f);  // through the obstacle, not yet at the target
        EXPECT_TRUE(shot);
        EXPECT_EQ(Count("Effect"), 0);
        EXPECT_EQ(s.target.Health(), 10);
    }
}

TEST(Projectile, TheShootersOwnBodyIsNeverAHit) {
    CombatWorld world;
    Shot s = Aim(world, {0, 0}, {8, 0});
    Body bystander = world.Spawn({.at = {0, 5}, .arm = Arm::None});
    // A chain that reports every hit with an effect.
    Projectile& onShooter = Arrow({0, 0});
    auto* vfx = onShooter.gameObject().GetComponent<VFXAddon>();
    // With the damage step gone nothing filters the hits, so every accepted one leaves an effect
    // and the arrow is not destroyed.
    onShooter.addons = {Ref<Addon>(vfx)};
    onShooter.Launch(*s.shooter.man);
    // Clearing isInit stops the flight, which keeps the arrow overlapping its shooter for all five
    // frames.
    onShooter.isInit = false;  // held where it is
    world.Frames(5);
    EXPECT_EQ(Count("Effect"), 0);

    // The bystander is on the shooter's own team, so the earlier silence was about the shooter
    // itself and not about friends.
    onShooter.transform().SetPosition(bystander.man->transform().position());
    world.Frames(1);
    EXPECT_EQ(Count("Effect"), 1) << "anything else overlapping is a hit";
}

// A use has two phases: the projectile first hangs on the weapon at half size without flying, then
// it is detached and launched. The target at 8 m is out of range, so the driver does not attack
// and the use below is the test's own.
TEST(Range, AUseGrowsAProjectileOnTheWeaponAndLaunchesItAfterTheShotDelay) {
    CombatWorld world;
    Shot s = Aim(world, {0, 0}, {8, 0});
    Range& range = static_cast<Range&>(*s.shooter.weapon);
    range.useTimer = 0;
    range.Use();
    Projectile* p = range.GetComponentInChildren<Projectile>();
    ASSERT_NE(p, nullptr);
    Ref<Projectile> shot(p);
    EXPECT_EQ(p->transform().parent(), &range.transform());
    EXPECT_EQ(p->transform().localScale(), Vector3(0.5f));
    Time::SetTimeScale(0);  // the delay runs on real time
    world.Frames(9);        // 0.18 s of the 0.2 s delay
    EXPECT_FALSE(p->isInit);
    // Eleven frames make 0.22 s, past the delay even though game time stands still.
    world.Frames(2);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(p->isInit);
    EXPECT_EQ(p->transform().parent(), s.shooter.man->transform().parent()) << "it leaves the weapon";
    EXPECT_TRUE(p->source == s.shooter.man);
    EXPECT_EQ(p->endPoint, Vector3(8, 0, 0));
    Time::SetTimeScale(1);
    world.Frames(15);
    EXPECT_NEAR(p->transform().localScale().x, 1, 1e-4);
}

// Shooter and target are looked up when the delay ends, not at the use. If either is gone by then,
// the projectile is removed instead of being launched.
TEST(Range, AProjectileWithoutAShooterOrATargetAtLaunchIsDestroyed) {
    enum class During { ShooterDies, TargetDies };
    for (const During what : {During::ShooterDies, During::TargetDies}) {
        SCOPED_TRACE(what == During::ShooterDies ? "the shooter dies" : "the last enemy dies");
        CombatWorld world;
        Shot s = Aim(world, {0, 0}, {8, 0});
        Range& range = static_cast<Range&>(*s.shooter.weapon);
        range.useTimer = 0;
        range.Use();
        Ref<Projectile> shot(range.GetComponentInChildren<Projectile>());
        ASSERT_TRUE(shot);
        (what == During::ShooterDies ? s.shooter : s.target).man->TakeDamages({}, 10);
        // 0.24 s, just beyond the 0.2 s delay.
        world.Frames(12);
        EXPECT_FALSE(shot);
        // The target loses health only where the test itself killed it; the projectile deals
        // nothing in either case.
        EXPECT_EQ(s.target.Health(), what == During::ShooterDies ? 10 : 0);
    }
}

}  // namespace
