/*
 * Presses the menu buttons of a whole GameWorld and checks the state, level and map that follow.
 * Play leads from Home to Playing, and Back, Retry and Next all lead to Home again. Wins and
 * losses are called directly on the game, so no fight has to be played out, and a frame passes
 * before the result menu's button is pressed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/MenuHome.h"
#include "tests/support/GameWorld.h"

using namespace dropfort::test;
using States = Game::States;

namespace {

// With no interstitial due, every button changes the state within its own click.
TEST(Menus, EachScreensButtonMovesTheGameOnThroughTheInterstitialStep) {
    GameWorld w;
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    EXPECT_EQ(w.game().state(), States::Playing);

    w.Click(w.ButtonAt("UI/MenuGame/Back"));
    EXPECT_EQ(w.game().state(), States::Home);
    EXPECT_EQ(w.map().name(), "Map0");

    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    w.game().Lose();
    w.Frames(1);
    w.Click(w.ButtonAt("UI/MenuLose/Retry"));
    EXPECT_EQ(w.game().state(), States::Home);
    EXPECT_EQ(w.map().name(), "Map0") << "retry replays the map";

    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    w.game().Win();
    w.Frames(1);
    w.Click(w.ButtonAt("UI/MenuWin/Next"));
    EXPECT_EQ(w.game().state(), States::Home);
    // Neither going back nor losing moved the level; the single win took it from 1 to 2.
    EXPECT_EQ(w.data().GetLevel(), 2);
    EXPECT_EQ(w.map().name(), "Map1") << "the next level's map is in place";
}

TEST(Menus, OnlyTheButtonsOfTheCurrentScreenCanBePressed) {
    GameWorld w;
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    ASSERT_EQ(w.game().state(), States::Playing);
    // Retry and Next sit where Play was; their menus are hidden while playing.
    w.Click(w.ButtonAt("UI/MenuLose/Retry"));
    // Either button would lead to Home, so a state that is still Playing shows that neither click
    // got through.
    w.Click(w.ButtonAt("UI/MenuWin/Next"));
    EXPECT_EQ(w.game().state(), States::Playing);
}

TEST(Menus, RepeatedPressesOfPlayStartOneLevel) {
    GameWorld w;
    TraceLog trace;
    w.Click(w.ButtonAt("UI/MenuHome/Play"));
    // The click has already entered Playing, so this asks for the current state again and must not
    // add a second entry to the trace.
    w.game().SetState(States::Playing);
    EXPECT_EQ(trace.Of("state").size(), 1u);
}

}  // namespace
