/*
 * Checks what QSBehaviour gives its components: the shared service root slot, clean-up on
 * destruction, Display and Hide, timed callbacks, screen scale and debug logs. Small probe
 * components count the calls they receive, and the tests step the engine frame by frame and
 * compare the counts. The slot is filled from QSManager::instance when a component is created, so
 * the slot tests set the instance first and add a Probe after it. Destruction and callbacks take
 * effect while a frame runs, which is why a Frame call stands between an action and the check of
 * its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "foundation/QSBehaviour.h"
#include "services/BaseManager.h"
#include "services/QSManager.h"

using namespace engine;

namespace {

constexpr float DT = 1.0f / 60.0f;

// A plain game component; counts its clean-ups in a counter that outlives it.
struct Probe : QSBehaviour {
    // Stays null in tests that do not look at clean-up; the hook then counts nothing.
    int* cleanups = nullptr;
    // Includes the enable at creation, so a probe added to an active object outside a batch stands
    // at 1.
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }

protected:
    void OnDestroyNotQuitting() override {
        if (cleanups) ++*cleanups;
    }
};

// Counts like Probe, but on the manager base, so that one test can hold both bases to the same
// rule.
struct ProbeManager : BaseManager {
    int* cleanups = nullptr;

protected:
    void OnDestroyNotQuitting() override {
        if (cleanups) ++*cleanups;
    }
};

// A service root that registers itself on creation, as the real root does.
struct SelfRegisteringRoot : QSManager {
    void Awake() override { instance = this; }
};

// A service root that leaves the registration to the test (the real root refuses a second one).
struct PassiveRoot : QSManager {
    // Both overrides are empty to keep the base versions from running; the instance then changes
    // only where a test assigns it.
    void Awake() override {}
    void Start() override {}
};

class QSBehaviourTest : public ::testing::Test {
protected:
    Engine engine;
};

TEST_F(QSBehaviourTest, RootCreatedInTheSameBatchFillsTheSlotBeforeOrderZeroComponents) {
    // Inside the batch Awake is held back, so the slot is still empty after the root has been
    // added. EndBatch then wakes the root ahead of the probe, although the probe was added first;
    // in the order of adding, the probe would have found no instance to take.
    engine.BeginBatch();
    auto& scene = GameObject::Create("Scene");
    scene.AddComponent<Probe>();  // added first, created after the root
    auto& services = GameObject::Create("QSManager");
    auto* root = services.AddComponent<SelfRegisteringRoot>();
    EXPECT_FALSE(QSBehaviour::qsManager());
    engine.EndBatch();
    EXPECT_TRUE(QSBehaviour::qsManager() == root);
}

TEST_F(QSBehaviourTest, ServiceSlotIsKeptWhileItsRootLivesAndRefilledOnceItIsGone) {
    auto* first = GameObject::Create("Root1").AddComponent<PassiveRoot>();
    QSManager::instance = first;
    GameObject::Create("a").AddComponent<Probe>();
    EXPECT_TRUE(QSBehaviour::qsManager() == first);

    auto* second = GameObject::Create("Root2").AddComponent<PassiveRoot>();
    // The instance already names the second root here, yet the next probe leaves the slot alone
    // because the first root is still alive.
    QSManager::instance = second;
    GameObject::Create("b").AddComponent<Probe>();
    EXPECT_TRUE(QSBehaviour::qsManager() == first) << "a live slot is not replaced";

    Object::Destroy(first->gameObject());
    engine.Frame(DT);
    EXPECT_FALSE(QSBehaviour::qsManager()) << "the slot still names the destroyed root, which tests false";
    // The dead entry is not repaired by itself: it takes the creation of another component to put
    // the second root in.
    GameObject::Create("c").AddComponent<Probe>();
    EXPECT_TRUE(QSBehaviour::qsManager() == second);
}

TEST_F(QSBehaviourTest, SlotStaysEmptyWithoutAServiceRoot) {
    GameObject::Create("a").AddComponent<Probe>();
    EXPECT_FALSE(QSBehaviour::qsManager());
}

TEST_F(QSBehaviourTest, AnEngineMadeWhileAnotherRunsStartsWithItsOwnEmptySlots) {
    auto* root = GameObject::Create("Root").AddComponent<PassiveRoot>();
    QSManager::instance = root;
    GameObject::Create("a").AddComponent<Probe>();
    ASSERT_TRUE(QSBehaviour::qsManager() == root);
    {
        // Slots belong to the running engine: the inner one starts empty, and when it goes out of
        // scope the outer one's root is found again.
        Engine inner;
        EXPECT_FALSE(QSBehaviour::qsManager()) << "the outer engine's root is still alive";
        // Without this the probe made next could take the outer engine's root from the instance,
        // and the empty slot would prove nothing.
        QSManager::instance = nullptr;
        GameObject::Create("b").AddComponent<Probe>();
        EXPECT_FALSE(QSBehaviour::qsManager());
    }
    EXPECT_TRUE(QSBehaviour::qsManager() == root) << "the inner engine left the outer slots alone";
}

// The destruction rule of both bases: clean-up runs when destroyed during play, not at quit.
TEST_F(QSBehaviourTest, DestroyNotQuittingRunsDuringPlayButNotWhileQuitting) {
    // One counter for each base and each way of dying, so a failed check tells which combination
    // broke the rule.
    int behaviourPlay = 0, managerPlay = 0, behaviourQuit = 0, managerQuit = 0;
    auto& played = GameObject::Create("played");
    played.AddComponent<Probe>()->cleanups = &behaviourPlay;
    played.AddComponent<ProbeManager>()->cleanups = &managerPlay;
    auto& kept = GameObject::Create("kept");
    kept.AddComponent<Probe>()->cleanups = &behaviourQuit;
    kept.AddComponent<ProbeManager>()->cleanups = &managerQuit;

    Object::Destroy(played);
    EXPECT_EQ(behaviourPlay, 0) << "destruction takes effect at the end of the frame";
    engine.Frame(DT);
    EXPECT_EQ(behaviourPlay, 1);
    EXPECT_EQ(managerPlay, 1);

    // Quit does remove the remaining objects, as the empty object list shows; it is the clean-up
    // hook that is left out.
    engine.Quit();
    EXPECT_FALSE(engine.objects().size());
    EXPECT_EQ(behaviourQuit, 0);
    EXPECT_EQ(managerQuit, 0);
}

TEST_F(QSBehaviourTest, DisplayAndHideSwitchTheWholeObjectAndRepeatsChangeNothing) {
    auto& menu = GameObject::Create("Menu");
    auto* panel = menu.AddComponent<Probe>();
    // The button hangs below the menu and is not hidden itself. It follows its parent: one disable
    // from Hide, then a second enable, after the one at creation, from Display.
    auto& child = GameObject::Create("Button", &menu.transform());
    auto* button = child.AddComponent<Probe>();

    panel->Display();
    EXPECT_EQ(panel->enables, 1) << "showing a shown object changes nothing";
    panel->Hide();
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(button->disables, 1);
    panel->Hide();
    EXPECT_EQ(panel->disables, 1) << "hiding a hidden object changes nothing";
    panel->Display();
    EXPECT_TRUE(child.activeInHierarchy());
    EXPECT_EQ(button->enables, 2);
}

// One row of the timer table. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores; repeatRate is read only when repeating is set.
struct TimedCase {
    const char* name;
    bool repeating;
    bool realTime;
    float timeScale;
    float delay;
    float repeatRate;
    // Calls seen after each frame of 1/60 s of real time, for as many frames as listed.
    std::vector<int> callsAfterFrame;
};

class TimedCallbackTest : public QSBehaviourTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedCallbackTest, FiresOnItsClock) {
    const TimedCase& c = GetParam();
    auto* owner = GameObject::Create("owner").AddComponent<Probe>();
    // Set before the callback is started, so the whole wait runs at this scale.
    Time::SetTimeScale(c.timeScale);
    int calls = 0;
    if (c.repeating)
        owner->InvokeCallbackRepeating(
            c.delay, c.repeatRate, [&] { ++calls; }, c.realTime);
    else
        owner->InvokeCallback(
            c.delay, [&] { ++calls; }, c.realTime);
    EXPECT_EQ(calls, 0) << "never inside the call that starts it";
    // The counts are gathered first and compared as one list, so a failure shows the full course
    // over the frames.
    std::vector<int> seen;
    for (size_t i = 0; i < c.callsAfterFrame.size(); ++i) {
        engine.Frame(DT);
        seen.push_back(calls);
    }
    EXPECT_EQ(seen, c.callsAfterFrame);
}

// Delays are given in frame steps. RepeatsAfterItsDelay waits two frames and then repeats every
// three, so it fires in frames 2, 5 and 8 and gives 0, 1, 1, 1, 2, 2, 2, 3. With time scale 0 and
// no delay, a game time repeat still fires once in the first frame, then its interval of one step
// never passes; on real time it fires in each frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimedCallbackTest,
    ::testing::Values(
        TimedCase{"ZeroDelayRunsInTheNextFrame", false, false, 1, 0, 0, {1, 1, 1}},
        TimedCase{"GameTimeDelay", false, false, 1, 2 * DT, 0, {0, 1, 1, 1}},
        TimedCase{"GameTimeStandsStillAtTimeScaleZero", false, false, 0, 2 * DT, 0, {0, 0, 0, 0, 0, 0}},
        TimedCase{"RealTimeRunsAtTimeScaleZero", false, true, 0, 2 * DT, 0, {0, 1, 1, 1}},
        TimedCase{"RepeatRateZeroRunsOncePerFrame", true, false, 1, 0, 0, {1, 2, 3, 4, 5}},
        TimedCase{"RepeatsAfterItsDelay", true, false, 1, 2 * DT, 3 * DT, {0, 1, 1, 1, 2, 2, 2, 3}},
        TimedCase{"RepeatingOnGameTimeStopsAtTimeScaleZero", true, false, 0, 0, DT, {1, 1, 1, 1}},
        TimedCase{"RepeatingOnRealTimeGoesOnAtTimeScaleZero", true, true, 0, 0, DT, {1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QSBehaviourTest, TimedCallbacksStopByHandleAndForGoodWhenHidden) {
    auto* owner = GameObject::Create("owner").AddComponent<Probe>();
    int byHandle = 0, byHide = 0;
    const RoutineHandle handle = owner->InvokeCallbackRepeating(0, 0, [&] { ++byHandle; });
    // The handle is dropped on purpose: this callback runs on without it and can be stopped by
    // hiding the owner.
    owner->InvokeCallbackRepeating(0, 0, [&] { ++byHide; });
    engine.Frames(2, DT);
    EXPECT_EQ(byHandle, 2);
    owner->StopCoroutine(handle);
    engine.Frames(2, DT);
    EXPECT_EQ(byHandle, 2);
    EXPECT_EQ(byHide, 4);

    // No frame runs between the two calls, so the callbacks must be stopped by Hide itself and not
    // by a later frame that finds the object inactive.
    owner->Hide();
    owner->Display();
    engine.Frames(3, DT);
    EXPECT_EQ(byHide, 4) << "Display does not restart what Hide stopped";
}

TEST_F(QSBehaviourTest, TimedCallbackOfADestroyedOwnerNeverFires) {
    auto* owner = GameObject::Create("owner").AddComponent<Probe>();
    int calls = 0;
    owner->InvokeCallback(3 * DT, [&] { ++calls; });
    // Destroyed before the first frame, while the callback is still waiting; the five frames run
    // past its delay of three.
    Object::Destroy(owner->gameObject());
    engine.Frames(5, DT);
    EXPECT_EQ(calls, 0);
}

TEST_F(QSBehaviourTest, ScreenScaleIsRelativeToTheReferencePortraitResolution) {
    struct Case {
        int width, height;
        float w, h;
    };
    // Each axis is divided by its own reference, 1248 wide and 2688 high: 1080 / 1248 = 0.8654 and
    // 2340 / 2688 = 0.8705. The last case halves one and doubles the other to show that they do
    // not affect each other.
    for (const Case& c :
         {Case{1248, 2688, 1.0f, 1.0f}, Case{1080, 2340, 0.8654f, 0.8705f}, Case{624, 5376, 0.5f, 2.0f}}) {
        Screen::SetResolution(c.width, c.height);
        EXPECT_NEAR(QSBehaviour::ScreenScaleW(), c.w, 1e-4f) << c.width;
        EXPECT_NEAR(QSBehaviour::ScreenScaleH(), c.h, 1e-4f) << c.height;
    }
}

TEST_F(QSBehaviourTest, DebugLogsAreWrittenAsTheyStandOnlyInTestBuilds) {
    auto& context = GameObject::Create("HUD");
    // Has to exist before the first log call, since the entries are read from it.
    LogCapture capture;
    QSBehaviour::DebugLog("plain");
    QSBehaviour::DebugLog(std::string("with context"), &context);
    QSBehaviour::DebugLogWarning(42);
    QSBehaviour::DebugLogError("broken", &context);
    // In other builds the same four calls must leave no entry, and there is nothing further to
    // compare.
    if (!QSBehaviour::IsTestBuild()) {
        EXPECT_TRUE(capture.entries().empty());
        return;
    }
    ASSERT_EQ(capture.entries().size(), 4u);
    const auto& e = capture.entries();
    EXPECT_EQ(e[0].message, "plain");
    EXPECT_EQ(e[0].level, LogLevel::Info);
    EXPECT_EQ(e[1].context, "HUD");
    EXPECT_EQ(e[2].message, "42");
    EXPECT_EQ(e[2].level, LogLevel::Warning);
    EXPECT_EQ(e[3].level, LogLevel::Error);
    EXPECT_EQ(e[3].context, "HUD");
}

}  // namespace
