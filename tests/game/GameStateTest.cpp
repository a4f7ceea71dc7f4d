/*
 * Pins down what happens, and in which order, when the game changes state. Within one change the
 * new state is stored first, then the onStateChange listeners run, and after them the menus
 * switch, a win advances the level and a return home replaces the map, all before the call
 * returns. Destroyed objects live on until the end of the frame, so tests run a frame before they
 * expect them gone. Each test builds its own GameWorld, which starts at home, and several record
 * values inside a listener because the order cannot be seen afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/EnumNames.h"
#include "engine/core/Log.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/MenuGame.h"
#include "game/MenuHome.h"
#include "game/MenuLose.h"
#include "game/MenuWin.h"
#include "game/ResourcesManager.h"
#include "tests/support/GameWorld.h"

using namespace dropfort::test;
using States = Game::States;

namespace {

// Which menus show, in the order home, game, lose, win.
std::string MenusShown(const Game& g) {
    std::string out;
    // The four references have different types, so each is cast to the common base to fit one
    // list. All four menus must be set, as they are dereferenced unchecked. With just the game
    // menu on, the result is 0100.
    for (const QSBehaviour* m : {static_cast<const QSBehaviour*>(g.menuHome.Get()),
                                 static_cast<const QSBehaviour*>(g.menuGame.Get()),
                                 static_cast<const QSBehaviour*>(g.menuLose.Get()),
                                 static_cast<const QSBehaviour*>(g.menuWin.Get())})
        out += m->gameObject().activeSelf() ? "1" : "0";
    return out;
}

TEST(GameState, StartsAtHomeWithTheHomeMenuAndTheMapOfTheStoredLevel) {
    GameWorld w;
    EXPECT_EQ(w.game().state(), States::Home);
    EXPECT_EQ(MenusShown(w.game()), "1000");
    ASSERT_TRUE(w.game().map());
    // Map names count from 0 and levels from 1, so a fresh world at level 1 shows Map0.
    EXPECT_EQ(w.map().name(), "Map0");
    EXPECT_EQ(w.map().transform().parent(), &w.game().transform());
}

TEST(GameState, EachStateShowsItsMenuAndListenersRunFirstSeeingTheNewState) {
    GameWorld w;
    // Filled in while a listener runs: the state it was passed, the state the game reports at that
    // moment and the menus then showing.
    struct Seen {
        States state, read;
        std::string menus;
    };
    std::vector<Seen> seen;
    w.game().onStateChange.Add([&](States s) {
        seen.push_back({s, w.game().state(), MenusShown(w.game())});
    });
    const struct {
        States to;
        std::string menus;
    } steps[] = {{States::Playing, "0100"}, {States::Lose, "0010"}, {States::Home, "1000"},
                 {States::Playing, "0100"}, {States::Win, "0001"},  {States::Home, "1000"}};
    // Holds the menus of the previous step. On the first change the listener must still see 1000,
    // although the same call leaves 0100 behind.
    std::string before = MenusShown(w.game());
    for (const auto& step : steps) {
        w.game().SetState(step.to);
        EXPECT_EQ(MenusShown(w.game()), step.menus) << engine::EnumToString(step.to);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back().state, step.to);
        EXPECT_EQ(seen.back().read, step.to) << "listeners read the new state";
        EXPECT_EQ(seen.back().menus, before) << "listeners run before the menus switch";
        before = step.menus;
        w.Frames(1);
    }
    // The total also rules out extra events, which looking at the last entry of each step would
    // not reveal.
    EXPECT_EQ(seen.size(), std::size(steps));
}

TEST(GameState, SettingTheCurrentStateAgainDoesNothing) {
    GameWorld w;
    TraceLog trace;
    int events = 0;
    w.game().onStateChange.Add([&](States) { ++events; });
    // The address is compared because a reloaded map would carry the same name and could not be
    // told apart by it.
    Map* before = &w.map();
    w.game().SetState(States::Home);
    w.Frames(1);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(trace.Of("state").empty());
    EXPECT_EQ(&w.map(), before) << "no map reload";
}

TEST(GameState, WinAndLoseActOnlyWhilePlaying) {
    const struct {
        States from;
        bool win;
        States expected;
    } cases[] = {{States::Home, true, States::Home},   {States::Home, false, States::Home},
                 {States::Playing, true, States::Win}, {States::Playing, false, States::Lose},
                 {States::Win, false, States::Win},    {States::Lose, true, States::Lose}};
    for (const auto& c : cases) {
        GameWorld w;
        // Win and lose can be entered only from play, so each case other than home goes through
        // Playing first. The assertion below makes sure the start state was reached before the
        // call under test.
        if (c.from != States::Home) w.game().SetState(States::Playing);
        if (c.from == States::Win) w.game().Win();
        if (c.from == States::Lose) w.game().Lose();
        ASSERT_EQ(w.game().state(), c.from);
        if (c.win)
            w.game().Win();
        else
            w.game().Lose();
        EXPECT_EQ(w.game().state(), c.expected)
            << engine::EnumToString(c.from) << (c.win ? " Win()" : " Lose()");
    }
}

TEST(GameState, AWinAdvancesTheLevelAfterTheEventAndPicksTheNextLevelsMapAtHome) {
    GameWorld w;
    w.game().SetState(States::Playing);
    int levelSeen = 0;
    w.game().onStateChange.Add([&](States s) {
        // The level is read inside the event, since it has already moved on when Win() returns:
        // the listener must get 1, the caller 2. Advancing it earlier would make listeners report
        // a level that was not played.
        if (s == States::Win) levelSeen = w.data().GetLevel();
    });
    w.game().Win();
    EXPECT_EQ(levelSeen, 1) << "listeners see the level just played";
    EXPECT_EQ(w.data().GetLevel(), 2);
    // With the choice dropped, the next return home has to pick a map for level 2, which is Map1.
    // A loss does not advance the level and comes back to Map0.
    EXPECT_FALSE(w.resources().mapLast()) << "the chosen map is dropped";
    w.Frames(1);
    w.game().SetState(States::Home);
    EXPECT_EQ(w.map().name(), "Map1");
}

TEST(GameState, HomeKeepsTheOldMapAliveForListenersAndUntilTheEndOfTheFrame) {
    GameWorld w;
    w.game().SetState(States::Playing);
    w.game().Lose();
    w.Frames(1);
    // A Ref turns false once its object is destroyed, so it can be tested after the map is gone,
    // where a plain pointer would dangle.
    const engine::Ref<Map> old = w.game().map();
    bool oldAliveForListener = false;
    w.game().onStateChange.Add([&](States) { oldAliveForListener = old && w.game().map() == old; });
    w.game().SetState(States::Home);
    EXPECT_TRUE(oldAliveForListener);
    // For the rest of this frame both maps exist, the old one waiting for its destruction and the
    // new one already in use.
    EXPECT_TRUE(old) << "destroyed at the end of the frame";
    ASSERT_TRUE(w.game().map());
    EXPECT_FALSE(w.game().map() == old) << "the new map exists when the change returns";
    EXPECT_EQ(w.map().name(), "Map0") << "a loss replays the same map";
    w.Frames(1);
    EXPECT_FALSE(old);
    EXPECT_TRUE(w.game().map());
}

// A component that listens to the state event and is destroyed before the next change.
struct StateListener : QSBehaviour {
    int calls = 0;

protected:
    void Awake() override {
        QSBehaviour::Awake();
        // Passing the component as owner ties the handler to its lifetime. The lambda captures the
        // bare pointer, so running it after the component is destroyed would write to freed
        // memory.
        game()->onStateChange.Add(this, [this](States) { ++calls; });
    }
};

TEST(GameState, ListenersOfDestroyedComponentsAreSkipped) {
    GameWorld w;
    auto* listener = engine::GameObject::Create("Listener").AddComponent<StateListener>();
    int alive = 0;
    w.game().onStateChange.Add([&](States) { ++alive; });
    w.game().SetState(States::Playing);
    EXPECT_EQ(listener->calls, 1);
    engine::Object::Destroy(listener->gameObject());
    w.Frames(1);
    w.game().Lose();
    // One call for Playing and one for Lose: the destroyed listener is passed over without
    // stopping the others. Its own counter cannot be read any more, as the component is gone.
    EXPECT_EQ(alive, 2);
}

TEST(GameState, ASecondGameRemovesItselfAndLeavesTheFirstInCharge) {
    GameWorld w;
    Game& first = w.game();
    auto& other = engine::GameObject::Create("OtherGame");
    other.AddComponent<Game>();
    w.Frames(2);
    EXPECT_EQ(Game::instance.Get(), &first);
    EXPECT_EQ(QSBehaviour::game().Get(), &first);
    // Just the surplus component is removed. The object that carried it remains and can still be
    // asked for its components.
    EXPECT_EQ(other.GetComponent<Game>(), nullptr);
    EXPECT_EQ(first.state(), States::Home);
}

TEST(GameState, AMissingMapTemplateIsLoggedAndTheGameGoesOn) {
    GameWorld w;
    w.resources().numberMaps = 12;  // the catalogue holds ten
    w.data().SetInt(DataManager::LEVEL, 12);
    w.game().SetState(States::Playing);
    // The win takes level 12 to 13, beyond the twelve maps claimed, and drops the chosen map, so
    // the return home must choose a new one.
    w.game().Win();
    w.Frames(1);
    engine::LogCapture log;
    // With the first ten left out of twelve, the choice falls on Map10 or Map11, and the catalogue
    // ends at Map9.
    w.resources().ignoreFirstMapRandom = 10;
    w.game().SetState(States::Home);
    EXPECT_TRUE(log.Contains("missing from the catalogue"));
    EXPECT_FALSE(w.game().map());
    // Frames run both at home and in play, because either state must cope with a map reference
    // that is empty.
    w.Frames(3);
    w.game().SetState(States::Playing);
    w.Frames(3);
    EXPECT_EQ(w.game().state(), States::Playing);
}

}  // namespace
