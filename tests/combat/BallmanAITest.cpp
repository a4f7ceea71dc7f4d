/*
 * Puts code-built ball-men into small fights, advances the world frame by frame and compares the
 * driver's state, target, hold and animation with what the situation calls for. A ball-man takes
 * part once Activate is called, which also lists it in its team; enemies meant to stand passive
 * are listed by hand with Register instead. Timing checks count frames of 0.02 s, so a changed
 * step would shift them. The last test follows the tower jump to its impact and needs a smoke
 * effect in the resources slot first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CombatWorld.h"

using namespace combat_test;

namespace {

std::string State(const Body& b) { return StateName(b.ai->CurrentState()); }

// Spawn runs no frame, so this Activate comes before the driver has started. It must do the whole
// set-up itself: enter Idle, face the body, switch on controller and weapon, and list the ball-man
// exactly once.
TEST(BallmanAI, ActivateBeforeStartInitialisesAndEntersIdle) {
    CombatWorld world;
    TraceLog trace;
    Body b = world.Spawn({.kind = "Ranged1", .team = Team::Red});
    b.ai->Activate();
    EXPECT_TRUE(b.ai->IsActivated());
    EXPECT_EQ(State(b), "Idle");
    EXPECT_EQ(b.man->currentAnim(), BallMan::IDLE_ANIM);
    EXPECT_GT(b.man->transform().localScale().x, 0) << "red faces -x";
    EXPECT_TRUE(b.man->Controller()->enabled());
    EXPECT_TRUE(b.weapon->gameObject().activeSelf());
    ASSERT_EQ(world.fight->RedTeam().size(), 1u);
    EXPECT_TRUE(world.fight->RedTeam()[0] == b.man);
    ASSERT_EQ(trace.Of("activate").size(), 1u);
    EXPECT_EQ(trace.Of("activate")[0]["team"], "Red");
    EXPECT_EQ(trace.Of("activate")[0]["kind"], "Ranged1");

    // Starting later does not build a second machine.
    world.Frames(1);
    EXPECT_EQ(State(b), "Idle");
    EXPECT_TRUE(b.man->Controller()->enabled());
}

// The tower is well within jump reach: 3 squared less 1 squared is 8, against a limit of 200. A
// driver that ran at all would take it as its target, so Idle with no target shows that it did not
// run.
TEST(BallmanAI, NothingRunsUntilActivated) {
    CombatWorld world;
    world.MakeTower(Team::Red, {3, 0});
    Body b = world.Spawn({});
    world.Frames(10);
    EXPECT_FALSE(b.ai->TowerInRange);
    EXPECT_FALSE(b.ai->target());
    EXPECT_EQ(State(b), "Idle");
}

// Each case satisfies several rules at once, so the resulting state tells which rule is asked
// first. A tower at x 10 is in reach (100 - 1 = 99, at most 200), one at x 40 is not (1600 - 1 =
// 1599).
TEST(BallmanAI, TowerAttackComesBeforeDeathAndDeathBeforeEveryStateRule) {
    struct Case {
        const char* name;
        float towerX;  // the red tower's x; the blue ball-man stands at 0
        bool enemyInRange;
        float health;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"dead within reach of the tower jumps", 10, false, 0, "TowerAttack"},
        {"dead out of reach dies", 40, true, 0, "Dead"},
        {"dead with a target in range dies", 40, true, -1, "Dead"},
        {"in reach of the tower with a target in range jumps", 10, true, 10, "TowerAttack"},
        {"a target in range is attacked", 40, true, 10, "Attack"},
        {"only the far tower: walk", 40, false, 10, "Move"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        world.MakeTower(Team::Red, {c.towerX, 0});
        // Activate registers the enemy, which makes it eligible as a target before the ball-man
        // under test is built.
        if (c.enemyInRange) world.Spawn({.team = Team::Red, .at = {-1.5f, 0}}).ai->Activate();
        Body b = world.Fighter({});
        // Default health is 10, so the damage is what is left over: 10 for health 0, 11 for health
        // -1, and a hit of 0 for the cases that stay at full health.
        b.man->TakeDamages({}, 10 - c.health);
        world.Frames(1);
        EXPECT_EQ(State(b), c.expected);
    }
}

// The walk has to be one unbroken Move followed directly by the jump. From x 0 to the reach line
// at about 15.8 takes some 160 frames at 5 m/s, so the limit of 400 frames merely keeps a stuck
// ball-man from looping forever.
TEST(BallmanAI, WalksToALoneTowerWithoutAttackingItAndJumpsOnceInReach) {
    CombatWorld world;
    TraceLog trace;
    Tower& tower = world.MakeTower(Team::Red, {30, 0});
    Body b = world.Fighter({.kind = "Melee3", .moveSpeed = 5});
    std::vector<std::string> seen;
    float xAtJump = 0, xBefore = 0;
    for (int i = 0; i < 400 && State(b) != "TowerAttack"; ++i) {
        // Taken before the frame, so that xBefore and xAtJump bracket the frame in which the state
        // changes.
        xBefore = b.man->transform().position().x;
        world.Frames(1);
        // A state is added only when it differs from the last one, which turns hundreds of frames
        // into the sequence of changes.
        if (seen.empty() || seen.back() != State(b)) seen.push_back(State(b));
        xAtJump = b.man->transform().position().x;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Move", "TowerAttack"}));
    EXPECT_TRUE(b.ai->target() == &tower);
    EXPECT_FALSE(b.ai->TargetInRange) << "a tower is never a target in range";
    // Reach: squared distance less the tower's half width squared at most 200.
    const float reachX = 30 - std::sqrt(201.0f);
    // The half width is 1 and both stand at y 0, so the line is at 30 - sqrt(200 + 1), about
    // 15.82. The jump must come in the first frame that crosses it, neither sooner nor a frame
    // late.
    EXPECT_GE(xAtJump, reachX - 1e-3);
    EXPECT_LT(xBefore, reachX);
    EXPECT_FALSE(b.ai->IsActivated());
    EXPECT_TRUE(b.man->Trail()->emitting);
    EXPECT_GT(b.rb->velocity().x, 10) << "the jump goes towards the tower";
    EXPECT_GT(b.rb->velocity().y, 10);
    ASSERT_EQ(trace.Of("tower_attack").size(), 1u);
    EXPECT_EQ(trace.Of("tower_attack")[0]["kind"], "Melee3");
    EXPECT_EQ(world.fight->BlueTeam().size(), 1u) << "a jumping ball-man stays listed";
}

// Losing a target must not cost a frame: one frame after the kill the driver already has the next
// target and the state that suits it.
TEST(BallmanAI, ATargetThatDiesIsReplacedInTheSameFrame) {
    struct Case {
        const char* name;
        float nextX;  // where the next enemy stands; the ball-man is at 0 facing +x
        const char* expected;
    };
    for (const Case c : {Case{"the next one out of range: walk", 8, "Move"},
                         Case{"the next one in range: keep attacking", 1.2f, "Attack"}}) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        // Both enemies stay unactivated and unarmed, so they neither walk nor fight back. The
        // first is the nearer one in both cases: 1.2 m away, against about 1.7 m or 8.1 m for the
        // next.
        Body first = world.Spawn({.team = Team::Red, .at = {1.2f, 0}, .arm = Arm::None});
        Body next = world.Spawn({.team = Team::Red, .at = {c.nextX, 1.2f}, .arm = Arm::None});
        Body b = world.Fighter({.arm = Arm::Ranged});
        world.fight->Register(*first.man);
        world.fight->Register(*next.man);
        world.Frames(1);
        ASSERT_EQ(State(b), "Attack");
        ASSERT_TRUE(b.ai->target() == first.man);

        // 10 is the full default health, so this one hit kills.
        first.man->TakeDamages({}, 10);
        world.Frames(1);
        EXPECT_TRUE(b.ai->target() == next.man);
        EXPECT_EQ(State(b), c.expected);
    }
}

// A kill that leaves no enemy sets a hold that does not run out, unlike the half-second hold after
// bumping into an entity ahead.
TEST(BallmanAI, WithNoEnemyLeftTheHoldIsForGood) {
    CombatWorld world;
    Body enemy = world.Spawn({.team = Team::Red, .at = {1.2f, 0}, .arm = Arm::None});
    Body b = world.Fighter({.arm = Arm::Ranged});
    world.fight->Register(*enemy.man);
    world.Frames(1);
    ASSERT_EQ(State(b), "Attack");
    EXPECT_FALSE(b.ai->Stop());

    enemy.man->TakeDamages({}, 10);
    world.Frames(1);
    EXPECT_FALSE(b.ai->target());
    EXPECT_TRUE(b.ai->Stop());
    EXPECT_EQ(State(b), "Idle");

    // A new enemy appears: the ball-man still does not walk.
    Body late = world.Spawn({.team = Team::Red, .at = {9, 0}, .arm = Arm::None});
    world.fight->Register(*late.man);
    // 100 frames are 2 s, four times the length of the timed hold. The latecomer is picked as
    // target, yet the hold remains, so having a target again does not release it.
    world.Frames(100);
    EXPECT_TRUE(b.ai->target() == late.man);
    EXPECT_TRUE(b.ai->Stop());
    EXPECT_EQ(State(b), "Idle");
}

// Runs `fn` in the frame's update phase before any ball-man does, once `when` holds.
struct BeforeTheDrivers : Behaviour {
    static constexpr int EXECUTION_ORDER = -5;
    std::function<bool()> when;
    std::function<void()> fn;
    void Update() override {
        // The function is moved out of fn before it is called, so it runs once at most, and `when`
        // is no longer asked afterwards.
        if (fn && when()) std::exchange(fn, nullptr)();
    }
};

// The hold and the target in range arrive in the same frame, and the hold wins that frame: Idle
// first, Attack one frame later.
TEST(BallmanAI, AHeldWalkerWithItsTargetInRangeIdlesBeforeAttacking) {
    CombatWorld world;
    world.MakeTower(Team::Red, {60, 0});
    Body b = world.Fighter({.moveSpeed = 3, .arm = Arm::Ranged});
    // The friend blocks by its body alone and is not registered. With radii of 0.5 the gap is 1.2
    // - 1.0 = 0.2 m, which takes about four frames at 3 m/s, well inside the 30 allowed below.
    world.Spawn({.team = Team::Blue, .at = {1.2f, 0}, .arm = Arm::None});
    // Near enough to be in range, but not registered yet, so the ball-man walks towards the far
    // tower until the hook lists it.
    Body enemy = world.Spawn({.team = Team::Red, .at = {0.5f, 1.3f}, .arm = Arm::None});
    world.Frames(1);
    ASSERT_EQ(State(b), "Move");
    // The enemy in range joins in the very frame the bump into the friend ahead holds it.
    auto* hook = GameObject::Create("Hook").AddComponent<BeforeTheDrivers>();
    hook->when = [&] { return b.ai->Stop(); };
    hook->fn = [&] { world.fight->Register(*enemy.man); };
    // The loop ends right after the frame in which the hold begins, so the checks below see that
    // very frame.
    for (int i = 0; i < 30 && !b.ai->Stop(); ++i) world.Frames(1);
    ASSERT_TRUE(b.ai->Stop());
    EXPECT_TRUE(b.ai->TargetInRange);
    EXPECT_EQ(State(b), "Idle");
    world.Frames(1);
    EXPECT_EQ(State(b), "Attack");
}

// Two radii of 0.5 touch below a distance of 1, so every offset here overlaps and only its
// direction decides. The raised one lies about 21 degrees off the facing direction and holds; the
// diagonal one lies about 46 degrees off and does not.
TEST(BallmanAI, AnEntityStraightAheadHoldsForHalfASecondOfRealTime) {
    struct Case {
        const char* name;
        Vector2 offset;  // of the other ball-man; the blue ball-man faces +x
        bool held;
    };
    const std::vector<Case> cases = {
        {"ahead", {0.99f, 0}, true},
        {"ahead and a little up", {0.9f, 0.35f}, true},
        {"behind", {-0.99f, 0}, false},
        {"above", {0, 0.99f}, false},
        {"diagonal, beyond 41 degrees", {0.68f, 0.7f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        world.MakeTower(Team::Red, {60, 0});
        // With no move speed the ball-man cannot walk into or away from the other, so the offset
        // stays as given.
        Body b = world.Fighter({.moveSpeed = 0, .arm = Arm::None});
        world.Frames(1);
        Body other = world.Spawn({.team = Team::Blue, .at = c.offset, .arm = Arm::None});
        world.Frames(1);
        EXPECT_EQ(b.ai->Stop(), c.held);
        if (!c.held) continue;
        // The blocker leaves; the hold runs out on real time, even with game time stopped.
        Object::Destroy(other.man->gameObject());
        Time::SetTimeScale(0);
        world.Frames(20);  // 0.4 s
        EXPECT_TRUE(b.ai->Stop());
        // 26 frames in all make 0.52 s, just past the half second.
        world.Frames(6);
        EXPECT_FALSE(b.ai->Stop());
        // The scale is set through a static call, so it is put back rather than left at 0 for what
        // runs next.
        Time::SetTimeScale(1);
    }
}

TEST(BallmanAI, AttackLastsLessAsAttackSpeedGrows) {
    // The parameter is the animation's own length divided by the attack's duration, which makes
    // the clip fit. AttackSpeed 1.5 lies halfway between 0.5 s and 0.1 s, giving 0.3 s and 0.5 /
    // 0.3; from 2 on it is 0.5 / 0.1 = 5.
    struct Case {
        float attackSpeed, duration, parameter;
    };
    // animationDuration 0.5 s: its own length up to AttackSpeed 1, 0.1 s from 2 on, linear between.
    for (const Case c : {Case{0.5f, 0.5f, 1}, Case{1, 0.5f, 1}, Case{1.5f, 0.3f, 0.5f / 0.3f},
                         Case{2, 0.1f, 5}, Case{4, 0.1f, 5}}) {
        SCOPED_TRACE(testing::Message() << "AttackSpeed " << c.attackSpeed);
        CombatWorld world;
        Body enemy = world.Spawn({.team = Team::Red, .at = {1.2f, 0}, .arm = Arm::None});
        Body b = world.Fighter({.attackSpeed = c.attackSpeed, .animationDuration = 0.5f, .arm = Arm::Ranged});
        world.fight->Register(*enemy.man);
        world.Frames(1);
        ASSERT_EQ(State(b), "Attack");
        EXPECT_NEAR(b.animator->GetFloat(BallMan::ATTACK_ANIM_SPEED), c.parameter, 1e-4);
        EXPECT_EQ(b.man->currentAnim(), BallMan::ATTACK_ANIM);

        // Back to idle after the attack's duration of real time, while still attacking.
        const int frames = static_cast<int>(std::lround(c.duration / STEP));
        // For 0.3 s this is 14 frames, still attacking; the two after it reach 16, one past the
        // end, which leaves a frame of tolerance.
        world.Frames(frames - 1);
        EXPECT_EQ(b.man->currentAnim(), BallMan::ATTACK_ANIM);
        world.Frames(2);
        EXPECT_EQ(b.man->currentAnim(), BallMan::IDLE_ANIM);
        EXPECT_EQ(State(b), "Attack");
    }
}

TEST(BallmanAI, AttackUsesTheWeaponOnlyWhenItHasCooledDown) {
    CombatWorld world;
    Body enemy = world.Spawn({.team = Team::Red, .at = {1.2f, 0}, .arm = Arm::None});
    Body b = world.Fighter({.attackSpeed = 1.5f, .arm = Arm::Ranged});
    world.fight->Register(*enemy.man);
    // Set before the first frame with a listed enemy, so the very first attack meets a weapon that
    // is still cooling down.
    b.weapon->useTimer = 1;
    world.Frames(1);
    ASSERT_EQ(State(b), "Attack");
    EXPECT_EQ(b.man->currentAnim(), BallMan::ATTACK_ANIM) << "the animation plays anyway";
    EXPECT_NEAR(b.weapon->useTimer, 1 - STEP, 1e-4) << "no use, no new cooldown";
    EXPECT_EQ(b.weapon->GetComponentInChildren<Projectile>(), nullptr);

    world.Frames(50);  // the cooldown runs out: a real use
    // The old cooldown began at 1 and counts down, so a value above 1 can only be a new one
    // started by a use.
    EXPECT_GT(b.weapon->useTimer, 1);
}

// The resource manager's smoke effect, for the tower kill.
struct Smoke {
    GameObject* holder;
    explicit Smoke(CombatWorld&) {
        holder = &GameObject::Create("Resources");
        holder->SetActive(false);
        auto* resources = holder->AddComponent<ResourcesManager>();
        resources->smokeFX = Resources::Load<GameObject>("Effect");
        Registry::UseResources(*resources);
    }
};

// Looks at root objects only and skips those already marked for destruction, which can still be in
// the list.
int Count(const std::string& name) {
    int n = 0;
    for (GameObject* go : Engine::Current().RootObjects())
        if (go->name == name && !go->pendingDestroy()) ++n;
    return n;
}

// The tower of the fixture has two colliders on its body, touched in the same step: one jump
// still ends once.
TEST(BallmanAI, TheJumpAtTheTowerDealsDamageAndEndsTheBallMan) {
    CombatWorld world;
    Smoke smoke(world);
    Tower& tower = world.MakeTower(Team::Red, {2.1f, 0});
    Body b = world.Fighter({.damage = 7, .radius = 0.5f, .arm = Arm::None});
    // The mirrored x makes it face right, and the scale gives a real radius of 0.75. The tower's
    // near wall is at 2.1 - 1 = 1.1, so the jump has only 0.35 m to go.
    b.man->transform().SetLocalScale(Vector3(-1.5f, 1.5f, 1.5f));
    // Tells whether the object still exists; the plain pointers in `b` must not be followed once
    // it is gone.
    Ref<GameObject> man(b.man->gameObject());
    float lastHealth = b.Health();
    // The ball-man is destroyed in the frame of the impact, so its last health has to be caught by
    // a listener.
    b.man->health()->onHealthChanged.Add([&](float v) { lastHealth = v; });
    for (int i = 0; i < 30 && tower.health()->Value() == 100; ++i) world.Frames(1);
    EXPECT_EQ(tower.health()->Value(), 93) << "the ball-man's Damage";
    EXPECT_EQ(lastHealth, 0) << "its own health drops to exactly 0";
    EXPECT_FALSE(man) << "gone at the end of the frame of the impact";
    EXPECT_EQ(Count("Effect"), 1);
    // A second hit from the tower's other collider would take another 7 and leave 86.
    world.Frames(5);
    EXPECT_EQ(tower.health()->Value(), 93);
    for (GameObject* go : Engine::Current().RootObjects())
        if (go->name == "Effect") {
            EXPECT_EQ(go->transform().position().z, 0);
            EXPECT_NEAR(go->transform().position().x, 1.1f, 0.3f) << "at the contact point";
            // The x scale, sign included, is used for all three axes, so y and z are negative here
            // although the ball-man's own are not.
            EXPECT_EQ(go->transform().localScale(), Vector3(-1.5f)) << "mirrored like the ball-man";
        }
}

}  // namespace
