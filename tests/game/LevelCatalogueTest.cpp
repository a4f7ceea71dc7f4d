/*
 * Checks which map a level gets and how the resource manager loads and releases assets. The map
 * tests write a level number into the stored data and ask the manager for its map, either directly
 * through MapFor or by moving the game through its states. The remembered last map decides between
 * replaying and drawing, so a test that wants a fresh choice clears it first. The loading tests
 * use the fixture assets of the default GameWorld.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/ResourceCache.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Random.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "game/Map.h"
#include "game/ResourcesManager.h"
#include "tests/support/GameWorld.h"

using namespace dropfort::test;
using States = Game::States;

namespace {

// Clearing the last map makes GetMap choose for this level instead of repeating its previous
// answer. A null map becomes "none", so a failed choice shows up as a plain mismatch.
std::string MapFor(GameWorld& w, int level) {
    w.resources().SetMapLast(nullptr);
    w.data().SetInt(DataManager::LEVEL, level);
    const std::shared_ptr<Map> map = w.resources().GetMap();
    return map ? map->name() : "none";
}

TEST(LevelCatalogue, LevelsWithinTheCatalogueFollowItInOrder) {
    GameWorld w;  // ten maps, random choices from Map2 up
    // Level n gets the map numbered n - 1, up to level 10 and Map9.
    const std::pair<int, std::string> cases[] = {{1, "Map0"}, {2, "Map1"}, {7, "Map6"}, {10, "Map9"}};
    for (const auto& [level, map] : cases) EXPECT_EQ(MapFor(w, level), map) << "level " << level;
}

TEST(LevelCatalogue, LevelsBeyondTheCatalogueDrawFromTheAllowedTemplates) {
    GameWorld w;
    std::set<std::string> drawn;
    // The levels cycle through 11 to 15. With even draws over eight maps, 200 tries miss a given
    // one with a chance of (7/8)^200, about 3 in 10^12.
    for (int i = 0; i < 200; ++i) drawn.insert(MapFor(w, 11 + i % 5));
    EXPECT_EQ(drawn, (std::set<std::string>{"Map2", "Map3", "Map4", "Map5", "Map6", "Map7", "Map8", "Map9"}));

    // With ten maps and the first nine left out, Map9 is the only choice.
    w.resources().ignoreFirstMapRandom = 9;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(MapFor(w, 11 + i), "Map9");
}

TEST(LevelCatalogue, TheRandomChoiceSticksThroughLossesAndIsDrawnAgainAfterAWin) {
    GameWorld w;
    // A fixed seed makes the draws below the same in every run.
    engine::Random::InitState(7);
    w.game().SetState(States::Playing);
    w.game().Lose();
    w.Frames(1);
    w.data().SetInt(DataManager::LEVEL, 11);
    // Without this, round 0 could replay the map of the level just lost instead of drawing one for
    // level 11.
    w.resources().SetMapLast(nullptr);
    std::set<std::string> afterWins;
    std::string previous;
    for (int round = 0; round < 12; ++round) {
        w.game().SetState(States::Home);
        const std::string chosen = w.map().name();
        // Rounds 0 to 3 are lost, so rounds 1 to 4 each open after a loss. Round 4 is the first
        // win, so rounds 5 to 11 open after one.
        if (round >= 1 && round <= 4) {
            EXPECT_EQ(chosen, previous) << "a lost level replays its map";
        }
        if (round > 4) afterWins.insert(chosen);
        previous = chosen;
        w.Frames(1);
        w.game().SetState(States::Playing);
        if (round < 4)
            w.game().Lose();
        else
            w.game().Win();
        w.Frames(1);
    }
    // A fresh draw may repeat the previous map, so only some variety among the seven is required.
    EXPECT_GT(afterWins.size(), 1u) << "each won level draws afresh";
    // Rounds 4 to 11 are eight wins: 11 + 8 = 19. The losses leave the level alone.
    EXPECT_EQ(w.data().GetLevel(), 19);
}

TEST(LevelCatalogue, LoadIteratorStopsAtTheFirstMissingNumber) {
    GameWorld w;
    const struct {
        int start;
        size_t count;
        std::string firstName;
    } cases[] = {{0, 10, "Map0"}, {3, 7, "Map3"}, {10, 0, ""}};
    for (const auto& c : cases) {
        const auto maps = w.resources().LoadIterator<Map>("Maps/Map", c.start);
        ASSERT_EQ(maps.size(), c.count) << "from " << c.start;
        if (c.count) {
            EXPECT_EQ(maps.front()->name(), c.firstName);
        }
        for (size_t i = 0; i < maps.size(); ++i)
            EXPECT_EQ(maps[i]->name(), "Map" + std::to_string(c.start + static_cast<int>(i)));
    }
}

TEST(LevelCatalogue, LoadDictionaryKeysAssetsByNameKeepingOnePerName) {
    GameWorld w;
    const auto texts = w.resources().LoadDictionary<engine::TextAsset>("Texts");
    EXPECT_EQ(texts.size(), 4u);  // A (two files), B, Numbers, Object
    ASSERT_TRUE(texts.contains("A"));
    EXPECT_TRUE(texts.contains("B"));
    // Either of the two files named A may be the one kept, so both texts are accepted.
    EXPECT_TRUE(texts.at("A")->text.find("first") != std::string::npos ||
                texts.at("A")->text.find("second") != std::string::npos);
}

TEST(LevelCatalogue, LoadJsonParsesATextAssetAndGivesNoneForMissingOrWrongText) {
    GameWorld w;
    EXPECT_EQ(w.resources().LoadJson<std::vector<int>>("Texts/Numbers"), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(w.resources().LoadJson<std::vector<int>>("Texts/Missing"));
    EXPECT_FALSE(w.resources().LoadJson<std::vector<int>>("Texts/Object"));
}

TEST(LevelCatalogue, UnloadRequestsOfOneFrameReleaseOnceAtTheManagersNextFrame) {
    GameWorld w;
    // The shared pointer returned by Load dies with this statement, so the weak one shows whether
    // the cache still owns the asset.
    std::weak_ptr<engine::TextAsset> text = engine::Resources::Load<engine::TextAsset>("Texts/B");
    ASSERT_FALSE(text.expired()) << "the cache holds it";
    w.resources().UnloadUnusedAssets();
    w.resources().UnloadUnusedAssets();
    EXPECT_TRUE(w.resources().needUnload());
    EXPECT_FALSE(text.expired()) << "nothing is released inside the call";
    w.Frames(1);
    EXPECT_FALSE(w.resources().needUnload());
    EXPECT_TRUE(text.expired());
    EXPECT_TRUE(w.game().map()) << "the level in use stays";
}

}  // namespace
