#include <gtest/gtest.h>

#include "AssetsTestTypes.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

GameObject* FindRoot(const std::string& name) {
    for (GameObject* o : Engine::Current().RootObjects())
        if (o->name == name) return o;
    return nullptr;
}

TEST(AssetsScene, LoadSceneKeepsPersistentObjectsAndReplacesTheRest) {
    probe::RegisterTypes();
    Engine engine;
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/assets");
    probe::Journal().clear();

    // A service tree made from a template before the first scene, kept across loads.
    GameObject* services = Instantiate(Resources::Load<Prefab>("Ordered/Squad"));
    ASSERT_TRUE(services);
    Object::DontDestroyOnLoad(*services);
    GameObject& old = GameObject::Create("OldLevel");
    old.AddComponent<probe::Log>()->label = "old";
    Ref<GameObject> oldRef(old);
    probe::Journal().clear();

    SceneManager::LoadScene("Scenes/Level");
    EXPECT_TRUE(oldRef) << "nothing happens before the end of the frame";
    EXPECT_EQ(SceneManager::activeSceneName(), "");
    engine.Frame(0.02f);

    EXPECT_FALSE(oldRef);
    EXPECT_EQ(FindRoot("Squad"), services);
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
    ASSERT_TRUE(FindRoot("Arena") && FindRoot("Hud"));
    GameObject* tower = FindRoot("RedTower");
    ASSERT_TRUE(tower);
    EXPECT_NEAR(tower->transform().position().x, 5, 1e-5);
    // A scene's refs start with a root object's name.
    EXPECT_EQ(FindRoot("Arena")->GetComponent<probe::Log>()->watch.Get(),
              &FindRoot("Hud")->transform().Find("Score")->gameObject());
    // The old level went before the new one was created, whose refs were set before Awake.
    const std::vector<std::string> expected = {"old.OnDestroy", "arena.Awake watch=Score", "arena.OnEnable"};
    EXPECT_EQ(probe::Journal(), expected);

    // A missing scene is reported and leaves everything in place.
    LogCapture log;
    SceneManager::LoadScene("Scenes/Nowhere");
    engine.Frame(0.02f);
    EXPECT_EQ(log.Count("no scene \"Scenes/Nowhere\""), 1u);
    EXPECT_TRUE(FindRoot("Arena"));
    EXPECT_EQ(SceneManager::activeSceneName(), "Level");
}

}  // namespace
