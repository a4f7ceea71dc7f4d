/*
 * Checks who is listed in the two team rosters and where the camera's follow point goes. Roster
 * tests register and unregister plain entities or let towers and ball-men do it themselves, then
 * compare the lists in order. Merge tests hand two ball-men and a result to OnMerge. The camera
 * tests run from StartFight, before which the follow point does not move, to the Home state, which
 * empties the rosters and ends the follow.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CombatWorld.h"

using namespace combat_test;

namespace {

// Adds nothing to Entity, so roster tests get a member with a team and health but no driver that
// would register or move it.
struct Dummy : Entity {};

// Builds the entity without listing it; the caller has to Register it. Team and Health are set
// before Reset, and all of it happens inside one batch.
Entity& MakeEntity(Team team, Vector3 at = Vector3(0)) {
    Engine::Current().BeginBatch();
    auto& go = GameObject::Create("Dummy");
    go.transform().SetPosition(at);
    go.AddComponent<StatSystem::StatBehaviour>()->SetStat(StatType::Health, 10);
    auto* e = go.AddComponent<Dummy>();
    e->team = team;
    e->Reset();
    Engine::Current().EndBatch();
    return *e;
}

// Keeps order and repeats, so a single comparison checks length, sequence and duplicates. The
// pointers are there to be compared, not followed.
std::vector<const Entity*> Listed(std::span<const Ref<Entity>> roster) {
    std::vector<const Entity*> out;
    for (const Ref<Entity>& e : roster) out.push_back(e.GetUnchecked());
    return out;
}

// A roster is a plain list, not a set: registering `a` twice gives a, c, a, and one Unregister
// leaves c, a. Removing an entity that is not listed does nothing.
TEST(FightManager, RostersKeepRegistrationOrderAndRemoveOneEntryAtATime) {
    CombatWorld world;
    FightManager& fight = *world.fight;
    Entity& a = MakeEntity(Team::Blue);
    Entity& b = MakeEntity(Team::Red);
    Entity& c = MakeEntity(Team::Blue);
    fight.Register(a);
    fight.Register(b);
    fight.Register(c);
    fight.Register(a);
    EXPECT_EQ(Listed(fight.BlueTeam()), (std::vector<const Entity*>{&a, &c, &a}));
    EXPECT_EQ(Listed(fight.RedTeam()), (std::vector<const Entity*>{&b}));

    fight.Unregister(a);
    EXPECT_EQ(Listed(fight.BlueTeam()), (std::vector<const Entity*>{&c, &a})) << "the first occurrence goes";
    Entity& stranger = MakeEntity(Team::Blue);
    fight.Unregister(stranger);
    EXPECT_EQ(fight.BlueTeam().size(), 2u);

    // The list of the entity's current team is the one searched.
    b.SetTeam(Team::Blue);
    fight.Unregister(b);
    EXPECT_EQ(Listed(fight.RedTeam()), (std::vector<const Entity*>{&b}));
    EXPECT_EQ(fight.BlueTeam().size(), 2u);
}

TEST(FightManager, TowersFileThemselvesWhenTheyStart) {
    CombatWorld world;
    Tower& red = world.MakeTower(Team::Red, {20, 0});
    Tower& blue = world.MakeTower(Team::Blue, {-20, 0});
    // Towers register when they start, which takes one frame after they are made.
    world.Frames(1);
    EXPECT_TRUE(world.fight->RedTower == &red);
    EXPECT_TRUE(world.fight->BlueTower == &blue);
    EXPECT_EQ(Listed(world.fight->RedTeam()), (std::vector<const Entity*>{&red}));
    EXPECT_EQ(Listed(world.fight->BlueTeam()), (std::vector<const Entity*>{&blue}));
}

// The result fights if either parent did. The parents are of different teams and the result starts
// out Blue, so ending up Red shows that the first argument decides the team.
TEST(FightManager, MergeHandsTeamAndActivationToTheResult) {
    struct Case {
        bool activeA, activeB, resultActive;
    };
    for (const Case c : {Case{false, false, false}, Case{false, true, true}, Case{true, false, true},
                         Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "A activated " << c.activeA << ", B activated " << c.activeB);
        CombatWorld world;
        Body a = world.Spawn({.team = Team::Red, .at = {-3, 0}});
        Body b = world.Spawn({.team = Team::Blue, .at = {3, 0}});
        Body result = world.Spawn({.team = Team::Blue, .at = {0, 5}});
        world.Frames(1);
        // Activate also lists the ball-man, so the parents that were activated are the ones the
        // merge has to take off the rosters.
        if (c.activeA) a.ai->Activate();
        if (c.activeB) b.ai->Activate();

        world.fight->OnMerge(*a.man->mergable(), *b.man->mergable(), *result.man->mergable());
        EXPECT_EQ(result.man->team, Team::Red);
        EXPECT_EQ(result.ai->IsActivated(), c.resultActive);
        std::vector<const Entity*> expected;
        if (c.resultActive) expected.push_back(result.man);
        EXPECT_EQ(Listed(world.fight->RedTeam()), expected) << "A and B left, the result joined if it fights";
        EXPECT_TRUE(world.fight->BlueTeam().empty());
    }
}

// The crate has no BallmanAI. It is passed once as the result and once as the second parent, and
// in both places the merge must leave the two fighters listed in their old order.
TEST(FightManager, MergeOfObjectsWithoutADriverChangesNothing) {
    CombatWorld world;
    Body a = world.Spawn({.team = Team::Red});
    Body b = world.Spawn({.team = Team::Red, .at = {3, 0}});
    world.Frames(1);
    a.ai->Activate();
    b.ai->Activate();
    auto& plain = GameObject::Create("Crate");
    auto* crate = plain.AddComponent<Mergable>();
    world.fight->OnMerge(*a.man->mergable(), *b.man->mergable(), *crate);
    world.fight->OnMerge(*a.man->mergable(), *crate, *b.man->mergable());
    EXPECT_EQ(Listed(world.fight->RedTeam()), (std::vector<const Entity*>{a.man, b.man}));
}

TEST(FightManager, StartFightOpensBothDoorsAndTheCameraGoesWhereTheFightIs) {
    CombatWorld world;
    Tower& red = world.MakeTower(Team::Red, {40, 0});
    Tower& blue = world.MakeTower(Team::Blue, {-40, 0});
    // An odd place away from the origin, so that both staying put and the later jump to the origin
    // can be told apart.
    world.followPoint->SetPosition(Vector3(-7, 3, 1));
    Entity& front = MakeEntity(Team::Blue, {10, 0, 0});
    world.Frames(1);
    world.fight->Register(front);

    world.Frames(3);
    EXPECT_EQ(world.followPoint->position(), Vector3(-7, 3, 1)) << "no follow before the fight";

    world.fight->StartFight();
    EXPECT_EQ(world.followPoint->position(), Vector3(0));
    EXPECT_TRUE(world.vcam->activeSelf());
    EXPECT_TRUE(red.IsOpen());
    EXPECT_TRUE(blue.IsOpen());

    // At most 30 m/s towards the shot, landing on it: the lone blue front.
    world.Frames(1, 0.1f);
    const FightFraming::Shot clash = world.fight->shot();
    EXPECT_EQ(clash.kind, FightFraming::Kind::Clash);
    EXPECT_EQ(clash.x, 10);
    // One frame of 0.1 s at 30 m/s covers 3 m, and the way started at the origin, so the point's
    // length is the distance gone. The shot itself is already at x 10: it is the goal, not the
    // current position.
    EXPECT_NEAR(glm::length(world.followPoint->position()), 3, 1e-4);
    world.Frames(5, 0.1f);
    EXPECT_NEAR(world.followPoint->position().x, 10, 1e-4);
    EXPECT_NEAR(world.followPoint->position().y, clash.y, 1e-4);

    // Near the red tower: the assault, with the red tower in the picture.
    front.transform().SetPosition(Vector3(30, 0, 0));
    // The front is 9 m from the tower's near wall at 39. Ten frames allow up to 30 m of travel,
    // enough for the point to arrive.
    world.Frames(10, 0.1f);
    EXPECT_EQ(world.fight->shot().kind, FightFraming::Kind::AssaultRed);
    EXPECT_NEAR(world.followPoint->position().x, world.fight->shot().x, 1e-4);

    // A falling tower takes the camera, whatever the fronts do.
    world.fight->FocusFall(red);
    world.Frames(1, 0.1f);
    const FightFraming::Shot fall = world.fight->shot();
    EXPECT_EQ(fall.kind, FightFraming::Kind::Fall);
    const float halfWidth = fall.lens * 9.0f / 16.0f;
    // The tower is 2 m wide around x 40, so its walls are at 39 and 41.
    EXPECT_LE(fall.x - halfWidth, 39) << "the whole falling tower is in view";
    EXPECT_GE(fall.x + halfWidth, 41);
}

TEST(FightManager, HomeForgetsTheLevelAndOtherStatesChangeNothing) {
    CombatWorld world;
    world.MakeTower(Team::Red, {40, 0});
    world.MakeTower(Team::Blue, {-40, 0});
    Entity& front = MakeEntity(Team::Blue, {10, 0, 0});
    world.Frames(1);
    world.fight->Register(front);
    world.fight->StartFight();

    for (Game::States other :
         {Game::States::Playing, Game::States::Lose, Game::States::Win, Game::States::None}) {
        // Fires the state event directly, so the fight manager's reaction is tested without
        // playing the game into that state.
        world.game->onStateChange.Invoke(other);
        // Two entries: the blue tower, which listed itself, and the front.
        EXPECT_EQ(world.fight->BlueTeam().size(), 2u);
        EXPECT_TRUE(world.vcam->activeSelf());
    }
    world.game->onStateChange.Invoke(Game::States::Home);
    EXPECT_TRUE(world.fight->BlueTeam().empty());
    EXPECT_TRUE(world.fight->RedTeam().empty());
    EXPECT_FALSE(world.vcam->activeSelf());
    // Compared after five more frames, since a follow still running would have moved the point on
    // towards its shot.
    const Vector3 held = world.followPoint->position();
    world.Frames(5, 0.1f);
    EXPECT_EQ(world.followPoint->position(), held) << "the follow stops";
}

}  // namespace
