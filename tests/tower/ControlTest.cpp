/*
 * Drives the player's touch control with simulated presses, drags and releases and checks where
 * the held ball-man goes and when it is dropped. The touch tests build a Playing world, which has
 * a full-grown ball-man on the spawn line, open a TraceLog and read the recorded drop events. The
 * last test reaches the control through the player's handler and shows that switching the handler
 * off silences the control too.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/Game.h"
#include "tests/tower/TowerWorld.h"
#include "tower/ControlHandler.h"
#include "tower/Player.h"
#include "tower/Tower.h"
#include "tower/TowerControl.h"

using namespace tower_test;
using dropfort::test::TraceLog;
using States = Game::States;

namespace {

struct Playing : GameWorld {
    Playing() {
        game().SetState(Game::States::Playing);
        RunFor(0.5f);  // the held ball-man grows to its size
    }
    // Call it only while a ball-man is held: currentBall is dereferenced unchecked and is empty
    // after a release.
    float HeldX() const { return player().currentBall->transform().position().x; }
};

TEST(TouchControl, ATapMovesTheBallManThereAndDropsIt) {
    Playing w;
    TraceLog trace;
    w.Press(w.ScreenAt(0.9f));
    EXPECT_NEAR(w.HeldX(), 0.9f, 0.01f);
    w.Release(w.ScreenAt(0.9f));
    EXPECT_FALSE(w.player().currentBall);
    ASSERT_EQ(trace.Of("drop").size(), 1u);
    EXPECT_NEAR(trace.Of("drop")[0]["x"].get<float>(), 0.9f, 0.01f);
}

TEST(TouchControl, ADragMovesTheBallManAlongAndTheReleaseDrops) {
    Playing w;
    TraceLog trace;
    w.Press(w.ScreenAt(-1.0f));
    EXPECT_NEAR(w.HeldX(), -1.0f, 0.01f);
    w.Drag(w.ScreenAt(0.0f));
    EXPECT_NEAR(w.HeldX(), 0.0f, 0.01f);
    // The limit is 1.8 less half the ball-man's width. A K0, 1 m wide, stops at 1.8 - 0.5 = 1.3.
    w.Drag(w.ScreenAt(5.0f));
    EXPECT_NEAR(w.HeldX(), 1.3f, 0.01f) << "clamped to the range";
    EXPECT_TRUE(w.player().currentBall) << "held until the release";
    w.Release(w.ScreenAt(5.0f));
    ASSERT_EQ(trace.Of("drop").size(), 1u);
    EXPECT_NEAR(trace.Of("drop")[0]["x"].get<float>(), 1.3f, 0.01f);
}

TEST(TouchControl, EveryFingerSteersTheSameBallManAndTheFirstReleaseDrops) {
    Playing w;
    TraceLog trace;
    w.Press(w.ScreenAt(-1.0f), 0);
    w.Press(w.ScreenAt(1.0f), 1);
    EXPECT_NEAR(w.HeldX(), 1.0f, 0.01f);
    w.Release(w.ScreenAt(1.0f), 1);
    EXPECT_EQ(trace.Of("drop").size(), 1u);
    // Finger 0 is still down when finger 1 drops the ball-man. Its own release then finds nothing
    // held, so the count stays at 1.
    w.Release(w.ScreenAt(-1.0f), 0);
    EXPECT_EQ(trace.Of("drop").size(), 1u) << "nothing more is held";
}

TEST(TouchControl, AfterThePlayersKillzoneTouchesMoveAndDropNothing) {
    Playing w;
    w.blueTower().KillzoneTriggered();
    TraceLog trace;
    // One second is longer than the player's spawn delay, so a ball-man that was still to come
    // would be held by now.
    w.RunFor(1.0f);
    w.Press(w.ScreenAt(1.0f));
    w.Release(w.ScreenAt(1.0f));
    EXPECT_FALSE(w.player().currentBall);
    // The trace records the drops of both operators, so the team is checked rather than an empty
    // list.
    for (const auto& d : trace.Of("drop")) EXPECT_EQ(d["team"], "Red") << "the player drops nothing";
}

// A control type that is not registered with the handler, so that looking it up must throw.
struct OtherControl : Controller::AControl {};

TEST(ControlHandler, FindsControlsByTypeAndSwitchesThemWithItself) {
    Playing w;
    Controller::ControlHandler& handler = *w.player().controlHandler();
    TowerControl* control = handler.Get<TowerControl>();
    ASSERT_TRUE(control);
    EXPECT_EQ(control->context.Get(), &w.player()) << "handed the player";
    EXPECT_THROW(handler.Get<OtherControl>(), std::out_of_range);
    handler.SetEnabled(false);
    EXPECT_FALSE(control->enabled());
    TraceLog trace;
    w.Press(w.ScreenAt(0.5f));
    w.Release(w.ScreenAt(0.5f));
    EXPECT_TRUE(w.player().currentBall) << "a disabled control does not listen";
    handler.SetEnabled(true);
    EXPECT_TRUE(control->enabled());
}

}  // namespace
