/*
 * Checks the fighters' health, walking, facing, animation, weapon and merge contacts in small
 * simulated worlds. Tests spawn bodies in a CombatWorld, call methods on the man and step time
 * with Frames, one frame being 0.02 s. Results are then read from the rigidbody, animator, weapon
 * or trace. A body starts as a ball with its controller off, so a test about walking has to turn
 * it on. Some effects show at once and others only after frames, so where Frames is called is part
 * of what is tested.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"
#include "tower/MergeOptionSO.h"

using namespace combat_test;

namespace {

TEST(Entity, DamageLowersHealthWithoutFloorAndAnnouncesEveryChange) {
    CombatWorld world;
    TraceLog trace;
    Body b = world.Spawn({.kind = "Melee2", .team = Team::Red, .health = 10});
    std::vector<float> announced;
    b.man->health()->onHealthChanged.Add([&](float v) { announced.push_back(v); });

    // Health goes 10, 6, -3. The call with 0 damage leaves no trace entry either, which is why the
    // trace below holds two entries and not three.
    b.man->TakeDamages({}, 0);
    EXPECT_TRUE(announced.empty()) << "no change, no event";
    b.man->TakeDamages({}, 4);
    b.man->TakeDamages({}, 9);
    EXPECT_EQ(announced, (std::vector<float>{6, -3}));

    auto damage = trace.Of("damage");
    ASSERT_EQ(damage.size(), 2u);
    EXPECT_EQ(damage[1]["team"], "Red");
    EXPECT_EQ(damage[1]["target"], "Melee2");
    EXPECT_EQ(damage[1]["amount"], 9);
    EXPECT_EQ(damage[1]["health"], -3);

    Tower& tower = world.MakeTower(Team::Blue, {10, 0});
    tower.TakeDamages({}, 30);
    // Fetched again, as the earlier result holds only the first two hits. A loss of 30 that leaves
    // 70 means the tower started at 100.
    damage = trace.Of("damage");
    ASSERT_EQ(damage.size(), 3u);
    EXPECT_EQ(damage[2]["target"], "Tower");
    EXPECT_EQ(damage[2]["team"], "Blue");
    EXPECT_EQ(damage[2]["health"], 70);
}

TEST(BallMan, StartsAsABallWithItsHalfWidthAddedToItsRange) {
    struct Case {
        float radius, scale, range;
    };
    // The half width is radius times scale: 1 + 0.5 * 2 = 2, and 1 + 0.8 * 1 = 1.8.
    for (const Case c : {Case{0.5f, 1, 1.5f}, Case{0.5f, 2, 2}, Case{0.8f, 1, 1.8f}}) {
        CombatWorld world;
        Body b = world.Spawn({.range = 1, .radius = c.radius, .scale = c.scale});
        world.Frames(1);
        EXPECT_NEAR(b.man->statSystem->Get(StatType::Range).Value(), c.range, 1e-4);
        EXPECT_EQ(b.man->currentAnim(), BallMan::NOTHING_ANIM);
        EXPECT_FALSE(b.man->Controller()->enabled());
        EXPECT_FALSE(b.weapon->gameObject().activeSelf()) << "the weapon is hidden at once";
        EXPECT_TRUE(b.weapon->Context() == b.man);
    }
}

TEST(BallMan, MoveChangesHorizontalVelocityAtTenTimesMoveSpeedPerSecond) {
    CombatWorld world(/*gravity=*/true);
    Body walker = world.Spawn({.moveSpeed = 2});
    // Never told to move, so it shows what plain falling does. Both velocities are zeroed below to
    // give the two bodies the same start.
    Body faller = world.Spawn({.at = {5, 0}});
    world.Frames(1);
    walker.man->Controller()->SetEnabled(true);
    walker.rb->SetVelocity(Vector2(0));
    faller.rb->SetVelocity(Vector2(0));

    walker.man->Move(+1);
    std::vector<float> vx;
    for (int i = 0; i < 7; ++i) {
        world.Frames(1);
        vx.push_back(walker.rb->velocity().x);
        EXPECT_FLOAT_EQ(walker.rb->velocity().y, faller.rb->velocity().y) << "falling is left to the physics";
    }
    // Ten times the moveSpeed of 2 is 20 per second, or 0.4 per frame of 0.02 s, so the top speed
    // of 2 is reached at the fifth step and then held.
    const std::vector<float> expected = {0.4f, 0.8f, 1.2f, 1.6f, 2, 2, 2};
    for (size_t i = 0; i < vx.size(); ++i) EXPECT_NEAR(vx[i], expected[i], 1e-4) << "step " << i + 1;

    walker.man->Stop();
    EXPECT_EQ(walker.rb->velocity().x, 0);
    EXPECT_FLOAT_EQ(walker.rb->velocity().y, faller.rb->velocity().y) << "Stop keeps the fall";
    // The controller is still on, so a request that outlived Stop would bring the speed back in
    // these frames.
    world.Frames(2);
    EXPECT_EQ(walker.rb->velocity().x, 0);
}

TEST(BallMan, ADisabledControllerNeitherSteersNorStopsStoringRequests) {
    CombatWorld world;
    Body b = world.Spawn({.moveSpeed = 2});
    world.Frames(1);
    b.man->Move(-1);
    world.Frames(5);
    EXPECT_EQ(b.rb->velocity().x, 0);
    // Enabling is enough: the stored -1 gives one step of 0.4 to the left without a second Move.
    b.man->Controller()->SetEnabled(true);
    world.Frames(1);
    EXPECT_NEAR(b.rb->velocity().x, -0.4f, 1e-4) << "the request was kept";
}

TEST(BallMan, FacesTheSignOfItsMove) {
    struct Case {
        float scaleX, x, expectedScaleX;
    };
    // The art faces -x: a positive scale faces -x, a negative one +x.
    for (const Case c : {Case{1, +1, -1}, Case{-1, +1, -1}, Case{-1, -1, 1}, Case{1, -1, 1}, Case{1, 0, 1},
                         Case{-1, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scaleX << ", x " << c.x);
        CombatWorld world;
        Body b = world.Spawn({});
        // Three different sizes, so a change to anything but the sign of x would show.
        b.man->transform().SetLocalScale(Vector3(c.scaleX * 1.5f, 2, 3));
        world.Frames(1);
        b.man->LookAt(c.x);
        EXPECT_EQ(b.man->transform().localScale(), Vector3(c.expectedScaleX * 1.5f, 2, 3));
        if (c.x != 0) {
            // LookAt has already turned the body, so the scale is put back to see Move turn it by
            // itself.
            b.man->transform().SetLocalScale(Vector3(c.scaleX * 1.5f, 2, 3));
            b.man->Move(c.x);
            EXPECT_EQ(b.man->transform().localScale(), Vector3(c.expectedScaleX * 1.5f, 2, 3));
        }
    }
}

TEST(BallMan, CrossFadeToTheStateAlreadyRequestedNeverRestartsIt) {
    CombatWorld world;
    Body b = world.Spawn({});
    world.Frames(1);
    b.man->CrossFade(BallMan::NOTHING_ANIM, 0, 0, 0);
    EXPECT_EQ(b.man->currentAnim(), BallMan::NOTHING_ANIM);

    b.man->CrossFade(BallMan::ATTACK_ANIM, 0, 0, 0);
    world.Frames(30);  // 0.6 s: the 0.5 s attack clip has ended
    EXPECT_GE(b.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1);
    // At 0.6 s into a 0.5 s clip the normalized time is about 1.2; a restart would drop it to
    // nearly 0.
    b.man->CrossFade(BallMan::ATTACK_ANIM, 0, 0, 0);
    world.Frames(1);
    EXPECT_GE(b.animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1) << "not restarted";

    // Asking for Idle in between makes the next Attack a new request. One frame into the clip is
    // 0.02 / 0.5 = 0.04, under the 0.1 limit.
    b.man->CrossFade(BallMan::IDLE_ANIM, 0, 0, 0);
    world.Frames(1);
    EXPECT_TRUE(b.animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    b.man->CrossFade(BallMan::ATTACK_ANIM, 0, 0, 0);
    world.Frames(1);
    const auto info = b.animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Attack"));
    EXPECT_LT(info.normalizedTime, 0.1f) << "a new request starts it again";
}

TEST(BallMan, CombatAndBallModesSwitchTheBodyAndTheWeapon) {
    CombatWorld world;
    Body b = world.Spawn({});
    b.man->transform().SetRotation(Euler(0, 0, 70));
    world.Frames(1);

    b.man->CombatMode();
    EXPECT_TRUE(HasConstraint(b.rb->constraints(), RigidbodyConstraints2D::FreezeRotation));
    EXPECT_GT(b.rb->velocity().y, 0) << "a small hop";
    EXPECT_TRUE(b.man->Controller()->enabled());
    EXPECT_TRUE(b.weapon->gameObject().activeSelf());
    world.Frames(18);  // 0.36 s
    // Compared as a difference of angles, because an upright body may read just under 360.
    EXPECT_NEAR(DeltaAngle(b.man->transform().eulerAngles().z, 0), 0, 1e-3) << "upright";
    EXPECT_NEAR(b.weapon->transform().localScale().x, 1, 1e-4);

    // A second flag shows whether BallMode takes away FreezeRotation alone or clears the whole
    // set.
    b.rb->SetConstraints(b.rb->constraints() | RigidbodyConstraints2D::FreezePositionX);
    b.man->CrossFade(BallMan::MOVE_ANIM, 0, 0, 0);
    b.man->BallMode();
    EXPECT_FALSE(b.man->Controller()->enabled());
    EXPECT_EQ(b.rb->constraints(), RigidbodyConstraints2D::FreezePositionX) << "other flags stay";
    EXPECT_EQ(b.man->currentAnim(), BallMan::NOTHING_ANIM);
    EXPECT_TRUE(b.weapon->gameObject().activeSelf()) << "hidden once the shrink ends";
    world.Frames(18);  // 0.36 s
    EXPECT_FALSE(b.weapon->gameObject().activeSelf());
}

TEST(BallMan, ShowingTheWeaponDuringItsHideCancelsTheHide) {
    CombatWorld world;
    Body b = world.Spawn({});
    world.Frames(1);
    b.man->DisplayWeapon();
    world.Frames(20);
    b.man->HideWeapon();
    world.Frames(10);  // 0.2 s into the 0.35 s shrink
    b.man->DisplayWeapon();
    EXPECT_EQ(b.weapon->transform().localScale(), Vector3(0.5f));
    // The cancelled hide had 0.15 s left to run, so these 0.36 s are long enough to catch it still
    // switching the weapon off.
    world.Frames(18);
    EXPECT_TRUE(b.weapon->gameObject().activeSelf());
    EXPECT_EQ(b.weapon->transform().localScale(), Vector3(1));
}

// A merge rule that only counts the attempts.
struct CountingOption : MergeOptionSO {
    int attempts = 0;
    // Touches neither argument and reports no merge, so both bodies stay in the world.
    bool Merge(Mergable&, Mergable&) override {
        ++attempts;
        return false;
    }
};

TEST(BallMan, ContactAttemptsAMergeOnlyWithAnEnabledFreeTwinOfItsTeam) {
    enum class Other { SameTeam, OtherTeam, SelfHeld, OtherHeld, OtherMergableOff, PlainMergable, PlainOff };
    struct Case {
        const char* name;
        Other other;
        bool attempted;
    };
    const std::vector<Case> cases = {
        {"a free twin of the same team", Other::SameTeam, true},
        {"a ball-man of the other team", Other::OtherTeam, false},
        {"itself still held on the spawn line", Other::SelfHeld, false},
        {"the other still held", Other::OtherHeld, false},
        {"the other's mergable disabled", Other::OtherMergableOff, false},
        {"an enabled mergable that is no ball-man", Other::PlainMergable, true},
        {"a disabled mergable that is no ball-man", Other::PlainOff, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CombatWorld world;
        auto option = std::make_shared<CountingOption>();
        Body self = world.Spawn({.at = {0, 0}});
        self.man->mergable()->SetMergeOptions({option});
        // A crate has a Mergable but no BallMan, so only its enabled flag differs between these
        // two cases.
        const bool plain = c.other == Other::PlainMergable || c.other == Other::PlainOff;
        if (plain) {
            auto& crate = GameObject::Create("Crate");
            crate.transform().SetPosition(Vector3(0.7f, 0, 0));
            crate.AddComponent<BoxCollider2D>()->SetSize(Vector2(0.5f));
            crate.AddComponent<Mergable>()->SetEnabled(c.other == Other::PlainMergable);
        } else {
            Body other =
                world.Spawn({.team = c.other == Other::OtherTeam ? Team::Red : Team::Blue, .at = {0.9f, 0}});
            if (c.other == Other::OtherHeld)
                other.rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
            if (c.other == Other::OtherMergableOff) other.man->mergable()->SetEnabled(false);
        }
        // Freezing y is how these cases mark a body as held. It is set before the first frame, so
        // the contact already finds it.
        if (c.other == Other::SelfHeld) self.rb->SetConstraints(RigidbodyConstraints2D::FreezePositionY);
        world.Frames(3);
        // Only whether a merge was tried matters, not how many times it was tried over the three
        // frames.
        EXPECT_EQ(option->attempts > 0, c.attempted);
    }
}

}  // namespace
