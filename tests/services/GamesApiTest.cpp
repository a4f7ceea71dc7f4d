/*
 * Talks over HTTP to a games API server that each test starts for itself, and checks what it
 * stores, refuses and answers. Posted sessions go in through one address and are read back with
 * the server's list command, after the server has been stopped. Game settings and cross-promotion
 * calls are fetched and their JSON is checked field by field. A test has to see the server started
 * before it sends a request.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/services/GamesApiClient.h"
#include "tests/support/GamesApiServer.h"

using dropfort::test::GamesApiServer;
using nlohmann::json;

namespace {

// Both known-game and unnamed-game are in this file and other-game is not; the settings test below
// relies on all three.
const std::string SETTINGS_FILE = std::string(DROPFORT_FIXTURES_DIR) + "/net/games-settings.json";

using Answer = dropfort::test::HttpAnswer;
using dropfort::test::Fetch;

Answer Post(const GamesApiServer& server, const std::string& body) {
    return Fetch(server.Url("analytics/session"), &body);
}

// The newline at the end adds no element, but an empty line between others does: "a\n\nb\n" gives
// a, an empty string and b, so a stray blank line in a listing fails the comparison.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(GamesApiTest, StoresEveryPostedSessionAndListsThemOnePerLine) {
    GamesApiServer server;  // no --host given: the helper waits for "listening on 127.0.0.1:"
    ASSERT_TRUE(server.started());
    // The second body has no session, and its quote and SQL text would break a statement pasted
    // together from strings.
    const std::vector<json> sessions = {
        json::parse(R"({"device_key":"a","session":{"key":"k1","games":[{"level":1,"status":"WIN"}]}})"),
        json::parse(R"({"device_key":"it's'); DROP TABLE sessions; --","name":"caf\u00e9"})"),
    };
    for (const json& s : sessions) {
        const Answer a = Post(server, s.dump(2));  // indented on the way in, compact when stored
        EXPECT_EQ(a.status, 200);
        EXPECT_EQ(json::parse(a.body, nullptr, false).value("ok", false), true) << a.body;
    }
    EXPECT_EQ(server.Stop(), 0);

    const auto listed = server.List();
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // The JSON library keeps object keys sorted, so "games" comes before "key" both in what is
    // posted and in what is expected; the two differ by white space alone.
    const std::vector<std::string> expected = {sessions[0].dump(), sessions[1].dump()};
    EXPECT_EQ(Lines(listed.out), expected);
}

TEST(GamesApiTest, RefusesBodiesThatAreNotJsonObjectsOrOverOneMebibyte) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    size_t stored = 0;
    for (const dropfort::test::BodyCase& c : dropfort::test::BodyLimitCases()) {
        SCOPED_TRACE(c.name);
        const Answer a = Post(server, c.body);
        EXPECT_EQ(a.status, c.status);
        const json answer = json::parse(a.body, nullptr, false);
        // A refusal without "ok" reads as true and fails here.
        EXPECT_EQ(answer.value("ok", true), c.status == 200) << a.body;
        if (c.status == 200) ++stored;
    }
    server.Stop();
    EXPECT_EQ(Lines(server.List().out).size(), stored);
}

TEST(GamesApiTest, AnswersGameSettingsWithEveryFieldTheImportReads) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    const Answer a = Fetch(server.Url("games/setting/dropfort/com.example.dropfort"));
    ASSERT_EQ(a.status, 200);
    const json data = json::parse(a.body).at("data");
    EXPECT_EQ(data.at("name"), "dropfort");
    const char* strings[] = {"/facebook_app_id",
                             "/facebook_client_token",
                             "/ios_key",
                             "/admob_android_app_id",
                             "/admob_ios_app_id",
                             "/applovin/adunits/ios/interstitial",
                             "/applovin/adunits/ios/rewarded",
                             "/applovin/adunits/ios/banner",
                             "/applovin/adunits/android/interstitial",
                             "/applovin/adunits/android/rewarded",
                             "/applovin/adunits/android/banner",
                             "/mmps/adjust/app_token",
                             "/aps_ios/app_id",
                             "/aps_ios/interstitial",
                             "/aps_ios/rewarded",
                             "/aps_ios/banner",
                             "/aps_android/app_id",
                             "/aps_android/interstitial",
                             "/aps_android/rewarded",
                             "/aps_android/banner",
                             "/key",
                             "/android_key",
                             "/ios_bundle_id",
                             "/google_services_ios",
                             "/google_services_android"};
    // A missing field yields null through the default, which is no string, so the failure names
    // the pointer; at() would throw at the first gap and hide the rest.
    for (const char* pointer : strings)
        EXPECT_TRUE(data.value(json::json_pointer(pointer), json()).is_string()) << pointer;
    // The flags must be real booleans: the string "false" fails.
    for (const char* pointer : {"/mmps/adjust/active", "/mmps/tenjin/active"})
        EXPECT_TRUE(data.value(json::json_pointer(pointer), json()).is_boolean()) << pointer;
    EXPECT_EQ(data.at("ios_bundle_id"), "com.example.dropfort");
}

TEST(GamesApiTest, ASettingsFileNamesTheKnownGamesAndPatchesTheirRecords) {
    GamesApiServer server({"--settings", SETTINGS_FILE});
    ASSERT_TRUE(server.started());
    const Answer known = Fetch(server.Url("games/setting/known-game/com.example.known"));
    ASSERT_EQ(known.status, 200);
    const json data = json::parse(known.body).at("data");
    EXPECT_EQ(data.at("name"), "Known Game");
    EXPECT_EQ(data.at("facebook_app_id"), "fb-123");
    EXPECT_EQ(data.at("/mmps/adjust/active"_json_pointer), false);
    EXPECT_TRUE(
        data.at("/applovin/adunits/android/banner"_json_pointer).is_string());  // kept from the made record

    // This game's name is answered as empty, not as its key, which is what dropfort got without a
    // settings file.
    EXPECT_EQ(
        json::parse(Fetch(server.Url("games/setting/unnamed-game/b")).body).at("/data/name"_json_pointer),
        "");
    EXPECT_EQ(Fetch(server.Url("games/setting/other-game/b")).status, 404);
}

TEST(GamesApiTest, AnswersTheCrossPromotionCallsWithAnEmptyList) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    for (const char* action : {"request", "display", "click"}) {
        SCOPED_TRACE(action);
        // The query opens with "?&", an empty first parameter that the server has to accept.
        const Answer a = Fetch(server.Url(std::string("ads/") + action + "?&game_key=g&device_platform=2"));
        EXPECT_EQ(a.status, 200);
        // Missing data would read as null, which is not equal to an empty array.
        EXPECT_EQ(json::parse(a.body, nullptr, false).value("data", json()), json::array());
    }
    EXPECT_EQ(Fetch(server.Url("ads/unknown")).status, 404);
}

}  // namespace
