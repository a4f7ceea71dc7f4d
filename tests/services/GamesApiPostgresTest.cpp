// The games API on PostgreSQL: two servers on one database, a database restart under load, and
// the same refusals as on SQLite. Each test starts a PostgreSQL server of its own; without
// Debian's server binaries the tests are skipped.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/services/GamesApiClient.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempPostgres.h"

using namespace dropfort::test;
using nlohmann::json;

namespace {

// A macro, because GTEST_SKIP and ASSERT_TRUE return from the function they stand in: inside a
// helper they would leave the helper and let the test run on without a database. It declares `pg`
// in the test's own scope, and since locals are destroyed in reverse order, the API servers
// declared after it are gone before the database is.
#define START_POSTGRES(pg)                                             \
    TempPostgres pg;                                                   \
    if (TempPostgres::BinDir().empty()) GTEST_SKIP() << (pg).whyNot(); \
    ASSERT_TRUE((pg).ok()) << (pg).whyNot()

// Keeps the order of the listing, on which callers that index the result depend. A failed listing
// is recorded with EXPECT_EQ, since ASSERT_EQ cannot be used in a function that returns a value.
// With exceptions off, a line that is no JSON becomes a discarded value and still counts in the
// size.
std::vector<json> Listed(const GamesApiServer& server) {
    const ProgramResult listed = server.List();
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    std::vector<json> sessions;
    std::istringstream lines(listed.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) sessions.push_back(json::parse(line, nullptr, false));
    return sessions;
}

// `device` and `key` decide which row a post lands in; `playtime` marks the post, so that a test
// can tell whose body the row holds.
std::string Session(const std::string& device, const std::string& key, int playtime = 0) {
    return json{{"device_key", device},
                {"game_key", "dropfort"},
                {"game_ab_testing", "B"},
                {"session", {{"key", key}, {"bundleID", "com.example.dropfort"}, {"playtime", playtime}}}}
        .dump();
}

TEST(GamesApiPostgres, ThreeRunsThroughTwoServersReachTheDatabaseOnceEach) {
    START_POSTGRES(pg);
    GamesApiServer a({}, pg.Url()), b({}, pg.Url());
    ASSERT_TRUE(a.started() && b.started()) << a.Log() << b.Log();
    TempDir data;
    ResourcesCopy resources(std::string(DROPFORT_FIXTURES_DIR) + "/e2e");
    // The third run returns to the first server, and all three share one data directory, so they
    // are successive runs of one installation.
    for (const GamesApiServer* server : {&a, &b, &a}) {
        std::vector<std::string> args = HeadlessStageArgs("2", data.path(), resources.path());
        for (const std::string& a : ServiceSets(server->baseUrl())) args.push_back(a);
        const ProgramResult r = RunProgram(DropfortBinary(), args, 60);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    EXPECT_EQ(a.Stop(), 0);
    EXPECT_EQ(b.Stop(), 0);

    const std::vector<json> sessions = Listed(a);
    ASSERT_EQ(sessions.size(), 3u);
    std::set<std::string> keys;
    for (const json& s : sessions) {
        EXPECT_EQ(s.value("game_key", ""), "dropfort");
        keys.insert(s["session"].value("key", ""));
    }
    EXPECT_EQ(keys.size(), 3u) << "three sessions, each once";
    EXPECT_EQ(sessions[0]["session"]["is_first"], true);
    // The indexed columns carry the session's game, bundle and sample beside the whole body.
    EXPECT_EQ(
        pg.Query(
            "SELECT count(*) FROM sessions WHERE game = 'dropfort' AND bundle = body->'session'->>'bundleID' "
            "AND session_key = body->'session'->>'key' AND device_key = body->>'device_key' AND "
            "sample IS NOT DISTINCT FROM nullif(body->>'game_ab_testing', '')"),
        "3\n")
        << pg.Query("SELECT game, bundle, sample, device_key, session_key FROM sessions");
}

TEST(GamesApiPostgres, ASessionPostedAgainReplacesItsRowWhicheverServerTakesIt) {
    START_POSTGRES(pg);
    GamesApiServer a({}, pg.Url()), b({}, pg.Url());
    ASSERT_TRUE(a.started() && b.started());
    EXPECT_EQ(PostTo(a.Url("analytics/session"), Session("d1", "s1", 10)).status, 200);
    EXPECT_EQ(PostTo(b.Url("analytics/session"), Session("d1", "s1", 20)).status, 200);  // a retry, later
    EXPECT_EQ(PostTo(b.Url("analytics/session"), Session("d1", "s2", 30)).status, 200);
    EXPECT_EQ(PostTo(a.Url("analytics/session"), Session("d2", "s1", 40)).status, 200);
    // Four posts make three rows: d1/s1 twice, d1/s2 and d2/s1. Neither the device nor the key
    // alone identifies a session, and playtime 10 is gone because the second post replaced it.
    const std::vector<json> sessions = Listed(b);
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0]["session"]["playtime"], 20);
    EXPECT_EQ(sessions[1]["session"]["playtime"], 30);
    EXPECT_EQ(sessions[2]["session"]["playtime"], 40);
}

TEST(GamesApiPostgres, ARestartWhileSessionsArePostedLosesNoneAnsweredWithSuccess) {
    START_POSTGRES(pg);
    GamesApiServer a({}, pg.Url()), b({}, pg.Url());
    ASSERT_TRUE(a.started() && b.started());
    // Eight clients post unique sessions for about 4 s, through both servers; the database
    // restarts a second in. A failed post is the client's to retry or report; none answered
    // 200 may be missing.
    constexpr int CLIENTS = 8;
    // Guards `answered` and `failed`, which the clients write; `stop` is read outside the lock and
    // is therefore atomic.
    std::mutex mutex;
    std::set<std::string> answered;
    int failed = 0;
    std::atomic<bool> stop{false};
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c)
        clients.emplace_back([&, c] {
            // Even clients use `a`, odd ones `b`. `c` is captured by value, because the loop goes
            // on changing it while the threads run.
            const GamesApiServer& server = c % 2 ? b : a;
            for (int i = 0; !stop && i < 2000; ++i) {
                // Client 3's post 17 has the key 3-17, so no post replaces another's row and each
                // key answered with 200 needs a row of its own.
                const std::string key = std::to_string(c) + "-" + std::to_string(i);
                const HttpAnswer r = PostTo(server.Url("analytics/session"), Session("device", key));
                std::lock_guard lock(mutex);
                if (r.status == 200)
                    answered.insert(key);
                else
                    ++failed;
            }
        });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    // The result is checked after the join: a failing ASSERT here would return with threads still
    // joinable, and destroying such a thread ends the program.
    const bool restarted = pg.Restart();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    stop = true;
    for (auto& t : clients) t.join();
    ASSERT_TRUE(restarted) << pg.whyNot();

    // A post can be stored and its answer lost in the restart, so a stored key missing from
    // `answered` is no failure; the check runs one way.
    std::set<std::string> stored;
    for (const json& s : Listed(a)) stored.insert(s["session"].value("key", ""));
    std::vector<std::string> lost;
    for (const std::string& key : answered)
        if (!stored.count(key)) lost.push_back(key);
    EXPECT_TRUE(lost.empty()) << lost.size() << " sessions answered 200 are not stored, e.g. "
                              << lost.front();
    // Without this floor, a run in which nearly every post failed would pass with nothing to lose.
    EXPECT_GT(answered.size(), 100u) << "the load ran";
    std::cout << "posted: " << answered.size() << " stored, " << failed << " failed\n";
    // Both servers go on serving after the restart.
    EXPECT_EQ(PostTo(a.Url("analytics/session"), Session("after", "a")).status, 200) << a.Log();
    EXPECT_EQ(PostTo(b.Url("analytics/session"), Session("after", "b")).status, 200) << b.Log();
}

TEST(GamesApiPostgres, SettingsStoredThroughOneServerAreAnsweredByTheOther) {
    START_POSTGRES(pg);
    const std::string settingsFile = std::string(DROPFORT_FIXTURES_DIR) + "/net/games-settings.json";
    GamesApiServer a({}, pg.Url());
    ASSERT_TRUE(a.started());
    // Nothing stored yet: every game has a made record.
    EXPECT_EQ(Fetch(a.Url("games/setting/other-game/b")).status, 200);
    // `b` starts after `a` has answered without a settings file, so the loop shows `a` taking over
    // settings stored later by another server.
    GamesApiServer b({"--settings", settingsFile}, pg.Url());
    ASSERT_TRUE(b.started()) << b.Log();
    for (const GamesApiServer* server : {&a, &b}) {
        const HttpAnswer known = Fetch(server->Url("games/setting/known-game/com.example.known"));
        ASSERT_EQ(known.status, 200);
        EXPECT_EQ(json::parse(known.body).at("/data/facebook_app_id"_json_pointer), "fb-123");
        EXPECT_EQ(Fetch(server->Url("games/setting/other-game/b")).status, 404)
            << "the file names the games known";
    }
}

TEST(GamesApiPostgres, RefusesTheBodiesSqliteRefuses) {
    START_POSTGRES(pg);
    GamesApiServer server({}, pg.Url());
    ASSERT_TRUE(server.started());
    std::vector<BodyCase> cases = BodyLimitCases();
    // jsonb cannot hold a NUL character; the body is refused, not a server error.
    cases.push_back({"a NUL in a string", R"({"device_key":"a\u0000b"})", 400});
    // 200,000 bytes, well below a mebibyte, so the size limit is not what refuses it.
    cases.push_back({"nested too deep", std::string(100000, '[') + std::string(100000, ']'), 400});
    size_t stored = 0;
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const HttpAnswer r = PostTo(server.Url("analytics/session"), c.body);
        EXPECT_EQ(r.status, c.status) << r.body;
        // The default is the opposite of what is expected, so an answer without "ok" fails.
        EXPECT_EQ(json::parse(r.body, nullptr, false).value("ok", c.status != 200), c.status == 200);
        if (c.status == 200) ++stored;
    }
    EXPECT_EQ(Listed(server).size(), stored);
    EXPECT_EQ(server.Stop(), 0);
}

}  // namespace
