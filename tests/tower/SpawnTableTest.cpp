/*
 * Checks that a spawn table draws its rows in proportion to their weights, yields null when it has
 * no rows and loads from a file. Draws builds a table from a list of weights, draws many times and
 * returns a count by kind name. The main test turns those counts into shares and compares them
 * with the expected ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "combat/BallMan.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "tower/SpawnTableSO.h"

using namespace engine;

namespace {

// How often each kind is drawn from a table of K0, K1, K2 with these weights.
std::map<std::string, int> Draws(const std::vector<float>& weights, int count) {
    std::vector<Spawnable> rows;
    // Row i uses the template K followed by i, so the position of a weight decides its kind.
    for (size_t i = 0; i < weights.size(); ++i)
        rows.push_back({Resources::Load<BallMan>("Ballmen/K" + std::to_string(i)), weights[i]});
    SpawnTableSO table;
    table.SetSpawnables(rows);
    std::map<std::string, int> out;
    for (int i = 0; i < count; ++i) {
        const std::shared_ptr<BallMan> drawn = table.Get();
        // A null draw is counted under "none", which no case expects, so it fails the test instead
        // of crashing it.
        ++out[drawn ? drawn->name() : "none"];
    }
    return out;
}

TEST(SpawnTable, RowsAreDrawnByWeight) {
    Engine engine;
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/game");
    // A fixed seed makes the counts repeatable. Over 8000 draws a share of 0.25 has a standard
    // deviation of about 0.005, so a tolerance of 0.02 leaves some four deviations of room.
    Random::InitState(11);
    const int n = 8000;
    const struct {
        std::vector<float> weights;
        std::map<std::string, double> share;
        double tolerance;
    } cases[] = {
        {{1, 3}, {{"K0", 0.25}, {"K1", 0.75}}, 0.02},
        {{1, 1, 2}, {{"K0", 0.25}, {"K1", 0.25}, {"K2", 0.5}}, 0.02},
        {{0, 0, 0}, {{"K0", 1.0}}, 0.0},                // a draw in [0, 0] is 0, and 0 <= 0
        {{0, 1, 1}, {{"K1", 0.5}, {"K2", 0.5}}, 0.02},  // a first row of weight 0 is practically never drawn
    };
    for (const auto& c : cases) {
        const auto drawn = Draws(c.weights, n);
        int total = 0;
        for (const auto& [kind, count] : drawn) {
            total += count;
            EXPECT_TRUE(c.share.contains(kind)) << kind << " drawn";
        }
        EXPECT_EQ(total, n);
        // A kind that is expected but was not drawn has no entry in the map and is compared as a
        // share of 0.
        for (const auto& [kind, share] : c.share)
            EXPECT_NEAR(drawn.contains(kind) ? drawn.at(kind) / double(n) : 0.0, share, c.tolerance) << kind;
    }
}

TEST(SpawnTable, AnEmptyTableDrawsNothing) {
    Engine engine;
    SpawnTableSO table;
    EXPECT_EQ(table.Get(), nullptr);
}

TEST(SpawnTable, TablesLoadFromTheirFiles) {
    Engine engine;
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/game");
    auto table = Resources::Load<SpawnTableSO>("SpawnTables/Table");
    ASSERT_TRUE(table);
    ASSERT_EQ(table->spawnables().size(), 2u);
    // Compares pointers: loading the same path twice has to give the same template object.
    EXPECT_EQ(table->spawnables()[0].Template, Resources::Load<BallMan>("Ballmen/K0"));
    EXPECT_EQ(table->spawnables()[1].Weight, 1.0f);
}

}  // namespace
