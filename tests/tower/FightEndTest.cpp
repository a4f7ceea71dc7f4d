// How a level's fight ends: the result stops the fight, a stalled fight ends by sudden death,
// and a killzone that fires again does not start the fight over.
#include <gtest/gtest.h>

#include <vector>

#include "combat/FightManager.h"
#include "combat/SuddenDeath.h"
#include "engine/core/Transform.h"
#include "game/Game.h"
#include "game/SuddenDeathUI.h"
#include "tests/tower/TowerWorld.h"
#include "tower/Player.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"

using namespace tower_test;
using dropfort::test::FRAME;
using dropfort::test::TraceLog;
using States = Game::States;

namespace {

// Playing, with the fight started by the player's killzone.
void StartFight(GameWorld& w) {
    w.game().SetState(States::Playing);
    w.blueTower().KillzoneTriggered();
    // A failed ASSERT in a helper returns from the helper only; the calling test still runs on.
    ASSERT_TRUE(w.fight().started());
}

float HealthOf(const Tower& t) { return t.health()->Value(); }

TEST(FightEnd, TheResultFreezesTheFightAndNoTowerTakesDamageAfterIt) {
    GameWorld w;
    StartFight(w);
    BallMan& fighter = Kind(w, "K1", {10, 1});
    w.Frames(2);
    BallmanAI* ai = fighter.GetComponent<BallmanAI>();
    ai->Activate();
    w.Frames(2);
    std::vector<Team> decided;
    w.fight().onDecided.Add([&](Team t) { decided.push_back(t); });

    // The damage equals the health that is left, so the tower lands on exactly zero. onDecided
    // reports the team that fell, hence Red together with a Win for the player.
    w.redTower().TakeDamages({}, HealthOf(w.redTower()));
    EXPECT_EQ(w.game().state(), States::Win);
    EXPECT_EQ(decided, std::vector<Team>{Team::Red});
    EXPECT_TRUE(w.fight().decided());
    EXPECT_FALSE(ai->IsActivated()) << "the fighter stops";
    // Taken after the result, so the distance below measures only movement that happens once the
    // fight is frozen.
    const Vector3 at = fighter.transform().position();

    const float blue = HealthOf(w.blueTower());
    w.blueTower().TakeDamages({}, 5);
    w.RunFor(2.0f);
    EXPECT_EQ(HealthOf(w.blueTower()), blue) << "no damage after the result";
    EXPECT_EQ(w.game().state(), States::Win);
    EXPECT_EQ(decided.size(), 1u) << "decided once";
    EXPECT_LT(glm::length(fighter.transform().position() - at), 0.01f) << "frozen where it stood";
    // Activation after the result must be refused as well. Stopping the fighter once would not be
    // enough if anything could wake it again.
    ai->Activate();
    EXPECT_FALSE(ai->IsActivated()) << "a frozen fighter is not woken";

    // The next level's fight is undecided again.
    w.game().SetState(States::Home);
    w.Frames(2);
    EXPECT_FALSE(w.fight().decided());
}

// The tower that lost more health falls. With losses of 10 and 40, red falls and the player wins;
// equal losses, here 0 and 0, count against blue.
TEST(FightEnd, AStalledFightEndsBySuddenDeathWithTheTowerThatLostTheLargerShare) {
    struct Case {
        const char* name;
        float blueLoss, redLoss;  // health taken before the fight stalls
        Team fallen;
        States result;
    };
    const Case cases[] = {
        {"untouched towers: blue falls", 0, 0, Team::Blue, States::Lose},
        {"red lost more", 10, 40, Team::Red, States::Win},
        {"blue lost more", 30, 10, Team::Blue, States::Lose},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        TraceLog trace;
        StartFight(w);
        // The untouched case makes no damage call at all, so it covers towers that were not hit
        // since the fight began.
        if (c.blueLoss > 0) w.blueTower().TakeDamages({}, c.blueLoss);
        if (c.redLoss > 0) w.redTower().TakeDamages({}, c.redLoss);
        // The two runs stop half a second before and half a second after the quiet time ends,
        // which pins the start of the countdown between them.
        w.RunFor(SuddenDeath::QUIET - 0.5f);
        EXPECT_FALSE(w.fight().suddenDeath().counting());
        w.RunFor(1.0f);
        ASSERT_TRUE(w.fight().suddenDeath().counting());
        EXPECT_EQ(w.game().state(), States::Playing);
        // About half a second of the countdown is already gone, so one full COUNTDOWN more passes
        // its end with time to spare.
        w.RunFor(SuddenDeath::COUNTDOWN);
        EXPECT_EQ(w.game().state(), c.result);
        const auto ends = trace.Of("sudden_death");
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["team"], c.fallen == Team::Red ? "Red" : "Blue");
        // Sudden death works by taking the fallen tower's health, not just by setting the game
        // state, so the health must be at or below zero.
        EXPECT_LE(HealthOf(c.fallen == Team::Red ? w.redTower() : w.blueTower()), 0);
    }
}

TEST(FightEnd, TowerDamageCancelsTheSuddenDeathCountdown) {
    GameWorld w;
    TraceLog trace;
    StartFight(w);
    // Goes five seconds into the countdown, so that a cancel can be told apart from a countdown
    // that had not begun.
    w.RunFor(SuddenDeath::QUIET + 5.0f);
    ASSERT_TRUE(w.fight().suddenDeath().counting());
    w.redTower().TakeDamages({}, 1);
    // The countdown reacts to the damage in the next frame, not inside TakeDamages.
    w.Frames(1);
    EXPECT_FALSE(w.fight().suddenDeath().counting());
    // Had the countdown only paused, it would run out within this time. The quiet time must pass
    // in full before another one starts.
    w.RunFor(SuddenDeath::COUNTDOWN);
    EXPECT_EQ(w.game().state(), States::Playing) << "the quiet time started again";
    EXPECT_TRUE(trace.Of("sudden_death").empty());
}

TEST(FightEnd, TheSuddenDeathTextShowsOnlyWhileTheCountdownRuns) {
    GameWorld w;
    auto& hud = GameObject::Create("SuddenDeath");
    // The text is a child of the object that carries SuddenDeathUI. Hiding the text therefore
    // leaves the component's own object active, and it can show the text again.
    auto& textObject = GameObject::Create("Countdown", &hud.transform());
    auto* text = textObject.AddComponent<engine::Text>();
    hud.AddComponent<SuddenDeathUI>()->SetText(Ref<engine::Text>(text));
    StartFight(w);
    w.RunFor(SuddenDeath::QUIET - 1.0f);
    EXPECT_FALSE(textObject.activeSelf());
    // This ends two seconds past the quiet time. A caption of 9 means that more than 8 and at most
    // 9 seconds are left.
    w.RunFor(3.0f);
    ASSERT_TRUE(textObject.activeSelf());
    EXPECT_EQ(text->text, "Sudden death 9");
    w.blueTower().TakeDamages({}, 1);
    w.Frames(2);
    EXPECT_FALSE(textObject.activeSelf());
    // Captions round up to whole seconds: 10.0 stays 10 and 0.2 becomes 1, so the text does not
    // show 0 while time remains.
    EXPECT_EQ(SuddenDeathUI::Caption(10.0f), "Sudden death 10");
    EXPECT_EQ(SuddenDeathUI::Caption(0.2f), "Sudden death 1");
}

TEST(FightEnd, ARepeatedKillzoneDoesNotStartTheFightOverNorMoveTheCameraBack) {
    GameWorld w;
    TraceLog trace;
    StartFight(w);
    Transform& follow = *w.fight().followPoint();
    // A position the fight would not choose by itself, so a second start that put the camera point
    // back would show in the exact comparison below.
    follow.SetPosition({12, 3, 0});
    w.blueTower().KillzoneTriggered();
    w.blueTower().KillzoneTriggered();
    EXPECT_EQ(trace.Of("fight_start").size(), 1u);
    EXPECT_EQ(follow.position(), Vector3(12, 3, 0));
}

TEST(FightEnd, ABallManHeldOnTheRedLineWhenTheFightStartsIsDropped) {
    GameWorld w;
    w.game().SetState(States::Playing);
    // The computer drops its first ball-man in the first frame and gets the next after 1 s, so at
    // 0.1 s its hands are empty.
    w.RunFor(0.1f);
    // The computer's killzone stops it; a spawn already scheduled then hangs on the line.
    w.redTower().KillzoneTriggered();
    w.ai().Spawn();
    // A separate reference, because the operator's own one is cleared by the drop. Below, an empty
    // currentBall with a live hanging proves the ball-man was let go and not destroyed.
    const Ref<BallMan> hanging = w.ai().currentBall;
    ASSERT_TRUE(hanging);
    w.blueTower().KillzoneTriggered();
    w.Frames(2);
    EXPECT_FALSE(w.ai().currentBall);
    ASSERT_TRUE(hanging);
    EXPECT_EQ(hanging->GetComponent<Rigidbody2D>()->constraints(), RigidbodyConstraints2D::None)
        << "it falls into the open tower";
}

}  // namespace
