/*
 * Checks a tower's working parts: the killzone that counts waiting bodies, the door with its
 * tilting floor and conveyor, the health that decides a level, and the entry in the fight's
 * roster. The killzone and door tests act on the blue tower directly and run frames to let timers,
 * joints and tilts move on. The health and roster tests go through the game's states instead,
 * because a change of level replaces the towers. The last test covers the trigger area that
 * activates ball-men.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "combat/FightManager.h"
#include "engine/core/Trace.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/Game.h"
#include "tests/tower/TowerWorld.h"
#include "tower/Killzone.h"
#include "tower/PinDoor.h"
#include "tower/Tower.h"

using namespace tower_test;
using dropfort::test::TraceLog;
using States = Game::States;

namespace {

engine::EngineSettings HalfSecondFrames() {
    engine::EngineSettings s;
    s.maximumDeltaTime = 1.0f;  // frames of 0.5 s are not cut short
    return s;
}

Killzone& KillzoneOf(Tower& tower) { return *tower.GetComponentInChildren<Killzone>(); }

// Euler angles are read as 0 to 360, so a tilt of -15 degrees comes back as 345. Values above 180
// are shifted down by 360 to give the signed angle.
float FloorAngle(Tower& tower) {
    const float z = tower.floor()->localEulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// The blue tower's killzone line is at y = 3; the ball has radius 0.5.
TEST(Killzone, CountsOnlyUnconstrainedBodiesWhoseBottomIsAboveTheLine) {
    GameWorld w;
    NoGravity();
    const struct {
        float y;
        RigidbodyConstraints2D constraints;
        int counted;
    } cases[] = {
        {3.6f, RigidbodyConstraints2D::None, 1},
        {3.5f, RigidbodyConstraints2D::None, 0},  // bottom exactly on the line
        {2.0f, RigidbodyConstraints2D::None, 0},
        {5.0f, RigidbodyConstraints2D::FreezePositionY, 0},  // held on a spawn line
        {5.0f, RigidbodyConstraints2D::FreezeRotation, 0},   // fighting
    };
    // The bottom is y - 0.5: 3.6 gives 3.1, above the line at 3, while 3.5 gives exactly 3.0 and
    // does not count. The last two are high enough and are left out only because of their
    // constraints.
    for (const auto& c : cases) {
        Rigidbody2D& rb = Ball({0, c.y}, c.constraints);
        w.Frames(2);
        EXPECT_EQ(KillzoneOf(w.blueTower()).Count(), c.counted) << "y " << c.y;
        // The body must be gone before the next case, or it would be counted there too.
        Object::Destroy(rb.gameObject());
        w.Frames(1);
    }
}

TEST(Killzone, FiresAfterThreeSecondsOfCountAndAgainWhileItLasts) {
    // Frames of 0.5 s make the 3 s wait exactly six frames. Halves have no rounding error in a
    // float, so the timers can be compared for equality.
    GameWorld w(DROPFORT_FIXTURES_DIR "/game", HalfSecondFrames());
    NoGravity();
    Killzone& zone = KillzoneOf(w.blueTower());
    int fired = 0;
    w.blueTower().OnKillzoneTriggered.Add([&] { ++fired; });

    Rigidbody2D& rb = Ball({0, 5});
    std::vector<float> timers;
    for (int i = 0; i < 5; ++i) {
        w.Frames(1, 0.5f);
        timers.push_back(zone.timer());
    }
    // The first counted frame already takes its 0.5 s off the 3 s, so the list starts at 2.5.
    // After five frames 0.5 s is left and nothing has fired.
    EXPECT_EQ(timers, (std::vector<float>{2.5f, 2.0f, 1.5f, 1.0f, 0.5f}));
    EXPECT_EQ(fired, 0);
    w.Frames(1, 0.5f);
    EXPECT_EQ(fired, 1) << "the sixth counted frame";
    // The ball has not moved, so a new wait of six frames runs out and the killzone fires a second
    // time.
    w.Frames(6, 0.5f);
    EXPECT_EQ(fired, 2) << "still counted: again 3 s later";

    // One frame without a count starts the wait again from 3 s.
    rb.transform().SetPosition({0, 1, 0});
    w.Frames(1, 0.5f);
    // With nothing counted the timer rests at 0, not at 3. The wait is loaded when counting begins
    // again, and that frame leaves 3 - 0.5 = 2.5.
    EXPECT_EQ(zone.timer(), 0.0f);
    rb.transform().SetPosition({0, 5, 0});
    w.Frames(1, 0.5f);
    EXPECT_EQ(zone.timer(), 2.5f);
}

TEST(TowerDoor, OpeningShowsAndTiltsTheFloorRunsTheDoorMotorAndTheConveyorAndFadesTheTower) {
    GameWorld w;
    Tower& tower = w.blueTower();
    SpriteRenderer& front = *tower.transform().Find("Front")->gameObject().GetComponent<SpriteRenderer>();
    ASSERT_FALSE(tower.IsOpen());
    EXPECT_FALSE(tower.floor()->gameObject().activeSelf()) << "hidden when the tower starts";
    EXPECT_FALSE(tower.pinDoor()->conveyor()->activeSelf());

    tower.OpenDoor();
    EXPECT_TRUE(tower.IsOpen());
    EXPECT_TRUE(tower.floor()->gameObject().activeSelf());
    EXPECT_TRUE(tower.pinDoor()->conveyor()->activeSelf());
    // Opening and closing only change the motor's speed; the joint then swings the door over the
    // following frames, which is why its angle is checked after a run.
    EXPECT_EQ(tower.pinDoor()->pinJoint()->motor().motorSpeed, tower.pinDoor()->forceOpen());
    w.RunFor(0.6f);
    EXPECT_NEAR(FloorAngle(tower), -15.0f, 1e-3f);
    EXPECT_FLOAT_EQ(front.color.a, 1.0f);
    EXPECT_GT(tower.pinDoor()->pinJoint()->jointAngle(), 45.0f) << "the door swings open";

    // Closing hides the floor and the conveyor in the same call, so no frame is needed before
    // these checks.
    tower.CloseDoor();
    EXPECT_FALSE(tower.IsOpen());
    EXPECT_FALSE(tower.floor()->gameObject().activeSelf());
    EXPECT_FALSE(tower.pinDoor()->conveyor()->activeSelf());
    EXPECT_EQ(tower.pinDoor()->pinJoint()->motor().motorSpeed, tower.pinDoor()->forceClose());
    EXPECT_FLOAT_EQ(front.color.a, 1.0f) << "the fade is not undone";
}

TEST(TowerDoor, AnotherOpenOrCloseReplacesTheFloorTiltUnderWay) {
    GameWorld w;
    Tower& tower = w.blueTower();
    tower.OpenDoor();
    // Short enough to catch the tilt between 0 and -15 degrees; otherwise there would be nothing
    // under way to replace.
    w.RunFor(0.1f);
    const float partway = FloorAngle(tower);
    EXPECT_LT(partway, 0.0f);
    EXPECT_GT(partway, -15.0f);
    tower.OpenCloseDoor();  // closes
    EXPECT_FALSE(tower.IsOpen());
    // Closed and reopened without a frame between them, so the first tilt would still be running
    // if closing had not ended it.
    tower.OpenCloseDoor();  // opens again
    EXPECT_TRUE(tower.IsOpen());
    w.RunFor(0.4f);
    EXPECT_NEAR(FloorAngle(tower), -15.0f, 1e-3f);
}

TEST(TowerDoor, TheFloorWakesTheBallMenRestingOnTheBaseSoThatTheyRollOut) {
    GameWorld w;
    BallMan& ball = Kind(w, "K0", {1.0f, 1.2f});
    w.RunFor(2.0f);
    auto* rb = ball.GetComponent<Rigidbody2D>();
    // The case depends on this: a body that is still awake would roll off anyway and prove nothing
    // about waking.
    ASSERT_TRUE(rb->IsSleeping()) << "at rest on the base";
    w.blueTower().OpenDoor();
    w.RunFor(2.5f);
    // It started at x = 1, so passing 2.5 takes real rolling and not just a nudge from the floor.
    EXPECT_GT(ball.transform().position().x, 2.5f) << "rolled out of the door";
}

TEST(TowerHealth, ATowerAtZeroEndsTheLevelByItsTeamOnlyWhilePlaying) {
    const struct {
        bool red;
        float damage;
        States expected;
    } cases[] = {{true, 100, States::Win},
                 {false, 100, States::Lose},
                 {true, 99, States::Playing},
                 {false, 150, States::Lose}};
    for (const auto& c : cases) {
        GameWorld w;
        w.game().SetState(States::Playing);
        Tower& tower = c.red ? w.redTower() : w.blueTower();
        tower.TakeDamages({}, c.damage);
        EXPECT_EQ(w.game().state(), c.expected) << (c.red ? "red " : "blue ") << c.damage;
    }
    GameWorld w;
    w.game().SetState(States::Playing);
    // The blue tower falls in this first level, and passing through Home brings a new one, so the
    // earlier loss must not affect the next result.
    w.blueTower().TakeDamages({}, 120);
    w.Frames(1);
    w.game().SetState(States::Home);
    w.Frames(1);
    w.game().SetState(States::Playing);
    // Opened after Playing is entered, so the one state change it may hold is the change to Win.
    TraceLog trace;
    w.redTower().TakeDamages({}, 150);
    w.redTower().TakeDamages({}, 10);
    EXPECT_EQ(w.game().state(), States::Win);
    EXPECT_EQ(trace.Of("state").size(), 1u) << "a second hit changes no state";
}

TEST(TowerRoster, TowersRegisterByTeamWhenTheyStartAndLeaveWithTheirMap) {
    GameWorld w;
    FightManager& fight = w.fight();
    EXPECT_EQ(fight.BlueTower.Get(), &w.blueTower());
    EXPECT_EQ(fight.RedTower.Get(), &w.redTower());
    // Before any ball-man fights, the tower is the only member of its team.
    ASSERT_EQ(fight.BlueTeam().size(), 1u);
    EXPECT_EQ(fight.BlueTeam()[0].Get(), &w.blueTower());
    // A tower hides the other team's flag and keeps its own.
    EXPECT_FALSE(w.blueTower().transform().Find("RedFlag")->gameObject().activeSelf());
    EXPECT_TRUE(w.blueTower().transform().Find("BlueFlag")->gameObject().activeSelf());
    EXPECT_FALSE(w.redTower().transform().Find("BlueFlag")->gameObject().activeSelf());

    w.game().SetState(States::Playing);
    w.game().Lose();
    w.Frames(1);
    w.game().SetState(States::Home);
    // Home replaces the map. The extra frames let the old tower be destroyed and the new one start
    // and register.
    w.Frames(3);
    EXPECT_EQ(fight.BlueTeam().size(), 1u) << "the old tower left, the new one registered";
    EXPECT_EQ(fight.BlueTeam()[0].Get(), &w.blueTower());
}

TEST(Activator, ActivatesEveryBallManThatEnters) {
    GameWorld w;
    NoGravity();
    TraceLog trace;
    BallMan& ball = Kind(w, "K0", {3.0f, 1.0f});
    w.RunFor(0.5f);  // grown to its size
    // Facing its enemy already, so that activation does not mirror (and remake) its shape.
    ball.LookAt(1);
    w.Frames(1);  // grown to its size: its shape is no longer remade
    auto* ai = ball.GetComponent<BallmanAI>();
    ASSERT_FALSE(ai->IsActivated());
    // The position is set directly, so the frames that follow are needed for physics to notice the
    // overlap.
    ball.transform().SetPosition({6.0f, 1.0f, 0});  // inside the activator
    w.Frames(2);
    EXPECT_TRUE(ai->IsActivated());
    // Moving out ends the contact. Without these frames outside, the second move in would not be a
    // new entry.
    ball.transform().SetPosition({3.0f, 1.0f, 0});
    w.Frames(2);
    ball.transform().SetPosition({6.0f, 1.0f, 0});
    w.Frames(2);
    EXPECT_EQ(trace.Of("activate").size(), 2u) << "each entry activates again";
}

}  // namespace
