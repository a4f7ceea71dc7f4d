#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;

struct Recorder : Behaviour {
    std::string tag;
    void Awake() override { g_calls->push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls->push_back(tag + ".OnEnable"); }
    void Start() override { g_calls->push_back(tag + ".Start"); }
    void Update() override { g_calls->push_back(tag + ".Update"); }
    void OnDisable() override { g_calls->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls->push_back(tag + ".OnDestroy"); }
};

struct Early : Recorder {
    static constexpr int EXECUTION_ORDER = -5;
};
struct Late : Recorder {
    static constexpr int EXECUTION_ORDER = 3;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    std::vector<std::string> calls;
    Engine engine;
};

TEST_F(LifecycleTest, BatchCreationFollowsExecutionOrderAndStartFollowsEveryAwake) {
    engine.BeginBatch();
    auto& go = GameObject::Create("a");
    go.AddComponent<Late>()->tag = "late";
    go.AddComponent<Recorder>()->tag = "mid";
    go.AddComponent<Early>()->tag = "early";
    EXPECT_TRUE(calls.empty());
    engine.EndBatch();
    const std::vector<std::string> created = {"early.Awake", "early.OnEnable", "mid.Awake",
                                              "mid.OnEnable", "late.Awake", "late.OnEnable"};
    EXPECT_EQ(calls, created);
    calls.clear();
    engine.Frame(0.016f);
    const std::vector<std::string> frame = {"early.Start", "mid.Start", "late.Start",
                                            "early.Update", "mid.Update", "late.Update"};
    EXPECT_EQ(calls, frame);
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivation) {
    auto& go = GameObject::Create("a");
    go.SetActive(false);
    go.AddComponent<Recorder>()->tag = "r";
    engine.Frame(0.016f);
    EXPECT_TRUE(calls.empty());
    go.SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DestructionAtEndOfFrameThenRefsTestFalseAndThrow) {
    auto& go = GameObject::Create("a");
    auto* r = go.AddComponent<Recorder>();
    r->tag = "r";
    Ref<Recorder> ref(r);
    Ref<GameObject> obj(go);
    engine.Frame(0.016f);
    calls.clear();
    Object::Destroy(go);
    EXPECT_TRUE(ref);
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_THROW(ref->tag, MissingReference);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

}  // namespace
