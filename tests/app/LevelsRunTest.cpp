// Whole levels played by the built-in player in the real program: each fight ends with a tower's
// fall, the next level follows a win and the same map a loss, and --levels ends the run with a
// real quit.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"

using namespace dropfort::test;
using nlohmann::json;

namespace {

std::vector<json> TraceEvents(const std::string& file, const std::string& event) {
    std::vector<json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.value("event", "") == event) out.push_back(std::move(j));
    }
    return out;
}

double LastTime(const std::string& file) {
    double t = 0;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const json j = json::parse(line, nullptr, false);
        if (j.is_object()) t = j.value("t", t);
    }
    return t;
}

// The stored integer under `key`, as another program reads it; empty when not stored.
std::optional<int> StoredInt(const std::string& file, const char* key) {
    sqlite3* db = nullptr;
    std::optional<int> value;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return value;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace

TEST(LevelsRun, FourLevelsEachEndWithATowerFallAndTheStoredLevelCountsTheWins) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    TempDir data;
    const std::string trace = data.File("trace.jsonl").string();
    // The game-time limit only stops a run that stalls; --levels must end it well before.
    constexpr double MAX_SECONDS = 3000;
    std::vector<std::string> args = {"--headless",    "--autoplay",
                                     "--levels",      "4",
                                     "--seed",        "1",
                                     "--max-seconds", std::to_string(MAX_SECONDS),
                                     "--data-dir",    data.path().string(),
                                     "--trace",       trace};
    for (const std::string& a : ServiceSets(server.baseUrl())) args.push_back(a);
    const ProgramResult r = RunProgram(DropfortBinary(), args, 240);
    ASSERT_EQ(r.exitCode, 0) << r.err;

    const std::vector<json> ends = TraceEvents(trace, "level_end");
    ASSERT_EQ(ends.size(), 4u) << "the run stopped at game time " << LastTime(trace);
    EXPECT_LT(LastTime(trace), MAX_SECONDS) << "the run ended on its time limit, not on --levels";

    // A fight starts before each end (the built-in player may also leave a level that stands
    // still, so there can be more), and each end comes from a tower that fell to zero.
    EXPECT_GE(TraceEvents(trace, "fight_start").size(), 4u);
    int towerFalls = 0;
    for (const json& d : TraceEvents(trace, "damage"))
        if (d.value("target", "") == "Tower" && d.value("health", 1.0) <= 0) ++towerFalls;
    EXPECT_GE(towerFalls, 4);

    int wins = 0;
    int expectedLevel = 1;
    std::string lastMap;
    std::string lastResult;
    const std::vector<std::string> out = Lines(r.out);
    ASSERT_EQ(out.size(), 5u) << r.out;
    for (size_t i = 0; i < ends.size(); ++i) {
        const json& e = ends[i];
        const std::string result = e.value("result", "");
        ASSERT_TRUE(result == "Win" || result == "Lose") << e.dump();
        EXPECT_EQ(e.value("level", 0), expectedLevel) << e.dump();
        const std::string map = e.value("map", "");
        EXPECT_EQ(map.rfind("Map", 0), 0u) << e.dump();
        if (lastResult == "Lose") {
            EXPECT_EQ(map, lastMap) << "a lost level replays its map";
        }
        // The printed line tells the same level, map and result.
        EXPECT_EQ(
            out[i].rfind("level " + std::to_string(expectedLevel) + " map " + map + " " + result + " ", 0),
            0u)
            << out[i];
        if (result == "Win") {
            ++wins;
            ++expectedLevel;
        }
        lastMap = map;
        lastResult = result;
    }
    EXPECT_EQ(out[4], "levels 4 wins " + std::to_string(wins) + " losses " + std::to_string(4 - wins));

    // Nothing stored means level 1.
    EXPECT_EQ(StoredInt(data.File("prefs.sqlite3").string(), "LEVEL1").value_or(1), 1 + wins);

    // The quit was a real one: the analytics session reached the games API.
    const ProgramResult listed = server.List();
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    const std::vector<std::string> sessions = Lines(listed.out);
    ASSERT_EQ(sessions.size(), 1u) << listed.out;
    const json session = json::parse(sessions[0], nullptr, false);
    ASSERT_TRUE(session.is_object());
    EXPECT_EQ(session["session"]["games"].size(), 4u) << session.dump();
}
