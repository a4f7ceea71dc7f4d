/*
 * Loads templates from fixture folders into a fresh engine and checks the objects that result: the
 * service tree made by the before-first-scene hooks, and the stats and modifiers of a prefab. Each
 * test sets the resources root before anything is loaded, since template names are resolved
 * against it. The failure cases start a LogCapture before the call and then look for the file or
 * name in the log.
 */
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "foundation/ModifierBehaviour.h"
#include "foundation/QSBehaviour.h"
#include "foundation/QSBootstrapper.h"
#include "foundation/StatBehaviour.h"
#include "services/QSManager.h"

using namespace engine;
using namespace StatSystem;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A component of the service template that notes whether the root was created before it.
struct Helper : QSBehaviour {
    DF_REFLECTED(Helper);
    bool rootCreatedFirst = false;

protected:
    void Awake() override {
        QSBehaviour::Awake();
        auto* root = GetComponentInParent<QSManager>();
        // False both when no QSManager is found above this object and when one is found that has
        // not awoken yet.
        rootCreatedFirst = root && root->awoken();
    }
};

}  // namespace

DF_REFLECT(Helper, "FoundationTestHelper") { type.Base<QSBehaviour>(); }

namespace {

void RegisterHelper() { RegisterType<Helper>(TypeRegistry::Current()); }

// Looks at root objects only, so a child of the same name does not count.
size_t CountRoots(Engine& engine, const std::string& name) {
    size_t n = 0;
    for (GameObject* root : engine.RootObjects())
        if (root->name == name) ++n;
    return n;
}

GameObject* FindRoot(Engine& engine, const std::string& name) {
    for (GameObject* root : engine.RootObjects())
        if (root->name == name) return root;
    return nullptr;
}

TEST(QSBootstrapper, ServiceTreeIsCreatedOnceBeforeTheFirstSceneAndSurvivesSceneLoads) {
    // The helper's type is registered before the hooks run, because they create the template that
    // contains it.
    RegisterHelper();
    Engine engine;
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/foundation/Bootstrap");
    engine.RunBeforeFirstSceneHooks();
    ASSERT_EQ(CountRoots(engine, "QSManager"), 1u);
    GameObject* services = FindRoot(engine, "QSManager");
    EXPECT_TRUE(services->persistent());
    ASSERT_TRUE(services->GetComponent<QSManager>());
    auto* helper = services->GetComponentInChildren<Helper>();
    ASSERT_TRUE(helper);
    EXPECT_TRUE(helper->rootCreatedFirst);

    // Map0 is an ordinary root, so DestroyNonPersistent must take it and leave the services. The
    // counts are read after one frame has run.
    GameObject::Create("Map0");
    engine.DestroyNonPersistent();
    engine.Frame(DT);
    EXPECT_EQ(CountRoots(engine, "Map0"), 0u);
    EXPECT_EQ(CountRoots(engine, "QSManager"), 1u);

    // Running the hooks again must leave the count at 1; a second tree would make it 2.
    engine.RunBeforeFirstSceneHooks();
    EXPECT_EQ(CountRoots(engine, "QSManager"), 1u) << "once per launch";
}

TEST(QSBootstrapper, MissingTemplateIsReportedAndCreatesNothing) {
    Engine engine;
    Resources::SetRoot(DROPFORT_FIXTURES_DIR "/foundation/BallMen");
    LogCapture log;
    QSBootstrapper::ExecuteQSManager();
    EXPECT_TRUE(engine.RootObjects().empty());
    // The quotation marks are part of the text searched for, so the message has to quote the
    // missing name.
    EXPECT_EQ(log.Count("\"QSManager\""), 1u);
}

class StatTemplatesTest : public ::testing::Test {
protected:
    Engine engine;
    void SetUp() override { Resources::SetRoot(DROPFORT_FIXTURES_DIR "/foundation"); }
};

TEST_F(StatTemplatesTest, TemplateSetsStatsAndModifiers) {
    GameObject* knight = Instantiate(Resources::Load<Prefab>("BallMen/Knight"));
    ASSERT_TRUE(knight);
    auto* stats = knight->GetComponent<StatBehaviour>();
    auto* mods = knight->GetComponent<ModifierBehaviour>();
    ASSERT_TRUE(stats && mods);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Health).Value(), 400);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Range).Value(), 1.5f);
    // A stat that the template does not name is absent, which is different from being present with
    // the value 0.
    EXPECT_FALSE(stats->Has(StatType::MoveSpeed));
    ASSERT_EQ(mods->modifiers().size(), 2u);
    EXPECT_EQ(mods->modifiers()[0].data->Order, 300);

    // Init applies the modifiers to the stats. Damage is 20 in a fresh instance, as the second
    // knight shows below, and 40 after this call.
    mods->Init(*stats);
    EXPECT_FLOAT_EQ(stats->Get(StatType::Damage).Value(), 40);

    // Two instances do not share their modifiers.
    GameObject* other = Instantiate(Resources::Load<Prefab>("BallMen/Knight"));
    ASSERT_TRUE(other);
    // Compares pointers: each instance must hold its own data object, or a change made through one
    // knight would reach the other.
    EXPECT_NE(other->GetComponent<ModifierBehaviour>()->modifiers()[0].data, mods->modifiers()[0].data);
    EXPECT_FLOAT_EQ(other->GetComponent<StatBehaviour>()->Get(StatType::Damage).Value(), 20);
}

TEST_F(StatTemplatesTest, UnknownStatNameIsReportedWithFileAndField) {
    LogCapture log;
    // One unknown stat name refuses the whole prefab, and exactly one error is logged. That
    // assertion also guarantees that back() below has an entry to read.
    EXPECT_FALSE(Resources::Load<Prefab>("BallMen/Broken"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    const std::string& message = log.entries().back().message;
    EXPECT_NE(message.find("BallMen/Broken.prefab.json"), std::string::npos) << message;
    EXPECT_NE(message.find("StatBehaviour._stats"), std::string::npos) << message;
    EXPECT_NE(message.find("\"Speed\""), std::string::npos) << message;
}

}  // namespace
