/*
 * Lets the built-in player play the game and judges it by the trace of events each run leaves
 * behind. The first test steps a GameWorld frame by frame in this process and compares the
 * positions at which event names first appear in the trace. The second starts the program itself
 * through RunProgram, waits for its exit code and then reads the trace file it wrote, one JSON
 * object per line. Neither test steers the player, so a failure shows up as an event that is
 * absent, out of order or too rare.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "game/Game.h"
#include "tests/support/GameWorld.h"
#include "tests/support/RunProgram.h"

using namespace dropfort::test;

namespace {

engine::EngineSettings Seeded(uint32_t seed) {
    engine::EngineSettings s;
    s.seed = seed;
    return s;
}

// The built-in player takes the shipped game from the home screen into the fight.
TEST(Autoplay, PlaysTheShippedGameFromHomeIntoTheFight) {
    // The trace is opened before the world is built, so that it also holds the Home state entered
    // during start-up, which is checked as states[0] below.
    TraceLog trace;
    GameWorld w(DROPFORT_RESOURCES_DIR, Seeded(3));
    dropfort::Autoplay& player = dropfort::Autoplay::Enable();
    // Maps an event name to the index of its first line in the trace. emplace ignores a name that
    // is already present, so rescanning the trace does not move an index.
    std::map<std::string, size_t> first;
    for (int frame = 0; frame < 60 * 300; ++frame) {
        w.Frames(1);
        for (size_t i = first.size() ? 0 : 0; i < trace.lines().size(); ++i)
            first.emplace(trace.lines()[i]["event"].get<std::string>(), i);
        if (first.contains("fight_start") && first.contains("activate") &&
            first["activate"] > first["fight_start"])
            break;
        if (first.contains("activate") && !first.contains("fight_start")) first.erase("activate");
    }
    ASSERT_TRUE(first.contains("fight_start")) << "the player's tower filled up";
    const char* order[] = {"spawn", "drop", "merge", "killzone", "fight_start", "activate"};
    for (size_t i = 0; i + 1 < std::size(order); ++i) {
        ASSERT_TRUE(first.contains(order[i])) << order[i];
        // An event that never occurred is inserted here by operator[] with index 0. No index is
        // less than 0, so the comparison fails for it as well.
        EXPECT_LT(first[order[i]], first[order[i + 1]]) << order[i] << " before " << order[i + 1];
    }
    const auto states = trace.Of("state");
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ(states[0]["state"], "Home");
    EXPECT_EQ(states[1]["state"], "Playing") << "the play button was pressed";
    EXPECT_GE(player.taps(), 1);
    EXPECT_GT(player.drops(), 10);
    int blueMerges = 0;
    for (const auto& m : trace.Of("merge")) blueMerges += m["team"] == "Blue";
    EXPECT_GT(blueMerges, 3) << "the player drops onto twins";
    // The computer's army may be complete first; the fight starts with the player's tower.
    const auto killzones = trace.Of("killzone");
    EXPECT_TRUE(std::any_of(killzones.begin(), killzones.end(), [](const auto& k) {
        return k["team"] == "Blue";
    })) << "the player's tower overflowed";
}

// The whole program: levels are won and the player moves on, closing each advertisement.
TEST(Autoplay, TheProgramPlaysLevelsHeadlessAndClosesEachAdvertisement) {
    // The process id in the name keeps test processes that run at the same time out of each
    // other's trace and data.
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("autoplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    const auto r =
        RunProgram(DropfortBinary(),
                   {"--headless", "--autoplay", "--seed", "7", "--max-seconds", "400", "--set",
                    "InterstitialInterval=0", "--trace", trace, "--data-dir", (dir / "data").string()},
                   120);
    // A failed ASSERT returns from the test before remove_all, so the trace stays on disk to be
    // read.
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(trace);
    std::vector<std::string> states;
    int shown = 0, closed = 0, clicked = 0, blueDrops = 0;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string event = j["event"];
        if (event == "state") states.push_back(j["state"]);
        if (event == "drop" && j["team"] == "Blue") ++blueDrops;
        if (event == "ad" && j["format"] == "interstitial") {
            shown += j["name"] == "displayed";
            closed += j["name"] == "hidden";
            clicked += j["name"] == "clicked";
        }
    }
    EXPECT_GT(blueDrops, 20);
    const auto win = std::find(states.begin(), states.end(), "Win");
    ASSERT_NE(win, states.end()) << "a level was won";
    // Win may be the last state recorded when the run ends, and then win + 1 is the end iterator,
    // which must not be dereferenced. A passing sequence holds Win directly followed by Home.
    ASSERT_NE(win + 1, states.end());
    EXPECT_EQ(*(win + 1), "Home") << "the next button was pressed";
    EXPECT_GE(shown, 1) << "the interstitial step showed an advertisement";
    EXPECT_EQ(closed, shown) << "each one was closed";
    EXPECT_EQ(clicked, 0) << "nothing under or in an advertisement is tapped";
    std::filesystem::remove_all(dir);
}

}  // namespace
