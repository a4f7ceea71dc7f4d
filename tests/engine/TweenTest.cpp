/*
 * Runs tweens through whole engine frames and checks the values they write, when their callbacks
 * run and when they disappear. A test starts tweens on a transform or a swatch, steps the engine
 * in eighths of a second and reads the target back after each step or group of steps. Values,
 * completion counters and the number of live tweens together show whether a tween is waiting,
 * playing, finished or killed. Several tests build a second engine with its own objects, and it is
 * that engine's frames which move their tweens.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSwatch.h"

using namespace engine;
using testsupport::TestSwatch;
namespace tw = engine::tween;

namespace {

// Frames of 1/8 s keep tween arithmetic exact.
constexpr float DT = 0.125f;

// The members are built in the order they are declared: the engine must exist before the object is
// created, and the object before its transform and swatch are taken from it.
class TweenTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject& object = GameObject::Create("target");
    Transform& transform = object.transform();
    TestSwatch& swatch = *object.AddComponent<TestSwatch>();
};

float ZAngle(const Transform& t) { return EulerAngles(t.localRotation()).z; }

}  // namespace

TEST_F(TweenTest, PlaysFromTheCurrentValueToTheEndThenCompletesOnce) {
    transform.SetLocalScale(Vector3(2));
    int completions = 0;
    tw::LocalScale(transform, 4.0f, 0.5f).OnComplete([&] { ++completions; });
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(transform.localScale().x, 2.5f);
    engine.Frames(2, DT);
    EXPECT_FLOAT_EQ(transform.localScale().y, 3.5f);
    EXPECT_EQ(completions, 0);
    engine.Frame(DT);
    EXPECT_EQ(transform.localScale(), Vector3(4));
    EXPECT_EQ(completions, 1);
    engine.Frames(3, DT);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(tw::Counts().total(), 0u);
}

TEST_F(TweenTest, GameTimeTweensStopWithTheTimeScaleAndRealTimeOnesGoOn) {
    struct Case {
        bool realTime;
        float expectedAlpha;
        bool expectedCall;
    };
    for (const Case c : {Case{false, 1.0f, false}, Case{true, 0.0f, true}}) {
        SCOPED_TRACE(c.realTime ? "real time" : "game time");
        Engine e;
        auto& go = GameObject::Create("ui");
        auto* image = go.AddComponent<TestSwatch>();
        bool called = false;
        Time::SetTimeScale(0.0f);
        tw::Fade(*image, 0.0f, 0.5f).SetUpdate(c.realTime);
        tw::DelayedCall(
            0.25f, [&] { called = true; }, c.realTime);
        // Eight frames are a full second of real time, longer than both the fade and the call, so
        // whatever has not moved by now is held by the time scale.
        e.Frames(8, DT);
        EXPECT_FLOAT_EQ(image->color.a, c.expectedAlpha);
        EXPECT_EQ(called, c.expectedCall);
        // Game time resumes where it stopped.
        Time::SetTimeScale(1.0f);
        // Four frames last exactly as long as the fade, so the game-time case just reaches its
        // end. The real-time case finished earlier and must stay as it was.
        e.Frames(4, DT);
        EXPECT_FLOAT_EQ(image->color.a, 0.0f);
        EXPECT_TRUE(called);
    }
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndColorChangesEveryChannel) {
    swatch.color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    tw::Fade(swatch, 0.0f, 0.25f);
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(swatch.color.a, 0.5f);
    // The fade has to write alpha into the colour as it is now. Writing back a colour remembered
    // from its start would undo this red.
    swatch.color.r = 0.9f;  // someone else tints it meanwhile
    engine.Frame(DT);
    EXPECT_EQ(swatch.color, Color(0.9f, 0.4f, 0.6f, 0.0f));

    tw::Color(swatch, Color(0.1f, 0.0f, 1.0f, 1.0f), 0.25f);
    engine.Frames(2, DT);
    EXPECT_EQ(swatch.color, Color(0.1f, 0.0f, 1.0f, 1.0f));
}

TEST_F(TweenTest, FlashWithAnEvenCountBlinksAndEndsWhereItStarted) {
    // A health bar blinking white twice: it reaches white twice and ends at its own colour.
    const Color red(0.8f, 0.1f, 0.1f, 1.0f);
    swatch.color = red;
    tw::Color(swatch, Color::white(), 1.0f).SetFlash(2);
    std::vector<float> green;
    for (int i = 0; i < 8; ++i) {
        engine.Frame(DT);
        green.push_back(swatch.color.g);
    }
    // Index 3 is the value after four frames.
    EXPECT_FLOAT_EQ(green[3], 1.0f);  // t = 0.5: first flash at white
    // Six frames make t = 0.75, halfway back from white: 0.1 + 0.9 x 0.5 = 0.55.
    EXPECT_NEAR(green[5], 0.55f, 1e-5f);
    EXPECT_EQ(swatch.color, red);
    EXPECT_FALSE(tw::IsTweening(swatch));
}

TEST_F(TweenTest, OutBackPassesTheEndThenSettlesOnIt) {
    transform.SetLocalScale(Vector3(0.5f));
    tw::LocalScale(transform, 1.0f, 1.0f).SetEase(tw::Ease::OutBack);
    float peak = 0;
    for (int i = 0; i < 8; ++i) {
        engine.Frame(DT);
        peak = std::max(peak, transform.localScale().x);
    }
    // The curve overshoots by about ten percent of the change, here 0.5, so the scale can reach
    // about 1.05. The frame at t = 0.625 comes close to that, and the bound leaves room for
    // sampling between peaks.
    EXPECT_GT(peak, 1.02f);
    EXPECT_FLOAT_EQ(transform.localScale().x, 1.0f);
}

// From 350 to 10 is 20 degrees forward through zero, so a quarter of the way is 355 and half is 0.
// From 0 to 270 is 90 degrees backward: a quarter is -22.5, which is 337.5.
TEST_F(TweenTest, RotationTakesTheShortestWay) {
    struct Case {
        float from, to, quarter, half;
    };
    const Case cases[] = {{350, 10, 355, 0}, {10, 350, 5, 0}, {0, 270, 337.5f, 315}, {45, 135, 67.5f, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        transform.SetLocalEulerAngles({0, 0, c.from});
        tw::LocalRotate(transform, Vector3(0, 0, c.to), 1.0f);
        engine.Frames(2, DT);
        // DeltaAngle measures the difference around the circle, so an angle read as 359.999 still
        // matches an expected 0.
        EXPECT_NEAR(DeltaAngle(ZAngle(transform), c.quarter), 0.0f, 1e-2f);
        engine.Frames(2, DT);
        EXPECT_NEAR(DeltaAngle(ZAngle(transform), c.half), 0.0f, 1e-2f);
        engine.Frames(4, DT);
        EXPECT_NEAR(DeltaAngle(ZAngle(transform), c.to), 0.0f, 1e-2f);
    }
}

TEST_F(TweenTest, RotateAndScaleAimAtWorldValuesUnderAParent) {
    auto& parent = GameObject::Create("parent");
    parent.transform().SetEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale(Vector3(2));
    // The local values are kept, so the object starts out with the parent's world rotation of 90
    // degrees and world scale of 2.
    transform.SetParent(&parent.transform(), false);
    tw::Rotate(transform, Vector3(0, 0, 180), 0.25f);
    tw::Scale(transform, 3.0f, 0.25f);
    engine.Frames(2, DT);
    EXPECT_NEAR(DeltaAngle(EulerAngles(transform.rotation()).z, 180), 0.0f, 1e-3f);
    // The aim is given in world terms, and the local result is what remains after the parent: 180
    // - 90 = 90 degrees here, and 3 / 2 = 1.5 for the scale.
    EXPECT_NEAR(DeltaAngle(ZAngle(transform), 90), 0.0f, 1e-3f);
    EXPECT_NEAR(transform.lossyScale().x, 3.0f, 1e-5f);
    EXPECT_NEAR(transform.localScale().x, 1.5f, 1e-5f);
}

TEST_F(TweenTest, KillStopsATargetsTweensAndCompletionJumpsThemToTheirEnd) {
    struct Case {
        bool complete;
        float fill, alpha;
        int completions;
    };
    // The kill comes after one of four frames, so without completion both values stay at 1 - 0.25
    // = 0.75. With completion they jump to 0 and both callbacks run.
    for (const Case c : {Case{false, 0.75f, 0.75f, 0}, Case{true, 0.0f, 0.0f, 2}}) {
        SCOPED_TRACE(c.complete ? "with completion" : "without completion");
        swatch.fill = 1.0f;
        swatch.color = Color::white();
        int completions = 0;
        // One object tweened through two of its interfaces is one target.
        tw::FillAmount(swatch, 0.0f, 0.5f).OnComplete([&] { ++completions; });
        tw::Fade(swatch, 0.0f, 0.5f).OnComplete([&] { ++completions; });
        tw::LocalMove(transform, Vector3(1, 0, 0), 0.5f);
        engine.Frame(DT);
        // Kill returns how many tweens it ended. The move on the same object's transform is not
        // among them, because the transform is a target of its own.
        EXPECT_EQ(tw::Kill(swatch, c.complete), 2);
        EXPECT_FLOAT_EQ(swatch.fill, c.fill);
        EXPECT_FLOAT_EQ(swatch.color.a, c.alpha);
        EXPECT_EQ(completions, c.completions);
        engine.Frames(4, DT);
        EXPECT_FLOAT_EQ(swatch.fill, c.fill);
        EXPECT_EQ(completions, c.completions);
        EXPECT_EQ(transform.localPosition().x, 1.0f);  // other targets play on
        EXPECT_EQ(tw::Kill(swatch, c.complete), 0);
        // Puts the object back so that the next case's move has a distance to cover again.
        transform.SetLocalPosition(Vector3(0));
    }
}

// A single flash goes once from start to end, like a plain tween. Completing the first one leaves
// the fill at 0.6, so the second is halfway at 0.4; had it started from the half-played 0.8, it
// would be at 0.5.
TEST_F(TweenTest, AHitDuringAFillCompletesItAndTheNextStartsFromItsEnd) {
    swatch.fill = 1.0f;
    tw::FillAmount(swatch, 0.6f, 0.25f).SetFlash(1);
    engine.Frame(DT);
    tw::Kill(swatch, true);
    EXPECT_FLOAT_EQ(swatch.fill, 0.6f);
    tw::FillAmount(swatch, 0.2f, 0.25f).SetFlash(1);
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(swatch.fill, 0.4f);
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(swatch.fill, 0.2f);
}

TEST_F(TweenTest, KillingAHideTweenKeepsItsCompletionFromRunning) {
    // Hide then show again: the hide's completion must never run.
    bool hidden = false;
    tw::Kill(transform);
    tw::LocalScale(transform, 0.0f, 0.375f).SetEase(tw::Ease::OutBack).OnComplete([&] { hidden = true; });
    engine.Frame(DT);
    tw::Kill(transform);
    transform.SetLocalScale(Vector3(0.5f));
    tw::LocalScale(transform, 1.0f, 0.375f).SetEase(tw::Ease::OutBack);
    // Six frames are 0.75 s, twice the length of either tween, so a hide that was still alive
    // would have completed by now.
    engine.Frames(6, DT);
    EXPECT_FALSE(hidden);
    EXPECT_EQ(transform.localScale(), Vector3(1));
}

TEST_F(TweenTest, TweensOfDestroyedTargetsDieQuietly) {
    auto& other = GameObject::Create("doomed");
    // This child is not destroyed directly; it goes with its parent, and its tween must end as
    // well.
    auto& child = GameObject::Create("child", &other.transform());
    auto* image = other.AddComponent<TestSwatch>();
    auto& owner = GameObject::Create("owner");
    int callbacks = 0;
    tw::LocalScale(child.transform(), 2.0f, 0.5f).OnComplete([&] { ++callbacks; });
    tw::Fade(*image, 0.0f, 0.5f).OnComplete([&] { ++callbacks; });
    // A delayed call has no target, so the link is what ties its life to the owner.
    tw::DelayedCall(0.5f, [&] { ++callbacks; }).SetLink(owner);
    // Taken while the child is alive, so that there is still something to pass to Kill after it
    // has been destroyed.
    const Ref<Transform> childRef(child.transform());
    LogCapture log;
    engine.Frame(DT);
    EXPECT_EQ(tw::Counts().total(), 3u);
    Object::Destroy(other);
    Object::Destroy(owner);
    // Runs past the 0.5 s at which all three would have called back.
    engine.Frames(6, DT);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(tw::Counts().total(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // Killing by a dead target is harmless too.
    EXPECT_EQ(tw::Kill(childRef, true), 0);
}

TEST_F(TweenTest, PhysicsStepTweensAdvanceOnlyInFixedSteps) {
    EngineSettings settings;
    settings.fixedDeltaTime = 0.125f;
    Engine e(settings);
    auto& go = GameObject::Create("floor");
    tw::LocalMove(go.transform(), Vector3(1, 0, 0), 0.5f).SetUpdate(tw::UpdateType::Fixed);
    std::vector<float> xs;
    // A frame is 1/16 s and a fixed step 1/8 s, so every second frame contains a step. Each step
    // covers a quarter of the 0.5 s tween, which gives pairs of equal values until the end at 1.
    for (int i = 0; i < 10; ++i) {
        e.Frame(DT / 2);  // a fixed step every other frame
        xs.push_back(go.transform().localPosition().x);
    }
    const std::vector<float> expected = {0, 0.25f, 0.25f, 0.5f, 0.5f, 0.75f, 0.75f, 1, 1, 1};
    EXPECT_EQ(xs, expected);
    // No fixed steps while the time scale is 0.
    tw::LocalMove(go.transform(), Vector3(0), 0.5f).SetUpdate(tw::UpdateType::Fixed, true);
    Time::SetTimeScale(0.0f);
    e.Frames(8, DT);
    // Asking for real time does not help a fixed-step tween: with no steps it stays at its start,
    // and it is still counted as alive.
    EXPECT_EQ(go.transform().localPosition().x, 1.0f);
    EXPECT_EQ(tw::Counts().fixed, 1u);
}

TEST_F(TweenTest, ADelayedCallRunsInALaterFrameNeverInsideTheCall) {
    struct Caller : Behaviour {
        std::vector<uint64_t>* calls = nullptr;
        bool scheduled = false;
        void Update() override {
            // Schedules once, so that the list holds a single entry from this component.
            if (scheduled) return;
            scheduled = true;
            tw::DelayedCall(0.0f, [this] { calls->push_back(Time::frameCount()); });
        }
    };
    std::vector<uint64_t> calls;
    tw::DelayedCall(0.0f, [&] { calls.push_back(Time::frameCount()); });
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tw::Counts().delayedCalls, 1u);
    // The pointer is set before the first frame, as the callback writes through it.
    object.AddComponent<Caller>()->calls = &calls;
    engine.Frame(DT);  // frame 1: the first call; the caller schedules in its Update
    EXPECT_EQ(calls, (std::vector<uint64_t>{1}));
    // The zero delay set during the first frame's Update runs here, in the second frame, and not
    // later in the frame that set it.
    engine.Frame(DT);
    EXPECT_EQ(calls, (std::vector<uint64_t>{1, 2}));
}

TEST_F(TweenTest, DelayedCallsAreKilledByTheirId) {
    int calls = 0;
    const int owner = 0;
    // The id is the address of the variable; its value plays no part.
    tw::DelayedCall(0.25f, [&] { ++calls; }).SetId(&owner);
    tw::DelayedCall(0.25f, [&] { calls += 10; }).SetId(&owner);
    tw::DelayedCall(0.25f, [&] { calls += 100; });
    engine.Frame(DT);
    EXPECT_EQ(tw::Kill(&owner), 2);
    engine.Frames(2, DT);
    // The three calls add 1, 10 and 100, so the sum tells which ones ran: only the one without an
    // id.
    EXPECT_EQ(calls, 100);
    tw::DelayedCall(0.25f, [&] { ++calls; }).SetId(&owner);
    // Killing with completion runs the pending call at once, without waiting for its delay.
    EXPECT_EQ(tw::Kill(&owner, true), 1);
    EXPECT_EQ(calls, 101);
}

TEST_F(TweenTest, DelayWaitsThenReadsTheStartValue) {
    tw::LocalMove(transform, Vector3(1, 0, 0), 0.25f).SetDelay(0.25f);
    engine.Frame(DT);
    transform.SetLocalPosition(Vector3(-1, 0, 0));  // moved during the delay
    engine.Frame(DT);
    // Two frames use up the delay exactly, and the tween has not written anything yet. It then
    // starts from -1, so the middle is 0; a start value read at creation would give 0.5.
    EXPECT_EQ(transform.localPosition().x, -1.0f);
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 0.0f);
    engine.Frame(DT);
    EXPECT_FLOAT_EQ(transform.localPosition().x, 1.0f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        tw::LoopType type;
        std::vector<float> xs;
    };
    // Each loop takes two frames. At the end of the first, Restart is already back at 0 while Yoyo
    // stands at 1 and turns round. The completion comes once, after the last loop.
    const Case cases[] = {{tw::LoopType::Restart, {0.5f, 0, 0.5f, 1, 1}},
                          {tw::LoopType::Yoyo, {0.5f, 1, 0.5f, 0, 0}}};
    for (const Case& c : cases) {
        transform.SetLocalPosition(Vector3(0));
        int completions = 0;
        tw::LocalMove(transform, Vector3(1, 0, 0), 0.25f).SetLoops(2, c.type).OnComplete([&] {
            ++completions;
        });
        std::vector<float> xs;
        for (int i = 0; i < 5; ++i) {
            engine.Frame(DT);
            xs.push_back(transform.localPosition().x);
        }
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(TweenTest, CompletionCallbacksMayStartAndKillTweens) {
    // A chain: each step's completion starts the next; a kill from a callback is safe.
    int steps = 0;
    // The function passes itself on by name, so it is a named std::function which has to live
    // until the frames below are done.
    std::function<void()> next = [&] {
        if (++steps < 3)
            tw::LocalMove(transform, Vector3(static_cast<float>(steps), 0, 0), 0.125f).OnComplete(next);
        tw::Kill(swatch);
    };
    tw::Fade(swatch, 0.0f, 1.0f);
    tw::LocalMove(transform, Vector3(0), 0.125f).OnComplete(next);
    engine.Frames(6, DT);
    EXPECT_EQ(steps, 3);
    // Frames one to three each finish a move, to 0, 1 and 2; the third completion starts no other.
    EXPECT_EQ(transform.localPosition().x, 2.0f);
    // The fade advanced by one frame, 1 - 0.125, before the first completion killed it.
    EXPECT_FLOAT_EQ(swatch.color.a, 0.875f);
    EXPECT_EQ(tw::Counts().total(), 0u);
}
