/*
 * Pins down when behaviour hooks run: creation, batches, activation, destruction, quitting, fixed
 * steps and hooks that throw. Recording behaviours append "tag.Hook" to a shared list through one
 * global pointer, and the tests compare that list with the exact order expected. Most tests run a
 * first frame to get Start out of the way, clear the list, and then look at the frame that
 * matters. The pointer must be set before a recorder is added, since outside a batch its Awake
 * runs during AddComponent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

// Points at the list of the running test. The hooks write through it without a null check, and it
// is set again by each test that uses recorders.
std::vector<std::string>* g_calls = nullptr;

// Records its calls under its tag. The tag is still empty when Awake runs inside AddComponent, so
// such entries read ".Awake"; in a batch the tag can be set first.
struct Recorder : Behaviour {
    std::string tag;
    void Awake() override { g_calls->push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls->push_back(tag + ".OnEnable"); }
    void Start() override { g_calls->push_back(tag + ".Start"); }
    void Update() override { g_calls->push_back(tag + ".Update"); }
    void OnDisable() override { g_calls->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls->push_back(tag + ".OnDestroy"); }
};

// Lower orders run first: this one comes before a plain Recorder, and Late after it.
struct Early : Recorder {
    static constexpr int EXECUTION_ORDER = -5;
};
struct Late : Recorder {
    static constexpr int EXECUTION_ORDER = 3;
};

// Throws from Update and LateUpdate while `throwing` holds, after recording the call.
struct Thrower : Recorder {
    bool throwing = true;
    void Update() override {
        Recorder::Update();
        if (throwing) throw std::runtime_error("no footing");
    }
    void LateUpdate() override {
        g_calls->push_back(tag + ".LateUpdate");
        if (throwing) throw std::runtime_error("no badge");
    }
};

// The list is declared before the engine, so it is destroyed after it: a hook called while the
// engine is torn down still has a list to write to.
class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    std::vector<std::string> calls;
    Engine engine;
};

TEST_F(LifecycleTest, BatchCreationFollowsExecutionOrderAndStartFollowsEveryAwake) {
    // The batch holds back Awake and OnEnable until EndBatch, which gives time to set the tags and
    // lets the three be sorted although they are added in reverse order.
    engine.BeginBatch();
    auto& go = GameObject::Create("a");
    go.AddComponent<Late>()->tag = "late";
    go.AddComponent<Recorder>()->tag = "mid";
    go.AddComponent<Early>()->tag = "early";
    EXPECT_TRUE(calls.empty());
    engine.EndBatch();
    // Awake and OnEnable go in pairs, component by component, whereas the Starts below all finish
    // before the first Update.
    const std::vector<std::string> created = {"early.Awake",  "early.OnEnable", "mid.Awake",
                                              "mid.OnEnable", "late.Awake",     "late.OnEnable"};
    EXPECT_EQ(calls, created);
    calls.clear();
    engine.Frame(0.016f);
    const std::vector<std::string> frame = {"early.Start",  "mid.Start",  "late.Start",
                                            "early.Update", "mid.Update", "late.Update"};
    EXPECT_EQ(calls, frame);
}

TEST_F(LifecycleTest, AwakeWaitsForFirstActivation) {
    auto& go = GameObject::Create("a");
    // Must come before AddComponent, which on an active object would call Awake at once.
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
    // Destroy only marks the object: the ref still holds, and the next frame gives the component
    // one more Update before OnDisable and OnDestroy.
    EXPECT_TRUE(ref);
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(obj);
    EXPECT_THROW(ref->tag, MissingReference);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.Update", "r.OnDisable", "r.OnDestroy"}));
}

}  // namespace

namespace {

// Creates its child once only; without the flag each later Update would add another recorder.
struct Spawner : Behaviour {
    bool spawned = false;
    void Update() override {
        if (spawned) return;
        spawned = true;
        GameObject::Create("child").AddComponent<Recorder>()->tag = "new";
    }
};

TEST_F(LifecycleTest, ComponentsCreatedDuringUpdateStartInTheNextFrame) {
    GameObject::Create("s").AddComponent<Spawner>();
    engine.Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{".Awake", ".OnEnable"}));  // tag set after AddComponent
    calls.clear();
    // The child was awake already in the first frame, in the middle of the update pass, but gets
    // its Start and first Update together here.
    engine.Frame(0.016f);
    EXPECT_EQ(calls, (std::vector<std::string>{"new.Start", "new.Update"}));
}

TEST_F(LifecycleTest, DeactivationCallsOnDisableAndChildrenDieWithTheirParent) {
    auto& parent = GameObject::Create("p");
    auto& child = GameObject::Create("c", &parent.transform());
    child.AddComponent<Recorder>()->tag = "c";
    Ref<GameObject> childRef(child);
    engine.Frame(0.016f);
    calls.clear();
    // Deactivating the parent disables the child's component at once, with no frame needed.
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(calls, std::vector<std::string>{"c.OnDisable"});
    calls.clear();
    Object::Destroy(parent);
    engine.Frame(0.016f);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(calls, std::vector<std::string>{"c.OnDestroy"});  // already disabled
}

TEST_F(LifecycleTest, DelayedDestructionAndDestroyImmediate) {
    auto& a = GameObject::Create("a");
    auto& b = GameObject::Create("b");
    Ref<GameObject> ra(a), rb(b);
    Object::Destroy(a, 0.5f);
    Object::DestroyImmediate(rb);
    EXPECT_FALSE(rb);
    // 29 frames make about 0.483 s, short of the 0.5 s delay, and 31 make about 0.517 s. Frame 30
    // falls on the limit itself, where rounding could decide, so it is not checked.
    engine.Frames(29, 1.0f / 60);
    EXPECT_TRUE(ra);
    engine.Frames(2, 1.0f / 60);
    EXPECT_FALSE(ra);
}

TEST_F(LifecycleTest, PersistentRootsSurviveDestroyNonPersistent) {
    auto& keep = GameObject::Create("keep");
    auto& child = GameObject::Create("child", &keep.transform());
    // Marks the child, yet it is the root that is checked: persistence reaches up to the whole
    // tree.
    Object::DontDestroyOnLoad(child);
    auto& gone = GameObject::Create("gone");
    Ref<GameObject> rk(keep), rg(gone);
    engine.DestroyNonPersistent();
    engine.Frame(0.016f);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rg);
}

// The count is static because the behaviour is gone by the time it is read after Quit. It also
// outlives a test, hence the reset before use.
struct QuitWatcher : Behaviour {
    static inline int quits = 0;
    void OnApplicationQuit() override { ++quits; }
};

TEST_F(LifecycleTest, QuitCallsEveryBehaviourThenDestroysEverything) {
    QuitWatcher::quits = 0;
    GameObject::Create("q").AddComponent<QuitWatcher>();
    GameObject::Create("r").AddComponent<Recorder>()->tag = "r";
    engine.Frame(0.016f);
    calls.clear();
    engine.Quit();
    EXPECT_EQ(QuitWatcher::quits, 1);
    EXPECT_EQ(calls, (std::vector<std::string>{"r.OnDisable", "r.OnDestroy"}));
    EXPECT_EQ(engine.Counts().objects, 0u);
}

// Selects the hook in which the killer strikes, so that each of the three update lists is changed
// while it is being walked.
enum class Pass { Fixed, Update, Late };

// Listed after the killer, so the next merge must order the new component against its hole.
struct Victim : Recorder {
    static constexpr int EXECUTION_ORDER = 1;
    void FixedUpdate() override { g_calls->push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_calls->push_back(tag + ".LateUpdate"); }
};

// In one pass, destroys the victim at once and adds a component before any purge of the lists.
struct Killer : Behaviour {
    Pass pass = Pass::Update;
    Ref<Victim> victim;
    void FixedUpdate() override { Act(Pass::Fixed); }
    void Update() override { Act(Pass::Update); }
    void LateUpdate() override { Act(Pass::Late); }
    void Act(Pass now) {
        // The ref tests false both before the victim is set and after its destruction, so the
        // killer acts once.
        if (now != pass || !victim) return;
        Object::DestroyImmediate(Ref<Component>(victim));
        GameObject::Create("new").AddComponent<Recorder>()->tag = "new";
    }
};

TEST(LifecycleDestroyImmediate, InsideAPassThenAddingAComponentKeepsTheListsWhole) {
    for (Pass pass : {Pass::Fixed, Pass::Update, Pass::Late}) {
        SCOPED_TRACE(static_cast<int>(pass));
        // Declared before the engine for the same reason as in the fixture, and made anew for each
        // pass.
        std::vector<std::string> calls;
        g_calls = &calls;
        Engine engine;
        auto* victim = GameObject::Create("v").AddComponent<Victim>();
        victim->tag = "v";
        auto* killer = GameObject::Create("k").AddComponent<Killer>();
        killer->pass = pass;
        engine.Frame(0.0f);  // Start, no fixed step
        // Set only after the starting frame, whose Update pass would otherwise already trigger the
        // kill.
        killer->victim = victim;
        calls.clear();
        // 0.02 s is long enough for one fixed step, which the FixedUpdate case needs.
        engine.Frame(0.02f);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "v.OnDestroy"), 1);
        calls.clear();
        engine.Frame(0.02f);
        engine.Frame(0.02f);
        // Whichever pass made the new component, it starts in the following frame, updates once
        // per frame, and no call of the victim remains.
        EXPECT_EQ(calls, (std::vector<std::string>{"new.Start", "new.Update", "new.Update"}));
    }
}

TEST(Clock, FixedStepsFollowGameTimeWithTheCatchUpCap) {
    struct Stepper : Behaviour {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    Engine engine;
    auto* s = GameObject::Create("s").AddComponent<Stepper>();
    engine.Frame(0.0f);  // Start
    engine.Frame(0.1f);
    EXPECT_EQ(s->steps, 5);
    engine.Frame(5.0f);  // a stall: at most a third of a second is caught up
    // A third of a second holds 16.67 steps of 0.02 s, so 16 whole ones run instead of the 250
    // that 5 s would need.
    EXPECT_EQ(s->steps, 5 + 16);
    // With game time stopped no step is due, and the total stays at 5 + 16 = 21.
    engine.SetTimeScale(0);
    engine.Frame(0.1f);
    EXPECT_EQ(s->steps, 21);
}

// A hook that throws is logged with its class and hook and the pass goes on with the next
// behaviour, in this frame and the next; the thrower is called again next frame.
TEST_F(LifecycleTest, AHookThatThrowsIsLoggedAndThePassGoesOn) {
    auto& go = GameObject::Create("a");
    go.AddComponent<Recorder>()->tag = "first";
    Thrower& thrower = *go.AddComponent<Thrower>();
    thrower.tag = "thrower";
    go.AddComponent<Recorder>()->tag = "last";
    // Gets Start over with. The thrower throws in this frame too, but the capture begins later, so
    // those errors are not counted.
    engine.Frame(0.016f);
    calls.clear();
    LogCapture log;
    engine.Frames(2, 0.016f);
    const std::vector<std::string> twice = {"first.Update",       "thrower.Update",    "last.Update",
                                            "thrower.LateUpdate", "first.Update",      "thrower.Update",
                                            "last.Update",        "thrower.LateUpdate"};
    EXPECT_EQ(calls, twice);
    // Two frames with two throwing hooks each.
    EXPECT_EQ(log.Count(LogLevel::Error), 4u);
    EXPECT_EQ(log.Count("Thrower.Update: no footing"), 2u);
    EXPECT_EQ(log.Count("Thrower.LateUpdate: no badge"), 2u);
    ASSERT_FALSE(log.entries().empty());
    // The log entry carries the name of the game object as its context.
    EXPECT_EQ(log.entries()[0].context, "a");

    thrower.throwing = false;
    log.Clear();
    engine.Frame(0.016f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

}  // namespace

// Behaviours made over several frames, in batches above and below the size sorted by insertion,
// run their updates by execution order, then by creation.
TEST_F(LifecycleTest, UpdatesRunByOrderThenCreationAcrossBatchesOfEverySize) {
    const std::vector<int> batchSizes = {1, 3, 60, 2, 49, 48};
    int made = 0;
    std::vector<std::pair<int, int>> expected;  // (order class, creation)
    for (int size : batchSizes) {
        engine.BeginBatch();
        auto& go = GameObject::Create("b");
        for (int i = 0; i < size; ++i, ++made) {
            // As 7 leaves 1 when divided by 3, the kinds take turns: 0 is Late, 1 a plain
            // Recorder, 2 Early, 3 Late again. Creation order and execution order therefore
            // disagree within nearly every batch.
            const int kind = (made * 7) % 3;
            Recorder* r = kind == 0   ? go.AddComponent<Late>()
                          : kind == 1 ? static_cast<Recorder*>(go.AddComponent<Recorder>())
                                      : go.AddComponent<Early>();
            r->tag = std::to_string(made);
            // The pair sorts as the updates should run: first by rank, 0 for Early, 1 for Recorder
            // and 2 for Late, then by creation number.
            expected.emplace_back(kind == 0 ? 2 : kind == 1 ? 1 : 0, made);
        }
        engine.EndBatch();
        // A frame after each batch makes the engine merge the new behaviours into lists that are
        // already sorted, rather than sort all of them once at the end.
        engine.Frame(0.016f);
    }
    calls.clear();
    // Everything has started by now, so this frame records nothing but updates.
    engine.Frame(0.016f);
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> updates;
    for (const auto& [kind, id] : expected) updates.push_back(std::to_string(id) + ".Update");
    EXPECT_EQ(calls, updates);
}
