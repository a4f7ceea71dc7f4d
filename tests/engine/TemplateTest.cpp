/*
 * Checks that templates loaded from prefab files turn into independent live objects: overrides
 * applied, references pointing inside the new instance, and Awake and OnEnable run in a fixed
 * order. Tests load a template through Resources, most of them instantiate it, then compare the
 * instance with the template or with the calls the probe components wrote to a journal. That
 * journal lives outside the engine, so it is cleared before each test. Some tests write their own
 * prefab files to a temporary folder and move the resource root there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AssetsTestTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// Positions and angles pass through quaternion products, which round, so vectors are compared
// within this distance.
constexpr float EPS = 1e-4f;

void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, EPS);
    EXPECT_NEAR(a.y, b.y, EPS);
    EXPECT_NEAR(a.z, b.z, EPS);
}

// The engine is a member, so it exists before SetUp runs and each test gets a new one.
class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        probe::RegisterTypes();
        Resources::SetRoot(DROPFORT_FIXTURES_DIR "/assets");
        // Would otherwise still hold the calls logged by an earlier test in the same process.
        probe::Journal().clear();
    }
    Engine engine;
};

TEST_F(TemplateTest, NestedTemplateWithRefsAndOverrides) {
    auto prefab = Resources::Load<Prefab>("Towers/Tower");
    ASSERT_TRUE(prefab);
    GameObject* tower = Instantiate(prefab);
    ASSERT_TRUE(tower);

    auto* t = tower->GetComponent<probe::Tower>();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->team, probe::Team::Red);
    EXPECT_FLOAT_EQ(t->floorDegree(), 5);
    // A data asset is shared and not copied with the instance: loading it by its path gives the
    // same one.
    EXPECT_EQ(t->spawnTable, Resources::Load<probe::Table>("Tables/Blue"));

    // The nested template: renamed, moved, deactivated, its field overridden.
    Transform* gate = tower->transform().Find("Gate");
    ASSERT_TRUE(gate);
    // Find reaches the gate although it is inactive.
    EXPECT_FALSE(gate->gameObject().activeSelf());
    ExpectNear(gate->localPosition(), {3, 1, 0});
    auto* door = gate->gameObject().GetComponent<probe::Door>();
    ASSERT_TRUE(door);
    EXPECT_FLOAT_EQ(door->forceOpen, -200);

    // "#Gate:ProbeDoor" of the outer file and "#Hinge" of the nested one name the instance's own objects.
    EXPECT_TRUE(t->door == door);
    ASSERT_TRUE(door->hinge);
    // The hinge is looked up below this instance's gate, so a reference left on the template's
    // hinge would fail here.
    EXPECT_EQ(door->hinge.Get(), &gate->Find("Hinge")->gameObject());

    Transform* floor = tower->transform().Find("Floor");
    ASSERT_TRUE(floor);
    EXPECT_EQ(floor->gameObject().layer, 5);
    EXPECT_EQ(floor->gameObject().tag, "Ground");
    ExpectNear(floor->localEulerAngles(), {0, 0, 90});
    ExpectNear(floor->localScale(), {2, 0.5f, 1});

    // The template's own tree is readable, refers to itself and was never awoken.
    GameObject& root = prefab->root();
    EXPECT_TRUE(root.isAsset());
    auto* assetTower = root.GetComponent<probe::Tower>();
    ASSERT_TRUE(assetTower);
    // Instantiating must not wake the template itself, only the copy.
    EXPECT_FALSE(assetTower->awoken());
    EXPECT_EQ(assetTower->door.Get(),
              root.transform().Find("Gate")->gameObject().GetComponent<probe::Door>());
    // The template's reference stays inside its own tree even after an instance has been made from
    // it.
    EXPECT_NE(assetTower->door.Get(), door);
    EXPECT_FALSE(root.transform().Find("Gate/Hinge")->gameObject().activeInHierarchy());
    // The nested template itself keeps its own value.
    EXPECT_FLOAT_EQ(Resources::Load<probe::Door>("Towers/Door")->forceOpen, 10);
}

TEST_F(TemplateTest, InstancesAreNamedLikeTheTemplateAndPlacedUnderTheParent) {
    auto prefab = Resources::Load<Prefab>("Towers/Tower");
    ASSERT_TRUE(prefab);
    GameObject& parent = GameObject::Create("Board");
    parent.transform().SetPosition({10, 0, 0});
    // The turn makes local and world placement differ: the template's local (1, 2, 0) becomes (-2,
    // 1, 0) and ends up at (8, 1, 0) in the world.
    parent.transform().SetEulerAngles({0, 0, 90});

    struct Case {
        const char* what;
        bool placed;
        Vector3 worldPosition;  // expected
    };
    const Case cases[] = {
        {"template placement, local to the parent", false,
         Vector3(10, 0, 0) + Euler(0, 0, 90) * Vector3(1, 2, 0)},
        {"world placement", true, {4, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a position and rotation given, both are meant in world space, even under a parent.
        GameObject* obj = c.placed ? Instantiate(prefab, {4, 5, 0}, Euler(0, 0, 30), &parent.transform())
                                   : Instantiate(prefab, &parent.transform());
        ASSERT_TRUE(obj);
        EXPECT_EQ(obj->name, "Tower");
        EXPECT_EQ(obj->transform().parent(), &parent.transform());
        ExpectNear(obj->transform().position(), c.worldPosition);
        if (c.placed) {
            // The instance faces 30 degrees in the world, not 120, so the parent's 90 degrees are
            // not added on top.
            EXPECT_NEAR(obj->transform().eulerAngles().z, 30, 1e-3);
        }
    }
    // One child from each case; an instance never replaces another one.
    EXPECT_EQ(parent.transform().childCount(), 2);

    // A component of the template's root gives the same component of a new instance.
    auto templateTower = Resources::Load<probe::Tower>("Towers/Tower");
    // Given a component, Instantiate copies its whole object and returns the matching component of
    // the copy. No parent is passed here, so the position is also the world position.
    probe::Tower* tower = Instantiate(templateTower, {0, -3, 0}, Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(tower);
    EXPECT_NE(tower, templateTower.get());
    EXPECT_FALSE(tower->gameObject().isAsset());
    EXPECT_EQ(tower->name(), "Tower");
    ExpectNear(tower->transform().position(), {0, -3, 0});
    EXPECT_TRUE(Instantiate(&prefab->root()));

    // A child of a template is not a template.
    LogCapture log;
    // Refused with a null result and one error. The capture starts just above, so the count covers
    // this call alone.
    EXPECT_EQ(Instantiate(prefab->root().transform().Find("Floor")), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

TEST_F(TemplateTest, CreationRunsInExecutionOrderAcrossTheTreeWithRefsSet) {
    auto prefab = Resources::Load<Prefab>("Ordered/Squad");
    ASSERT_TRUE(prefab);
    EXPECT_TRUE(probe::Journal().empty());  // loading awakes nothing
    GameObject* squad = Instantiate(prefab);
    ASSERT_TRUE(squad);
    // Each component gets its OnEnable right after its own Awake, before the next component is
    // awoken. The watch names show that references are already set by then: chief, the first to
    // run, can name Squad.
    const std::vector<std::string> expected = {
        "chief.Awake watch=Squad",
        "chief.OnEnable",  // order -5, on the second child
        "root.Awake watch=Scout",
        "root.OnEnable",  // order 0, in creation order
        "scout2.Awake",
        "scout2.OnEnable",  //
        "scout.Awake",
        "scout.OnEnable",  // order 3
    };
    EXPECT_EQ(probe::Journal(), expected);
    // The watched objects are the instance's, not the template's.
    EXPECT_EQ(squad->GetComponent<probe::Log>()->watch.Get(),
              &squad->transform().Find("Scout")->gameObject());
}

TEST_F(TemplateTest, LayerNamesComeFromTheProjectSettings) {
    probe::TempResources dir;
    // A layer's number is its place in this list, so "Ballman" is 6. The empty names hold their
    // places.
    dir.Write("ProjectSettings.json", R"({"layers": ["Default", "", "", "", "", "", "Ballman"]})");
    dir.Write("Ball.prefab.json", R"({"layer": "Ballman", "children": [{"name": "Shadow", "layer": 7}]})");
    dir.Write("Menu.prefab.json", R"({"layer": "UI"})");
    Resources::SetRoot(dir.str());
    auto ball = Resources::Load<GameObject>("Ball");
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->layer, 6);
    // A layer given as a number is taken as it is, here 7, which has no name in the settings.
    EXPECT_EQ(ball->transform().GetChild(0).gameObject().layer, 7);
    LogCapture log;
    // An unknown layer name fails the whole load instead of falling back to a default, and the
    // message tells the file, the field and the name.
    EXPECT_FALSE(Resources::Load<Prefab>("Menu"));
    EXPECT_TRUE(log.Contains("Menu.prefab.json: layer: unknown layer \"UI\""));
}

TEST_F(TemplateTest, AFailedBuildLeavesNothingAndCallsNothing) {
    // The template loads, then its data asset disappears: building an instance fails halfway.
    probe::TempResources dir;
    dir.Write("Tables/Blue.asset.json", R"({"type": "ProbeTable"})");
    // The probe on the root is there to give itself away: had the half-built tree been awoken, its
    // label would be in the journal.
    dir.Write("Base.prefab.json", R"({"components": [{"type": "ProbeLog", "label": "base"}],
        "children": [{"name": "Late", "components": [{"type": "ProbeTower", "spawnTable": "@Tables/Blue"}]}]})");
    Resources::SetRoot(dir.str());
    // Must come before the table is removed, since the load needs it. The local handle keeps the
    // template usable after the cache is forgotten.
    auto prefab = Resources::Load<Prefab>("Base");
    ASSERT_TRUE(prefab);
    std::filesystem::remove(dir.dir() / "Tables/Blue.asset.json");
    Resources::SetRoot(dir.str());  // forgets the cache

    // Twice: the second build starts from the first's kept storage.
    for (int round = 0; round < 2; ++round) {
        // A new capture for each round, so both rounds must log exactly one error of their own.
        LogCapture log;
        EXPECT_EQ(Instantiate(prefab), nullptr);
        // An assert, because the next check reads the first entry.
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_EQ(log.entries()[0].message,
                  "Base.prefab.json: Late/ProbeTower.spawnTable: missing asset \"Tables/Blue\"");
        // The objects built before the failure are gone at once, without waiting for a frame.
        EXPECT_EQ(engine.Counts().objects, 0u);
        // Gives a delayed Awake or OnEnable the chance to run and show up in the journal.
        engine.Frame(0.02f);
        EXPECT_TRUE(probe::Journal().empty());
    }
}

// Instances built one after another each name their own objects through their "#" refs.
TEST_F(TemplateTest, EveryInstanceRefersToItsOwnObjects) {
    auto prefab = Resources::Load<Prefab>("Towers/Tower");
    ASSERT_TRUE(prefab);
    std::vector<GameObject*> towers;
    // All three are built before any is checked, so a later build that redirected the references
    // of an earlier one would be noticed.
    for (int i = 0; i < 3; ++i) towers.push_back(Instantiate(prefab));
    for (GameObject* tower : towers) {
        ASSERT_TRUE(tower);
        Transform* gate = tower->transform().Find("Gate");
        ASSERT_TRUE(gate);
        auto* door = gate->gameObject().GetComponent<probe::Door>();
        EXPECT_TRUE(tower->GetComponent<probe::Tower>()->door == door);
        ASSERT_TRUE(door->hinge);
        EXPECT_EQ(door->hinge.Get(), &gate->Find("Hinge")->gameObject());
    }
}

}  // namespace
