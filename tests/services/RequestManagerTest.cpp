/*
 * Checks how request addresses are put together and what a callback receives when a request
 * succeeds, fails or is abandoned. The address tests set the base through settings and compare
 * whole strings. The network tests point a ServiceRig at a loopback peer, run a frame, send, and
 * then usually call Settle, which runs frames until nothing is pending. Answers gathers what the
 * callbacks got, and the server's store, the log and the trace show the same request from other
 * sides.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/Application.h"
#include "engine/platform/SystemInfo.h"
#include "tests/services/RequestManagerTestSupport.h"

using analytics_test::AnsweringPeer;
using analytics_test::ServiceRig;
using analytics_test::SilentPeer;
using analytics_test::StoredSessions;
using dropfort::test::GamesApiServer;

namespace {

// Every answer a callback got, in order.
struct Answers {
    // The callback keeps a pointer to this object, so the object must stay where it is until its
    // requests are answered or abandoned.
    RequestManager::OnComplete Record() {
        return [this](const std::optional<std::string>& text) { got.push_back(text); };
    }
    // An entry without a value is a callback that ran with no text; a missing entry is a callback
    // that did not run.
    std::vector<std::optional<std::string>> got;
};

TEST(RequestManagerTest, AddressesUseTheProductionBaseUnlessDevelopmentModeAsksOtherwise) {
    engine::Engine engine;
    engine::Settings::Override(RequestManager::URL_PROD_SETTING, "http://127.0.0.1:9001/v");
    engine::Settings::Override(RequestManager::URL_DEV_SETTING, "http://127.0.0.1:9002/v");
    struct Case {
        bool devMode;
        bool prod;
        const char* expected;
    };
    // The base ends in "/v" and the client appends "6/" and the path, so the port in the result
    // tells which setting was read. Development mode without the prod argument gives 9002; the
    // other three rows give 9001.
    const Case cases[] = {
        {false, false, "http://127.0.0.1:9001/v6/games/x"},
        {true, false, "http://127.0.0.1:9002/v6/games/x"},
        {true, true, "http://127.0.0.1:9001/v6/games/x"},
        {false, true, "http://127.0.0.1:9001/v6/games/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        RequestManager::DEV_MODE = c.devMode;
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic("games/x", c.prod), c.expected);
    }
    // The next call passes no prod argument, so development mode alone selects port 9002.
    RequestManager::DEV_MODE = true;
    EXPECT_EQ(RequestManager::GetUrlEmpty("a"), "http://127.0.0.1:9002/v6/a");
    // DEV_MODE is static and outlives this test's engine, so it is put back for tests that run
    // later in the same process.
    RequestManager::DEV_MODE = false;
}

TEST(RequestManagerTest, GetUrlPutsTheStandardMembersInOrderWithEachValueEncoded) {
    struct Case {
        const char* sample;
        const char* advertisingId;
        const char* sampleInUrl;
        const char* advertisingIdInUrl;
    };
    // The second row hides "&" and "=" inside a value: left as they are, they would add a second
    // device_key member, so they must come out as %26 and %3D. Empty values keep their member,
    // with nothing after the "=".
    const Case cases[] = {
        {"1-control", "38400000-8cf0-11bd-b23e-10b96e40000d", "1-control",
         "38400000-8cf0-11bd-b23e-10b96e40000d"},
        {"2-fast&device_key=forged", "", "2-fast%26device_key%3Dforged", ""},
        {"", "a b/c?d", "", "a%20b%2Fc%3Fd"},
    };
    ServiceRig rig("http://127.0.0.1:9001/v");
    rig.engine.Frame(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sample);
        rig.data->SetPlayerSample(c.sample);
        rig.data->SetAdvertisingId(c.advertisingId);
        // Each member brings its own leading "&", the first one too, so the query opens with "?&".
        const std::string expected =
            std::string("http://127.0.0.1:9001/v6/x?") + "&game_key=" + ServiceRig::GAME_KEY +
            "&game_version=" + engine::Application::version() + "&game_ab_testing=" + c.sampleInUrl +
            "&device_platform=2" + "&device_key=" + engine::SystemInfo::deviceUniqueIdentifier() +
            "&device_advertising_id=" + c.advertisingIdInUrl;
        EXPECT_EQ(RequestManager::GetUrl("x"), expected);
        // The extra text is appended unencoded, so the caller supplies its "&" and "=" itself.
        EXPECT_EQ(RequestManager::GetUrl("x", "&extra=1"), expected + "&extra=1");
    }
}

TEST(RequestManagerTest, ProductionDefaultsToTheLocalGamesApiOnLoopback) {
    EXPECT_EQ(RequestManager::URL_PROD(), "http://127.0.0.1:8086/v");
    EXPECT_EQ(RequestManager::GetUrlEmptyStatic("analytics/session", true),
              "http://127.0.0.1:8086/v6/analytics/session");
}

TEST(RequestManagerTest, GetAndPostReachTheGamesApiAndHandTheirAnswersToTheCallbacks) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    ServiceRig rig(server.baseUrl());
    rig.engine.Frame(0.1f);
    std::vector<nlohmann::ordered_json> traced;
    // The listener sees other trace events as well, hence the filter on "request".
    engine::Trace::SetListener([&](const nlohmann::ordered_json& line) {
        if (line["event"] == "request") traced.push_back(line);
    });
    Answers answers;
    const std::string session = R"({"device_key":"k","session":{"key":"s","games":[]}})";
    rig.requests->SendPost(rig.requests->GetUrlEmpty("analytics/session"), session, answers.Record());
    rig.requests->SendGet(rig.requests->GetUrl("ads/request"), answers.Record());
    // Neither call waits for its answer: both requests stay pending until Settle runs frames.
    EXPECT_EQ(rig.requests->pendingCount(), 2u);
    ASSERT_TRUE(rig.Settle());

    ASSERT_EQ(answers.got.size(), 2u);
    for (const auto& text : answers.got) {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(nlohmann::json::parse(*text).value("ok", false), true) << *text;
    }
    const auto stored = StoredSessions(server);
    ASSERT_EQ(stored.size(), 1u);
    // ordered_json keeps the members as they were sent, so the dump can equal the posted text. A
    // plain json would sort "games" before "key".
    EXPECT_EQ(stored[0].dump(), session);

    // The listener refers to the local `traced`, so it is removed before that vector goes away.
    engine::Trace::SetListener(nullptr);
    ASSERT_EQ(traced.size(), 2u);
    // Lines are told apart by method, not position, so the requests may finish in either order.
    // The GET address carries a query, so just its beginning is compared: rfind from position 0
    // can match at the start alone.
    for (const auto& line : traced) {
        EXPECT_EQ(line["status"], 200);
        EXPECT_TRUE(line["method"] == "POST"
                        ? line["url"] == server.Url("analytics/session")
                        : line["url"].get<std::string>().rfind(server.Url("ads/request?"), 0) == 0)
            << line;
    }
}

TEST(RequestManagerTest, FailedRequestsHandNoTextToTheirCallbacksAndLogUnderTheRequestCategory) {
    GamesApiServer server;
    ASSERT_TRUE(server.started());
    SilentPeer down;
    // The address is taken while the peer is open; once it closes, nothing listens on that port.
    const std::string downBase = down.baseUrl();
    down.Close();
    AnsweringPeer failing(
        "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 5\r\nConnection: close\r\n\r\noops!");
    SilentPeer hanging;

    struct Case {
        const char* what;
        std::string url;
        std::optional<std::string> body;  // a POST with this body, else a GET
    };
    const std::vector<Case> cases = {
        {"server down", downBase + "6/analytics/session", std::nullopt},
        {"error status 500", failing.baseUrl() + "6/analytics/session", std::string("{}")},
        {"a body the server refuses", server.Url("analytics/session"), std::string("not json")},
        {"unknown path", server.Url("no/such/path"), std::nullopt},
        {"server that never answers", hanging.baseUrl() + "6/ads/request", std::nullopt},
    };
    ServiceRig rig(server.baseUrl());
    // The hanging case ends through this timeout, which has to run out within the frames that
    // Settle allows.
    engine::Settings::Override(RequestManager::TIMEOUT_SETTING, "1");
    rig.engine.Frame(0.1f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::LogCapture log;
        Answers answers;
        if (c.body)
            rig.requests->SendPost(c.url, *c.body, answers.Record());
        else
            rig.requests->SendGet(c.url, answers.Record());
        ASSERT_TRUE(rig.Settle(0.1f));
        // A failure still runs the callback, exactly once, with no text.
        ASSERT_EQ(answers.got.size(), 1u);
        EXPECT_FALSE(answers.got[0].has_value());
        EXPECT_EQ(log.Count("[Ludokit - Request]][ERROR] " + c.url + " "), 1u);
        // The failure line says ERROR in its text but is logged at neither the warning nor the
        // error level.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0u);
    }
    EXPECT_TRUE(StoredSessions(server).empty());
}

TEST(RequestManagerTest, WithRequestLogsOffAFailureLogsNothing) {
    SilentPeer down;
    const std::string base = down.baseUrl();
    down.Close();
    ServiceRig rig(base);
    // Replaces the LKRequests flag that the rig's constructor turned on.
    rig.config->activeLogs = QSLogCategories::None;
    rig.engine.Frame(0.1f);
    engine::LogCapture log;
    Answers answers;
    rig.requests->SendPost(rig.requests->GetUrlEmpty("analytics/session"), "{}", answers.Record());
    ASSERT_TRUE(rig.Settle(0.1f));
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_FALSE(answers.got[0].has_value());
    // The streamed message is evaluated only when the expectation fails, so front() is called just
    // when there is an entry.
    EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
}

TEST(RequestManagerTest, ARequestStillPendingAtQuitIsAbandonedWithoutItsCallback) {
    SilentPeer hanging;
    // Declared outside the block so that it outlives the rig: a callback run during quit or
    // destruction would still be recorded here.
    Answers answers;
    {
        ServiceRig rig(hanging.baseUrl());
        rig.engine.Frame(0.1f);
        rig.requests->SendGet(rig.requests->GetUrlEmpty("ads/request"), answers.Record());
        rig.engine.Frames(3, 0.1f);
        EXPECT_EQ(rig.requests->pendingCount(), 1u);
        rig.engine.Quit();
    }
    EXPECT_TRUE(answers.got.empty());
}

}  // namespace
