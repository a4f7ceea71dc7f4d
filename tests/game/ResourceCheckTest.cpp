/*
 * Runs CheckResources over asset folders and compares the errors it returns. One folder is a
 * broken fixture, one is written on the spot with an oversized map count, and one is the shipped
 * game, which must give none.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/CheckResources.h"
#include "engine/core/Engine.h"
#include "tests/support/AppLaunch.h"

namespace {

// Searching backwards from position 0 can match only at the start, so the file must open the
// message, while the field may stand anywhere in it.
bool Has(const std::vector<std::string>& errors, const std::string& file, const std::string& field) {
    for (const std::string& e : errors)
        if (e.rfind(file, 0) == 0 && e.find(field) != std::string::npos) return true;
    return false;
}

TEST(ResourceCheck, ReportsWhatTheGameNeedsOfItsAssetsByFileAndField) {
    engine::Engine engine;
    const auto errors = engine::CheckResources(DROPFORT_FIXTURES_DIR "/game/Broken");
    EXPECT_TRUE(Has(errors, "Scenes/Game.scene.json", "ResourcesManager.numberMaps: Maps/Map1 is missing"));
    EXPECT_TRUE(Has(errors, "SpawnTables/Empty.asset.json", "SpawnTableSO._spawnables"));
    EXPECT_TRUE(Has(errors, "Ballmen/Family.asset.json", "MergeFamilySO._mergables"));
    for (const char* stat : {"Range", "MoveSpeed", "AttackSpeed"})
        EXPECT_TRUE(Has(errors, "Ballmen/NoStats.prefab.json", std::string("missing the ") + stat)) << stat;
    // One error each for the scene, the spawn table and the family, and three for the missing
    // stats. The total catches errors that nobody expected.
    EXPECT_EQ(errors.size(), 6u);
}

TEST(ResourceCheck, AMapCatalogueOverTheLimitIsOneErrorNotOnePerMissingMap) {
    const dropfort::test::TempDir dir("catalogue");
    std::filesystem::create_directories(dir.File("Scenes"));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the check reads it.
    std::ofstream(dir.File("Scenes/Game.scene.json"))
        << R"({"objects": [{"name": "ResourcesManager", "components": [{"type": "ResourcesManager", "numberMaps": 20000}]}]})";
    engine::Engine engine;
    const auto errors = engine::CheckResources(dir.path().string());
    // Stops the test here if the count is wrong, as errors[0] is read next.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(
        errors[0],
        "Scenes/Game.scene.json: ResourcesManager/ResourcesManager.numberMaps: 20000 is over 10000 maps");
}

TEST(ResourceCheck, TheShippedGameAndTheFixturesLevelHaveNoErrors) {
    engine::Engine engine;
    // Comparing with an empty list, rather than checking the size, prints the messages on failure.
    EXPECT_EQ(engine::CheckResources(DROPFORT_RESOURCES_DIR), std::vector<std::string>{});
}

}  // namespace
