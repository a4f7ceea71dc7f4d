#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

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
    TraceLog trace;
    GameWorld w(DROPFORT_RESOURCES_DIR, Seeded(3));
    dropfort::Autoplay& player = dropfort::Autoplay::Enable();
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
    EXPECT_EQ(trace.Of("killzone")[0]["team"], "Blue");
}

TEST(Autoplay, TheProgramPlaysHeadlessWithTheOption) {
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("autoplay-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string trace = (dir / "trace.jsonl").string();
    const auto r = RunProgram(DropfortBinary(),
                              {"--headless", "--autoplay", "--seed", "5", "--max-seconds", "20", "--trace",
                               trace, "--data-dir", (dir / "data").string()},
                              120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::ifstream in(trace);
    std::map<std::string, int> counts;
    bool playing = false;
    for (std::string line; std::getline(in, line);) {
        const auto j = nlohmann::json::parse(line);
        const std::string event = j["event"];
        ++counts[event + (j.contains("team") ? "/" + j["team"].get<std::string>() : "")];
        playing |= event == "state" && j["state"] == "Playing";
    }
    EXPECT_TRUE(playing);
    EXPECT_GT(counts["drop/Blue"], 5);
    EXPECT_GT(counts["spawn/Red"], 3);
    std::filesystem::remove_all(dir);
}

}  // namespace
