/*
 * Checks leak detection in three stages. Made-up samples go through SoakBaseline to pin down which
 * rises it reports as growth, then SoakCounts is read before, during and after a small scene in a
 * live engine. Last, the real program plays one level as a probe and then thirty, starting both
 * times from a cleared data folder, and its printed verdict is matched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "app/diagnostics/SoakBaseline.h"
#include "app/diagnostics/SoakCounts.h"
#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "tests/support/RunProgram.h"

using dropfort::SoakBaseline;
using dropfort::SoakCounts;
using dropfort::test::DropfortBinary;
using dropfort::test::RunProgram;

namespace {

// Finds the position that a named count has in values. An unknown name records a failure without
// stopping the test, so 0 is returned as an index that still exists.
size_t IndexOf(std::string_view name) {
    for (size_t i = 0; i < SoakCounts::SIZE; ++i)
        if (SoakCounts::NAMES[i] == name) return i;
    ADD_FAILURE() << "no count " << name;
    return 0;
}

// Builds one made-up sample by filling it with a single value and then overwriting the named
// count. Counts(100, "listeners", 106) is 100 throughout except for 106 listeners.
SoakCounts Counts(int64_t all, std::string_view name = {}, int64_t value = 0) {
    SoakCounts c;
    c.values.fill(all);
    if (!name.empty()) c.values[IndexOf(name)] = value;
    return c;
}

}  // namespace

TEST(SoakBaseline, GrowthIsJudgedPerMapAgainstTheFirstSampleAfterTheWarmUp) {
    struct Sample {
        std::string map;
        int finished;
        SoakCounts counts;
    };
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        std::vector<std::string> growths;  // "map count"
        bool baseline = true;
    };
    // A first value of 100 allows up to 100 + 4 + 2 = 106, so 106 passes and 107 is reported. In
    // the raised-floor case the last three samples are 110, 111 and 110, all above 106, and the
    // 100 at level 5 does not excuse them. A lone 120 at the end, after samples of 100, is let
    // through.
    const std::vector<Case> cases = {
        {"steady counts", {{"Map0", 3, Counts(100)}, {"Map0", 9, Counts(100)}}, {}},
        {"within the tolerance of 4 + 2%",
         {{"Map0", 3, Counts(100)}, {"Map0", 9, Counts(100, "listeners", 106)}},
         {}},
        {"one listener past the tolerance",
         {{"Map0", 3, Counts(100)}, {"Map0", 9, Counts(100, "listeners", 107)}},
         {"Map0 listeners"}},
        {"warm-up samples do not set the baseline",
         {{"Map0", 0, Counts(100)},
          {"Map0", 3, Counts(100, "tweens", 10)},
          {"Map0", 9, Counts(100, "tweens", 80)}},
         {"Map0 tweens"}},
        {"a bigger map is not growth",
         {{"Map0", 3, Counts(100)},
          {"Map1", 4, Counts(300)},
          {"Map0", 5, Counts(100)},
          {"Map1", 6, Counts(300)}},
         {}},
        {"only the last sample of a map counts",
         {{"Map1", 3, Counts(10)}, {"Map1", 5, Counts(10, "bodies", 30)}, {"Map1", 7, Counts(10)}},
         {}},
        {"an effect still alive at one of the last Homes is not growth",
         {{"Map0", 3, Counts(100)},
          {"Map0", 4, Counts(100)},
          {"Map0", 5, Counts(100)},
          {"Map0", 6, Counts(100)},
          {"Map0", 7, Counts(100)},
          {"Map0", 8, Counts(100, "objects", 120)}},
         {}},
        {"a raised floor is growth",
         {{"Map0", 3, Counts(100)},
          {"Map0", 4, Counts(100, "objects", 120)},
          {"Map0", 5, Counts(100)},
          {"Map0", 6, Counts(100, "objects", 110)},
          {"Map0", 7, Counts(100, "objects", 111)},
          {"Map0", 8, Counts(100, "objects", 110)}},
         {"Map0 objects"}},
        {"growth on one map among several",
         {{"Map0", 3, Counts(10)}, {"Map1", 4, Counts(10)}, {"Map1", 8, Counts(10, "routines", 40)}},
         {"Map1 routines"}},
        {"fewer levels than the warm-up", {{"Map0", 0, Counts(10)}, {"Map0", 2, Counts(90)}}, {}, false},
    };
    for (const Case& c : cases) {
        // With a warm-up of 3, a sample taken at 3 finished levels can set the baseline but one at
        // 0 or 2 cannot. The last case climbs from 10 to 90 and still reports nothing, as both its
        // samples come too early.
        SoakBaseline b(3);
        for (const Sample& s : c.samples) b.Add(s.map, s.finished, s.counts);
        std::vector<std::string> got;
        for (const auto& g : b.Growths()) got.push_back(g.map + " " + std::string(g.count));
        EXPECT_EQ(got, c.growths) << c.name;
        EXPECT_EQ(b.hasBaseline(), c.baseline) << c.name;
    }
}

TEST(SoakCounts, FollowObjectsListenersTweensAndBodies) {
    engine::Engine engine;
    // Taken once the engine exists, so what the engine itself creates is in both readings and
    // cancels out of the differences.
    const SoakCounts before = SoakCounts::Take();
    auto diff = [&before](const SoakCounts& now, std::string_view name) {
        const size_t i = IndexOf(name);
        return now.values[i] - before.values[i];
    };
    {
        engine::Event<int> event;
        event.Add([](int) {});
        engine::GameObject& ball = engine::GameObject::Create("Ball");
        ball.AddComponent<engine::Rigidbody2D>();
        ball.AddComponent<engine::CircleCollider2D>();
        engine::tween::DelayedCall(1.0f, [] {});
        engine.Frame(1.0f / 60.0f);
        const SoakCounts during = SoakCounts::Take();
        EXPECT_EQ(diff(during, "objects"), 1);
        EXPECT_EQ(diff(during, "components"), 3);  // with its transform
        EXPECT_EQ(diff(during, "listeners"), 1);
        EXPECT_EQ(diff(during, "tweens"), 1);
        EXPECT_EQ(diff(during, "bodies"), 1);
        EXPECT_EQ(diff(during, "colliders"), 1);
        engine::Object::Destroy(ball);
    }
    // Runs past the 1 s delayed call so that its tween can finish; the event has already ended
    // with the block above. The loop then compares every count, routines included, not just the
    // six checked before.
    engine.RunFor(1.5f);
    const SoakCounts after = SoakCounts::Take();
    for (size_t i = 0; i < SoakCounts::SIZE; ++i) {
        EXPECT_EQ(after.values[i], before.values[i]) << SoakCounts::NAMES[i];
    }
}

// Many levels in one process of the normal build: nothing that a level makes may pile up.
TEST(Soak, ThirtyAutoplayLevelsLeaveNoGrowingCounts) {
    constexpr int LEVELS = 30;
    // Bound of game time per level, far above a played level, so a stuck level ends the run.
    constexpr int SECONDS_PER_LEVEL = 600;
    // Of this process only: other test runs on the machine clear their own.
    const std::filesystem::path data =
        std::filesystem::path(testing::TempDir()) / ("soak-data-" + std::to_string(::getpid()));
    // An earlier process may have had the same id, so leftovers go first. Removing a folder that
    // does not exist is no error.
    std::filesystem::remove_all(data);
    const std::vector<std::string> common = {"--headless", "--autoplay",  "--seed",       "7",
                                             "--data-dir", data.string(), "--soak-report"};

    // One level first: a game that cannot finish a level has nothing to soak.
    auto probeArgs = common;
    probeArgs.insert(probeArgs.end(), {"--levels", "1", "--max-seconds", std::to_string(SECONDS_PER_LEVEL)});
    const auto probe = RunProgram(DropfortBinary(), probeArgs, 120);
    ASSERT_EQ(probe.exitCode, 0) << probe.err;
    ASSERT_NE(probe.out.find("soak verdict:"), std::string::npos) << probe.out;
    if (probe.out.find("(0 finished levels") != std::string::npos)
        GTEST_SKIP() << "autoplay finishes no level within " << SECONDS_PER_LEVEL << " s of game time yet";

    // The long run must not start from what the probe saved.
    std::filesystem::remove_all(data);
    auto args = common;
    args.insert(args.end(), {"--levels", std::to_string(LEVELS), "--max-seconds",
                             std::to_string(LEVELS * SECONDS_PER_LEVEL)});
    const auto run = RunProgram(DropfortBinary(), args, 900);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The number of homes is left open, but the level count must be exactly 30. A run cut short by
    // its bound of 30 * 600 = 18000 s therefore fails here even if its verdict is ok.
    EXPECT_TRUE(std::regex_search(run.out, std::regex("soak verdict: ok \\([0-9]+ homes, " +
                                                      std::to_string(LEVELS) + " finished levels\\)")))
        << run.out;
    std::filesystem::remove_all(data);
}
