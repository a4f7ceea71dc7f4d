// The weapons, projectiles and animator controllers of the game's ball-men, as the resources
// hold them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatWorld.h"

using namespace combat_test;

namespace {

// Plain pointers that do not notice when a fighter is destroyed. A test that runs past a death
// needs a Ref, as the ranged test takes for red.
struct Fighters {
    BallMan* blue = nullptr;
    BallMan* red = nullptr;
};

// Two resource ball-men on the ground, `gap` metres apart, activated.
Fighters Face(CombatWorld& world, const std::string& blue, const std::string& red, float gap) {
    // The floor comes before the fighters, which start just above it on either side of the origin:
    // a gap of 3 puts them at x = -1.5 and 1.5.
    world.Floor();
    Fighters f;
    f.blue = Instantiate(Resources::Load<BallMan>("Ballmen/Blue/" + blue), Vector3(-gap / 2, 0.6f, 0),
                         Quaternion(1, 0, 0, 0));
    f.red = Instantiate(Resources::Load<BallMan>("Ballmen/Red/" + red), Vector3(gap / 2, 0.6f, 0),
                        Quaternion(1, 0, 0, 0));
    world.Frames(1);
    f.blue->GetComponent<BallmanAI>()->Activate();
    f.red->GetComponent<BallmanAI>()->Activate();
    return f;
}

// Here `team` is the side that was hit, so the sum for "Red" is what blue dealt.
float Lost(const TraceLog& trace, const std::string& team, const std::string& kind) {
    float lost = 0;
    for (const auto& d : trace.Of("damage"))
        if (d["team"] == team && d["target"] == kind) lost += d["amount"].get<float>();
    return lost;
}

TEST(CombatTemplates, ControllersPlayTheFiveStatesWithTheAttackSpeedParameter) {
    CombatWorld world(true, DROPFORT_RESOURCES_DIR);
    for (const char* path : {"Animations/MeleeBallMan", "Animations/RangedBallMan"}) {
        SCOPED_TRACE(path);
        auto& go = GameObject::Create("Probe");
        // The children exist before the controller is set, because tracks look up their targets by
        // path at that moment.
        GameObject::Create("Body", &go.transform());
        GameObject::Create("Weapon", &go.transform());
        auto* animator = go.AddComponent<Animator>();
        animator->SetController(Resources::Load<AnimatorController>(path));
        EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Nothing")) << "the entry state";
        for (int hash : {BallMan::NOTHING_ANIM, BallMan::IDLE_ANIM, BallMan::MOVE_ANIM, BallMan::ATTACK_ANIM,
                         BallMan::DEATH_ANIM})
            EXPECT_TRUE(animator->HasState(0, hash));
        animator->SetFloat(BallMan::ATTACK_ANIM_SPEED, 2);
        animator->CrossFade(BallMan::ATTACK_ANIM, 0, 0, 0);
        world.Frames(5);
        const auto info = animator->GetCurrentAnimatorStateInfo(0);
        EXPECT_FLOAT_EQ(info.speedMultiplier, 2);
        // Five frames of 0.02 s are 0.1 s; at speed 2 a clip of 0.5 s would stand at 0.4.
        EXPECT_NEAR(info.normalizedTime, 0.1f * 2 / info.length, 1e-3) << "plays at the parameter's speed";
    }
}

TEST(CombatTemplates, MeleeKindsStrikeEachOtherDuringTheirAttacks) {
    for (const char* kind : {"Melee1", "Melee4", "Melee6"}) {
        SCOPED_TRACE(kind);
        CombatWorld world(true, DROPFORT_RESOURCES_DIR);
        TraceLog trace;
        // Both sides get the same kind, so the damage records can be told apart only by team.
        Fighters f = Face(world, kind, kind, 3);
        world.Frames(300);  // 6 s
        EXPECT_GT(Lost(trace, "Red", kind), 0) << "the blue blade reached";
        EXPECT_GT(Lost(trace, "Blue", kind), 0) << "the red club reached";
        EXPECT_FALSE(trace.Of("damage").empty());
        (void)f;
    }
}

TEST(CombatTemplates, RangedKindsShootFromAfarAndEndTheirEnemy) {
    CombatWorld world(true, DROPFORT_RESOURCES_DIR);
    TraceLog trace;
    Fighters f = Face(world, "Ranged3", "Melee1", 5);
    Ref<BallMan> red(f.red);
    int flights = 0;
    // Gives the archer at most 600 frames, 12 s, and stops as soon as red is dead or gone.
    for (int i = 0; i < 600 && red && red->IsAlive(); ++i) {
        world.Frames(1);
        // Counts arrows per frame, not shots: one arrow in the air for 10 frames adds 10. Only
        // root objects are looked at, so an arrow still attached to a parent does not count.
        for (GameObject* go : Engine::Current().RootObjects())
            if (go->name == "Arrow" && go->GetComponent<Projectile>()->isInit) ++flights;
    }
    EXPECT_GT(flights, 0) << "arrows flew on their own";
    // Passes both when the object is already destroyed and when it still exists but is dead.
    EXPECT_FALSE(red && red->IsAlive()) << "the arrows ended it";
    world.Frames(1);
    // One death in total also means that the archer survived.
    EXPECT_EQ(trace.Of("death").size(), 1u);
    EXPECT_EQ(trace.Of("death")[0]["kind"], "Melee1");
}

}  // namespace
