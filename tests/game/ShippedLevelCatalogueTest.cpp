// The shipped level catalogue: twelve maps played in order, then random maps past the two that
// teach, and every map a complete level made from the shared level template.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "combat/BallMan.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/HealthUI.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "tests/support/GameWorld.h"
#include "tower/Mergable.h"
#include "tower/SpawnTableSO.h"
#include "tower/Tower.h"
#include "tower/TowerAI.h"

using namespace dropfort::test;
using States = Game::States;

namespace {

// Levels count from 1 and map names from 0, so level n plays Map(n-1): level 1 is Map0 and level
// 12 is Map11. LEVELS + 1 is the first level past the list.
constexpr int LEVELS = 12;

// The last map is cleared before each query so that a map remembered from an earlier one cannot
// answer for this level. A null map comes back as "none", which makes a comparison fail with a
// readable name instead of crashing.
std::string MapFor(GameWorld& w, int level) {
    w.resources().SetMapLast(nullptr);
    w.data().SetInt(DataManager::LEVEL, level);
    const std::shared_ptr<Map> map = w.resources().GetMap();
    return map ? map->name() : "none";
}

// Leaves the level in play for the home screen, which builds the map of the stored level.
void LoadLevel(GameWorld& w, int level) {
    w.game().SetState(States::Playing);
    // Both values must be in place before the switch to Home, because the map is built from them
    // there.
    w.resources().SetMapLast(nullptr);
    w.data().SetInt(DataManager::LEVEL, level);
    w.game().SetState(States::Home);
    w.Frames(2);
}

TEST(ShippedLevelCatalogue, LevelsFollowTheTwelveMapsThenDrawFromTheThirdOn) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    for (int level = 1; level <= LEVELS; ++level)
        EXPECT_EQ(MapFor(w, level), "Map" + std::to_string(level - 1)) << "level " << level;

    // A fixed seed makes the draws the same on every run.
    engine::Random::InitState(5);
    std::set<std::string> drawn;
    // The levels run from 13 to 19 (12 + 1 + i % 7). With ten maps to draw from, 400 draws give
    // about 40 each if they are even, so a map missing from the set means it cannot be drawn.
    for (int i = 0; i < 400; ++i) drawn.insert(MapFor(w, LEVELS + 1 + i % 7));
    std::set<std::string> allowed;
    // Map2 to Map11. Comparing whole sets catches a map that is left out as well as one that
    // should not appear.
    for (int m = 2; m < LEVELS; ++m) allowed.insert("Map" + std::to_string(m));
    EXPECT_EQ(drawn, allowed) << "the two teaching maps never come back at random";
}

TEST(ShippedLevelCatalogue, ARandomMapComesBackAfterEachLossAndIsDrawnAgainAfterAWin) {
    GameWorld w(DROPFORT_RESOURCES_DIR, [] {
        engine::EngineSettings s;
        s.seed = 11;
        return s;
    }());
    LoadLevel(w, LEVELS + 1);
    std::set<std::string> afterWins;
    for (int round = 0; round < 10; ++round) {
        // Read before the round is played, since the return to Home may build another map.
        const std::string chosen = w.map().name();
        w.game().SetState(States::Playing);
        // Rounds 0 to 3 are lost and rounds 4 to 9 are won, which gives six draws after a win.
        if (round < 4) {
            w.game().Lose();
            w.Frames(1);
            w.game().SetState(States::Home);
            w.Frames(1);
            EXPECT_EQ(w.map().name(), chosen) << "a lost level replays its map";
        } else {
            w.game().Win();
            w.Frames(1);
            w.game().SetState(States::Home);
            w.Frames(1);
            afterWins.insert(w.map().name());
        }
    }
    // Two different names in six draws are enough. A single win may draw the same map again, so
    // the test does not compare neighbouring rounds.
    EXPECT_GT(afterWins.size(), 1u) << "each won level draws afresh";
    for (const std::string& m : afterWins) EXPECT_TRUE(m != "Map0" && m != "Map1") << m;
}

TEST(ShippedLevelCatalogue, EveryMapIsACompleteLevelWithBothTowersItsOperatorAndScenery) {
    GameWorld w(DROPFORT_RESOURCES_DIR);
    for (int level = 1; level <= LEVELS; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        LoadLevel(w, level);
        Map& map = w.map();
        EXPECT_EQ(map.name(), "Map" + std::to_string(level - 1));
        Tower& blue = w.blueTower();
        Tower& red = w.redTower();
        EXPECT_EQ(blue.team, Team::Blue);
        EXPECT_EQ(red.team, Team::Red);
        EXPECT_TRUE(blue.IsAlive());
        EXPECT_TRUE(red.IsAlive());
        EXPECT_FALSE(blue.IsOpen());
        EXPECT_FALSE(red.IsOpen());
        EXPECT_EQ(w.ai().tower.Get(), &red) << "the computer operates the red tower";
        EXPECT_EQ(map.gameObject().GetComponentsInChildren<HealthUI>(true).size(), 0u)
            << "the towers' health shows once, on the in-game screen, not on the towers too";
        for (Tower* tower : {&blue, &red}) {
            // The assertions guard the dereferences below; a failed one ends the whole test, not
            // just this level.
            ASSERT_TRUE(tower->SpawnTable);
            ASSERT_FALSE(tower->SpawnTable->spawnables().empty());
            for (const Spawnable& row : tower->SpawnTable->spawnables()) {
                ASSERT_TRUE(row.Template);
                EXPECT_EQ(row.Template->team, tower->team) << row.Template->gameObject().name;
                EXPECT_GT(row.Weight, 0.0f);
                // Levels 1 and 2 are Map0 and Map1, the two that the random draw leaves out.
                if (level <= 2) {
                    EXPECT_EQ(row.Template->GetComponent<Mergable>()->GetIndex(), 0)
                        << "the teaching maps drop only the smallest kinds";
                }
            }
        }
        engine::Transform* scenery = map.transform().Find("Scenery");
        ASSERT_NE(scenery, nullptr);
        EXPECT_GT(scenery->gameObject().GetComponentsInChildren<engine::SpriteRenderer>(true).size(), 10u);
    }
}

}  // namespace
