/*
 * Writes small resource trees with one mistake each, loads them and compares the logged error word
 * for word, so the wording and the path to the object and field are part of what is tested. A
 * table of cases covers prefabs, data assets and scenes, each loaded twice to show that a failure
 * is logged once. A separate test follows two assets that refer to each other, where an error in
 * one must also keep the other from being used. Component and asset types have to be registered
 * before anything is loaded.
 */
#include <gtest/gtest.h>

#include "AssetsTestTypes.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A map whose child "BlueTower" carries `tower`, an object JSON's members.
std::string Map(const std::string& tower) {
    // `tower` must not be empty, because a comma stands before it. Map(R"("layer": "Lava")") gives
    // {"children": [{"name": "BlueTower", "layer": "Lava"}]}, so its errors are reported under
    // "BlueTower".
    return R"({"children": [{"name": "BlueTower", )" + tower + "}]}";
}

// One faulty file and its message. `prefixOnly` is for text that is not JSON, where only the start
// of the message is fixed and the rest is left open.
struct BadFile {
    const char* what;
    std::string file;
    std::string content;
    std::string error;  // the one error logged
    bool prefixOnly = false;
};

TEST(AssetsError, BadInputGivesOneErrorNamingFileObjectAndField) {
    probe::RegisterTypes();
    // A valid template put beside every bad file. It gives cases something real to name, such as
    // an asset that exists but is of another kind, and shows that a neighbour still loads after
    // the failure.
    const std::string door =
        R"({"components": [{"type": "ProbeDoor", "hinge": "#Hinge"}], "children": [{"name": "Hinge"}]})";
    const std::string map = "Maps/Map3.prefab.json: ";
    // Messages lead from the file through object names to Component.field. A component of unknown
    // type has no valid type to be named by, so its index stands in: "BlueTower/components[0]". An
    // object inside a nested template is named by its place in the outer tree, as in
    // "BlueTower/Gate/ProbeDoor.force".
    const BadFile cases[] = {
        {"not JSON", "Maps/Map3.prefab.json", R"({"name": "Map3",})", map + "not valid JSON at line 1", true},
        {"unknown component type", "Maps/Map3.prefab.json", Map(R"("components": [{"type": "Towr"}])"),
         map + "BlueTower/components[0]: unknown component type \"Towr\""},
        {"unknown field", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "_floorDgree": 4}])"),
         map + "BlueTower/ProbeTower._floorDgree: unknown field"},
        {"wrong type", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "_floorDegree": "steep"}])"),
         map + "BlueTower/ProbeTower._floorDegree: expected a number"},
        {"enum name", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "team": "Green"}])"),
         map + "BlueTower/ProbeTower.team: unknown value \"Green\" (expected one of Blue, Red)"},
        {"missing asset", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "spawnTable": "@Tables/Red"}])"),
         map + "BlueTower/ProbeTower.spawnTable: missing asset \"Tables/Red\""},
        {"asset of another kind", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "spawnTable": "@Towers/Door"}])"),
         map + "BlueTower/ProbeTower.spawnTable: \"Towers/Door\" is not a ProbeTable"},
        {"missing #path target", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "door": "#Gate:ProbeDoor"}])"),
         map + "BlueTower/ProbeTower.door: no object at \"#Gate:ProbeDoor\""},
        {"#path without that component", "Maps/Map3.prefab.json",
         Map(R"("components": [{"type": "ProbeTower", "door": "#BlueTower"}])"),
         map + "BlueTower/ProbeTower.door: \"#BlueTower\" is not a ProbeDoor"},
        {"override of the wrong type", "Maps/Map3.prefab.json",
         Map(R"("children": [{"template": "@Towers/Door", "name": "Gate", "set": {"ProbeDoor.forceOpen": "wide"}}])"),
         map + "BlueTower/Gate/ProbeDoor.forceOpen: expected a number"},
        {"override of an unknown field", "Maps/Map3.prefab.json",
         Map(R"("children": [{"template": "@Towers/Door", "name": "Gate", "set": {"ProbeDoor.force": 1}}])"),
         map + "BlueTower/Gate/ProbeDoor.force: unknown field"},
        {"missing nested template", "Maps/Map3.prefab.json",
         Map(R"("children": [{"template": "@Towers/Gone", "name": "Gate"}])"),
         map + "BlueTower/Gate/template: missing template \"Towers/Gone\""},
        {"unknown layer", "Maps/Map3.prefab.json", Map(R"("layer": "Lava")"),
         map + "BlueTower/layer: unknown layer \"Lava\""},
        {"unknown key", "Maps/Map3.prefab.json", Map(R"("colour": "red")"),
         map + "BlueTower: unknown key \"colour\""},
        {"template nesting itself", "Loop.prefab.json",
         R"({"children": [{"template": "@Loop", "name": "Again"}]})",
         "Loop.prefab.json: Again/template: template \"Loop\" nests itself"},
        {"data asset of unknown type", "Tables/Red.asset.json", R"({"type": "SpawnTable"})",
         "Tables/Red.asset.json: type: unknown data asset type \"SpawnTable\""},
        {"data asset field", "Tables/Red.asset.json",
         R"({"type": "ProbeTable", "rows": [{"weight": "heavy"}]})",
         "Tables/Red.asset.json: rows: [0]: weight: expected a number"},
        {"scene ref", "Scenes/Game.scene.json",
         R"({"objects": [{"name": "Hud", "components": [{"type": "ProbeLog", "watch": "#Hud/Score"}]}]})",
         "Scenes/Game.scene.json: Hud/ProbeLog.watch: no object at \"#Hud/Score\""},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case has its own engine and directory, so neither a remembered failure nor a file
        // carries over. "Tables/Red" must be missing in one case though later cases write it.
        Engine engine;
        probe::TempResources dir;
        dir.Write("Towers/Door.prefab.json", door);
        dir.Write(c.file, c.content);
        Resources::SetRoot(dir.str());
        const std::string path = c.file.substr(0, c.file.find('.'));

        LogCapture log;
        EXPECT_FALSE(Resources::Load<Asset>(path));
        // Exactly one error is wanted, so a mistake must not set off others. Stopping here on a
        // mismatch also guards entries()[0] below.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        const std::string& message = log.entries()[0].message;
        EXPECT_EQ(c.prefixOnly ? message.substr(0, c.error.size()) : message, c.error);
        // Told once: the failure is remembered until assets are released.
        EXPECT_FALSE(Resources::Load<Asset>(path));
        // Counts entries of all levels, so the second load may not even add a warning.
        EXPECT_EQ(log.entries().size(), 1u);
        // The good template beside it is not disturbed.
        EXPECT_TRUE(Resources::Load<Prefab>("Towers/Door"));
    }
}

}  // namespace

namespace {

// Loading the ball loads the family, which refers back to the ball while that is still unfinished.
// When the ball then fails, a family kept as loaded would go on referring to a broken prefab.
TEST(AssetsError, AnErrorInsideACycleDropsWhatWasLoadedAgainstIt) {
    probe::RegisterTypes();
    // The ball names its family, the family names the ball back, then the ball's child is bad.
    Engine engine;
    probe::TempResources dir;
    dir.Write("BallMen/Small.prefab.json",
              R"({"components": [{"type": "ProbeBall", "family": "@Families/Balls"}],
                                              "children": [{"name": "Hat", "layer": "Lava"}]})");
    dir.Write("Families/Balls.asset.json", R"({"type": "ProbeFamily", "members": ["@BallMen/Small"]})");
    Resources::SetRoot(dir.str());

    LogCapture log;
    EXPECT_FALSE(Resources::Load<probe::Ball>("BallMen/Small"));
    // The family was complete but held the broken ball: it is not kept, and says why when asked.
    EXPECT_FALSE(Resources::Load<probe::Family>("Families/Balls"));
    // The order is that of the two loads: the ball's own error first, then the family's, which
    // names the asset at fault and not the layer again.
    const std::vector<std::string> expected = {
        "BallMen/Small.prefab.json: Hat/layer: unknown layer \"Lava\"",
        "Families/Balls.asset.json: members: [0]: asset \"BallMen/Small\" has errors",
    };
    // The sizes must match before the loop, which indexes the log by the expected count.
    ASSERT_EQ(log.entries().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log.entries()[i].message, expected[i]);
}

}  // namespace
