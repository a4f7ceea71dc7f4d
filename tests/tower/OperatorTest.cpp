/*
 * Follows ball-men through the hands of the two operators, the player and the computer. Entering
 * Playing puts a drawn ball-man on the spawn line, held as a trigger with its height frozen; a
 * drop frees it and schedules the next. A tower's killzone stops the operator of that tower, but
 * only the player's also opens both doors and starts the fight. Timing checks run the world to
 * just before and just after a delay, and checks on width wait until the ball-man has grown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/FightManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/Game.h"
#include "game/MenuGame.h"
#include "game/PrevisionUI.h"
#include "tests/tower/TowerWorld.h"
#include "tower/ControlHandler.h"
#include "tower/Player.h"
#include "tower/SpawnTableSO.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"
#include "tower/TowerControl.h"

using namespace tower_test;
using dropfort::test::FRAME;
using dropfort::test::TraceLog;
using States = Game::States;

namespace {

Rigidbody2D& BodyOf(BallMan& b) { return *b.GetComponent<Rigidbody2D>(); }

// Lets a held ball-man finish growing to its size, so that its width is its own.
void Settle(GameWorld& w) { w.RunFor(0.5f); }

TEST(PlayerSpawn, PutsABallManOfTheTowersTeamOnTheSpawnLineHeldAsATrigger) {
    GameWorld w;
    TraceLog trace;
    std::vector<std::string> announced;
    // Subscribed before Playing is entered, because the first spawn announces the following
    // ball-man during that call.
    w.player().OnNextBallChanged.Add(
        [&](std::shared_ptr<BallMan> next) { announced.push_back(next->name()); });
    w.game().SetState(States::Playing);

    ASSERT_TRUE(w.player().currentBall);
    BallMan& held = *w.player().currentBall;
    EXPECT_TRUE(held.name() == "K0" || held.name() == "K1") << held.name();
    EXPECT_EQ(held.team, Team::Blue);
    EXPECT_EQ(held.transform().parent(), &w.map().transform()) << "destroyed with its level";
    EXPECT_NEAR(held.transform().position().y, 8.0f, 1e-5f);
    EXPECT_EQ(BodyOf(held).constraints(), RigidbodyConstraints2D::FreezePositionY);
    EXPECT_TRUE(held.GetComponent<Collider2D>()->isTrigger());
    EXPECT_TRUE(w.player().spawnLineY->gameObject().activeInHierarchy());
    EXPECT_TRUE(w.player().spawnLineX->gameObject().activeInHierarchy());
    ASSERT_EQ(announced.size(), 1u) << "the first spawn draws twice and announces once";
    // Both operators spawn while the state changes, the player first, so entry 0 is Blue.
    ASSERT_EQ(trace.Of("spawn").size(), 2u);  // the player's and the computer's
    EXPECT_EQ(trace.Of("spawn")[0]["team"], "Blue");

    // The announced template is the next one spawned.
    w.player().Drop();
    // Just over the player's spawn delay of about half a second, so the second ball-man is there
    // but has not been dropped.
    w.RunFor(0.6f);
    ASSERT_TRUE(w.player().currentBall);
    EXPECT_EQ(w.player().currentBall->name(), announced[0]);
    // The second spawn used up the first announcement and made one of its own.
    EXPECT_EQ(announced.size(), 2u);
}

TEST(PlayerSpawn, NothingSpawnsOnceTheDoorIsOpen) {
    GameWorld w;
    // The door is opened before Playing, so even the first spawn has to be refused, and with it
    // the announcement.
    w.blueTower().OpenDoor();
    int announced = 0;
    w.player().OnNextBallChanged.Add([&](std::shared_ptr<BallMan>) { ++announced; });
    w.game().SetState(States::Playing);
    EXPECT_FALSE(w.player().currentBall);
    EXPECT_EQ(announced, 0);
}

TEST(PlayerMove, TheHeldBallManFollowsXWithinTheRangeAroundTheWorldOrigin) {
    GameWorld w;
    w.game().SetState(States::Playing);
    Settle(w);
    BallMan& held = *w.player().currentBall;
    const float e = held.GetBounds().extents.x;  // half of K0's 1 m or of K1's 1.25 m
    ASSERT_GE(e, 0.5f - 1e-4f);
    // The reach is 1.8 on both sides less half the width, so that the edge stays inside. K0 gets
    // 1.8 - 0.5 = 1.3 and K1 gets 1.8 - 0.625 = 1.175. The inner values 0.7 and -1.1 lie within
    // both and must come back unchanged whichever kind was drawn.
    const std::pair<float, float> cases[] = {{-100, e - 1.8f}, {100, 1.8f - e}, {0.7f, 0.7f}, {-1.1f, -1.1f}};
    for (const auto& [x, expected] : cases) {
        w.player().Move(x);
        EXPECT_FLOAT_EQ(held.transform().position().x, expected) << x;
        // The vertical guide has to follow the clamped position, not the requested one.
        EXPECT_FLOAT_EQ(w.player().spawnLineX->position().x, expected);
        EXPECT_NEAR(held.transform().position().y, 8.0f, 1e-5f);
    }
    // The range is around x = 0 for every tower: the computer's tower stands at x = 30. Its
    // second ball-man is held from 1 s on.
    w.RunFor(0.7f);
    ASSERT_TRUE(w.ai().currentBall);
    w.ai().Move(-100);
    // The width is read from the computer's own ball-man, since it may be of another kind than the
    // player's and still growing.
    EXPECT_FLOAT_EQ(w.ai().currentBall->transform().position().x,
                    w.ai().currentBall->GetBounds().extents.x - 1.8f);
}

TEST(PlayerDrop, ReleasesTheBallManAndTheNextComesAfterTheDelayInRealTime) {
    // At scale 0 game time stands still, so a delay counted in game time would not end. The same
    // real-time limits must hold for the three scales.
    for (const float timeScale : {1.0f, 0.25f, 0.0f}) {
        GameWorld w;
        w.game().SetState(States::Playing);
        Settle(w);
        // The reference is taken before the drop, which clears currentBall.
        BallMan& dropped = *w.player().currentBall;
        Time::SetTimeScale(timeScale);
        w.player().Drop();
        EXPECT_FALSE(w.player().currentBall);
        EXPECT_EQ(BodyOf(dropped).constraints(), RigidbodyConstraints2D::None);
        // No frame has run since the drop, so this is the starting speed given by Drop itself,
        // without any share from gravity.
        EXPECT_EQ(BodyOf(dropped).velocity(), Vector2(0, -1));
        EXPECT_FALSE(dropped.GetComponent<Collider2D>()->isTrigger());
        EXPECT_FALSE(w.player().spawnLineY->gameObject().activeSelf());
        w.player().Drop();  // nothing held: nothing happens
        // 0.45 s and then 0.55 s after the drop: the next ball-man has to appear between the two.
        w.RunFor(0.45f);
        EXPECT_FALSE(w.player().currentBall) << "scale " << timeScale;
        w.RunFor(0.1f);
        EXPECT_TRUE(w.player().currentBall) << "scale " << timeScale;
    }
}

TEST(PlayerDrop, ABallManSpawnedLateIntoTheNextLevelIsClearedWhenItStarts) {
    GameWorld w;
    w.game().SetState(States::Playing);
    // The drop schedules a spawn, and Home is entered before any time passes, so that spawn is
    // still pending when the level changes.
    w.player().Drop();
    w.game().SetState(States::Home);  // less than the spawn delay after the drop
    w.RunFor(0.6f);
    ASSERT_TRUE(w.player().currentBall) << "the scheduled spawn lands on the new level's line";
    // Keeps hold of the late one, as currentBall will point to its replacement once Playing
    // starts.
    const Ref<BallMan> late = w.player().currentBall;
    w.game().SetState(States::Playing);
    w.Frames(1);
    EXPECT_FALSE(late);
    ASSERT_TRUE(w.player().currentBall);
    // Counts bodies with a frozen height on the player's side. The limit x < 15 leaves out the
    // computer's tower at x = 30, which holds a ball-man of its own.
    int held = 0;
    for (Transform* t : w.map().transform().children())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody2D>();
            rb && rb->constraints() == RigidbodyConstraints2D::FreezePositionY && t->position().x < 15)
            ++held;
    EXPECT_EQ(held, 1);
}

TEST(ComputerOperator, DropsAtOnceThenAfterTheDelayPlusItsHoldAndNeverWhileNothingIsHeld) {
    GameWorld w;
    TraceLog trace;
    w.game().SetState(States::Playing);
    const float start = Time::time();
    w.RunFor(8.0f);
    std::vector<float> drops;
    for (const auto& d : trace.Of("drop"))
        if (d["team"] == "Red") drops.push_back(d["t"].get<float>());
    // With the first drop at once and 2.5 s between drops, they fall near 0, 2.5, 5 and 7.5 s.
    // Stopping here on fewer than three also protects the access to drops[0].
    ASSERT_GE(drops.size(), 3u);
    EXPECT_NEAR(drops[0], start, 2 * FRAME) << "the first ball-man drops in the first frame it is held";
    // spawnDelay 1 s before the next appears, then a hold of 1 s + 0.5 s.
    for (size_t i = 1; i < drops.size(); ++i) EXPECT_NEAR(drops[i] - drops[i - 1], 2.5f, 2 * FRAME) << i;
    // A computer drop lands within its range around its marker.
    for (const auto& d : trace.Of("drop"))
        if (d["team"] == "Red") {
            EXPECT_NEAR(d["x"].get<float>(), 30.0f, 1.8f);
        }
}

TEST(ComputerOperator, ItsKillzoneStopsItWithoutStartingTheFight) {
    GameWorld w;
    w.game().SetState(States::Playing);
    // The second ball-man appears at 1 s and would be dropped at 2.5 s, so at 1.2 s the computer
    // is sure to hold one.
    w.RunFor(1.2f);
    ASSERT_TRUE(w.ai().currentBall);
    const Ref<BallMan> held = w.ai().currentBall;
    w.redTower().KillzoneTriggered();
    EXPECT_FALSE(w.ai().canDrop());
    EXPECT_FALSE(w.ai().currentBall);
    EXPECT_FALSE(w.ai().spawnLineY->gameObject().activeSelf());
    w.Frames(1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(w.fight().started());
    // Unlike the player's killzone, this one must leave the door shut, since opening belongs to
    // the start of the fight.
    EXPECT_FALSE(w.redTower().IsOpen());
}

TEST(PlayerKillzone, StopsThePlayerHidesThePreviewAndStartsTheFight) {
    GameWorld w;
    TraceLog trace;
    w.game().SetState(States::Playing);
    // Preview and control are checked as on beforehand, so that finding them off later proves the
    // killzone did it.
    ASSERT_TRUE(w.game().menuGame->previsionUI->gameObject().activeSelf());
    auto* control = w.player().controlHandler()->Get<TowerControl>();
    ASSERT_TRUE(control->enabled());
    const Ref<BallMan> held = w.player().currentBall;

    w.blueTower().KillzoneTriggered();
    EXPECT_FALSE(control->enabled());
    EXPECT_FALSE(w.game().menuGame->previsionUI->gameObject().activeSelf());
    EXPECT_FALSE(w.player().spawnLineY->gameObject().activeSelf());
    EXPECT_FALSE(w.player().currentBall);
    EXPECT_TRUE(w.fight().started());
    EXPECT_TRUE(w.redTower().IsOpen());
    EXPECT_TRUE(w.blueTower().IsOpen());
    EXPECT_EQ(trace.Of("killzone").size(), 1u);
    EXPECT_EQ(trace.Of("fight_start").size(), 1u);
    // currentBall is cleared at once, but the held ball-man itself is gone only after the frame
    // ends.
    w.Frames(1);
    EXPECT_FALSE(held);
    w.RunFor(1.0f);
    EXPECT_FALSE(w.player().currentBall) << "no spawn once the door is open";
}

TEST(BadInput, AnOperatorMeetingABrokenTableOrTemplateLogsAndSpawnsNothing) {
    // Two kinds of bad data: a table loaded from a file, and one built here whose single row has
    // weight 1, so that a draw must pick the faulty template.
    for (const char* table : {"Broken/SpawnTables/Empty", "BadTemplate"}) {
        GameWorld w;
        auto broken = std::make_shared<SpawnTableSO>();
        if (std::string(table) == "BadTemplate")
            broken->SetSpawnables({{Resources::Load<BallMan>("Broken/Ballmen/NoStats"), 1}});
        else
            broken = Resources::Load<SpawnTableSO>(table);
        ASSERT_TRUE(broken);
        // The table has to be replaced before Playing is entered, because that call already draws
        // from it.
        w.blueTower().SpawnTable = broken;
        LogCapture log;
        w.game().SetState(States::Playing);
        EXPECT_FALSE(w.player().currentBall) << table;
        // At least one error, not an exact number, since the first spawn draws more than once.
        EXPECT_GE(log.Count(LogLevel::Error), 1u) << table;
        // Gives the operator time to try again; the game must carry on in Playing without a
        // ball-man for the player.
        w.RunFor(1.0f);
        EXPECT_EQ(w.game().state(), States::Playing);
    }
}

}  // namespace
