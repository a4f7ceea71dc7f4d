/*
 * Drives coroutines with frames of a fixed length and counts how often their bodies run. The
 * counters are locals of the test, reached by pointer, so they must outlive the frames in which a
 * routine can resume.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

using namespace engine;

namespace {

struct Host : Behaviour {};

Routine CountAfter(float delay, bool real, int* counter) {
    if (real) co_await RealSeconds(delay);
    else co_await Seconds(delay);
    ++*counter;
}

Routine CountEveryFrame(int* counter) {
    for (;;) {
        ++*counter;
        co_await NextFrame();
    }
}

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Declared after `engine`, as members are built in this order and creating an object needs a
    // running engine.
    Host* host = GameObject::Create("host").AddComponent<Host>();
};

TEST_F(RoutineTest, GameTimeWaitsFreezeWithTheTimeScaleAndRealTimeWaitsDoNot) {
    int game = 0, real = 0;
    host->StartCoroutine(CountAfter(0.5f, false, &game));
    host->StartCoroutine(CountAfter(0.5f, true, &real));
    Time::SetTimeScale(0);
    // One second of real time but no game time, so only the real wait of 0.5 seconds can end.
    engine.Frames(60, 1.0f / 60);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    Time::SetTimeScale(1);
    // Half a second is 30 frames; one more allows for rounding in the summed steps.
    engine.Frames(31, 1.0f / 60);
    EXPECT_EQ(game, 1);
}

TEST_F(RoutineTest, ZeroDelayNeverRunsInsideTheStartingCall) {
    int n = 0;
    host->StartCoroutine(CountAfter(0, false, &n));
    EXPECT_EQ(n, 0);
    engine.Frame(0.016f);
    EXPECT_EQ(n, 1);
}

TEST_F(RoutineTest, BodyRunsAtOnceUpToTheFirstWaitThenOncePerFrame) {
    int n = 0;
    host->StartCoroutine(CountEveryFrame(&n));
    EXPECT_EQ(n, 1);
    // One run at the start and one in each of three frames make 4.
    engine.Frames(3, 0.016f);
    EXPECT_EQ(n, 4);
}

TEST_F(RoutineTest, StoppedByHandleByDeactivationAndByDestruction) {
    int a = 0, b = 0, c = 0;
    RoutineHandle h = host->StartCoroutine(CountEveryFrame(&a));
    host->StopCoroutine(h);
    auto& other = GameObject::Create("other");
    other.AddComponent<Host>()->StartCoroutine(CountEveryFrame(&b));
    auto& third = GameObject::Create("third");
    third.AddComponent<Host>()->StartCoroutine(CountEveryFrame(&c));
    other.SetActive(false);
    Object::Destroy(third);
    engine.Frames(3, 0.016f);
    // One run each from the starting call; neither stopping nor deactivation lets a frame add
    // another.
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(c, 2);  // ran in the frame it was destroyed
    other.SetActive(true);  // reactivation does not restart it
    engine.Frames(2, 0.016f);
    EXPECT_EQ(b, 1);
    // The deactivated routine was dropped, not paused, so no routine remains.
    EXPECT_EQ(engine.Counts().routines, 0u);
}

}  // namespace
