// The analytics session reaching the local games API: from the real program when it quits, and
// with its games when a level is reported to the service root.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>
#include <vector>

#include "services/QSManager.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"

using namespace dropfort::test;
using nlohmann::json;

namespace {

// The sessions the server stored, oldest first.
std::vector<json> StoredSessions(const GamesApiServer& server) {
    const ProgramResult listed = server.List();
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void; the
    // callers' size checks stop the test if sessions are absent.
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<json> sessions;
    std::istringstream lines(listed.out);
    // The server lists one JSON value per line. With exceptions turned off, a line that does not
    // parse becomes a discarded value and is kept, so it still counts and then fails is_object()
    // in the first test.
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) sessions.push_back(json::parse(line, nullptr, false));
    return sessions;
}

}  // namespace

TEST(AnalyticsGamesApi, EachRunOfTheProgramPostsItsSessionWhenItQuits) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    TempDir data;
    ResourcesCopy resources(std::string(DROPFORT_FIXTURES_DIR) + "/e2e");
    std::vector<std::string> args =
        HeadlessStageArgs("3", data.path(), resources.path(), data.File("trace.jsonl"));
    for (const std::string& a : ServiceSets(server.baseUrl())) args.push_back(a);

    // Each run is a whole process that has exited before the next begins, so sessions[0] belongs
    // to the first launch. Both use the same arguments and data folder, which is what makes the
    // second one not the first launch.
    for (int run = 0; run < 2; ++run) {
        const ProgramResult r = RunProgram(DropfortBinary(), args, 60);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    const std::vector<json> sessions = StoredSessions(server);
    ASSERT_EQ(sessions.size(), 2u);
    for (const json& s : sessions) {
        ASSERT_TRUE(s.is_object());
        EXPECT_EQ(s.value("game_key", ""), "dropfort");
        EXPECT_EQ(s.value("device_platform", 0), 2);
        EXPECT_EQ(s.value("sdk_version", ""), "1.40.0");
        ASSERT_TRUE(s.contains("session"));
        EXPECT_FALSE(s["session"].value("key", "").empty());
        EXPECT_EQ(s["session"]["games"], json::array()) << "no level was played";
        // Three seconds of game time at the headless frame rate.
        EXPECT_GE(s["session"].value("playtime", 0), 2900);
        EXPECT_EQ(s["session"].value("fps", 0), 60);
    }
    // The key belongs to the run, not to the data folder that the two runs share.
    EXPECT_NE(sessions[0]["session"]["key"], sessions[1]["session"]["key"]);
    EXPECT_EQ(sessions[0]["session"]["is_first"], true);
    EXPECT_EQ(sessions[1]["session"]["is_first"], false) << "the second launch on the same data folder";
}

TEST(AnalyticsGamesApi, ASessionCarriesTheGamesReportedToTheServiceRoot) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    TempDir data;
    {
        // The app lives only in this block and quits at its end, which posts the session before
        // the server is asked for it.
        AppLaunchOptions options;
        options.dataDir = data.path();
        options.sets = {
            {"URL_PROD", server.baseUrl()}, {"SDK_KEY", TestSdkKey()}, {"API_KEY", TestAttributionKey()}};
        AppLaunch app(options);
        ASSERT_TRUE(app.ok());
        app.Frame();
        QSManager& root = *QSManager::instance;
        // A won level 3, a finish without a start, and level 4 still open when the app quits.
        root.OnGameStarted(3);
        app.RunUntil([] { return false; }, 2);
        root.OnGameFinished(true, 0);
        // No game is open at this point, so this finish must add neither a game nor a loss:
        // nb_lose stays 0 and only two games are listed.
        root.OnGameFinished(false, 0);
        root.OnGameStarted(4);
        app.RunUntil([] { return false; }, 1);
        app.Quit();
    }
    const std::vector<json> sessions = StoredSessions(server);
    ASSERT_EQ(sessions.size(), 1u);
    const json& session = sessions[0]["session"];
    // The default of -1 tells a missing member from a real 0.
    EXPECT_EQ(session.value("nb_win", -1), 1);
    EXPECT_EQ(session.value("nb_lose", -1), 0);
    // Two levels were started, but the won one counts in nb_win and no longer here.
    EXPECT_EQ(session.value("nb_start", -1), 1) << "level 4 started and not finished";
    const json& games = session["games"];
    ASSERT_EQ(games.size(), 2u) << session.dump();
    EXPECT_EQ(games[0].value("level", 0), 3);
    EXPECT_EQ(games[0].value("status", ""), "WIN");
    EXPECT_GE(games[0].value("playtime", 0), 1900);
    EXPECT_EQ(games[1].value("level", 0), 4);
    // An open game may leave the status out or send null. The contains() check must come first,
    // because reading an absent key of a const json with [] is undefined.
    EXPECT_TRUE(!games[1].contains("status") || games[1]["status"].is_null()) << games[1].dump();
    EXPECT_GE(games[1].value("playtime", 0), 900) << "the open game's running time";
}
