// The games API misbehaving: nobody listening, refusing, failing, answering nonsense, never
// answering. The real program keeps playing its levels, exits cleanly and says in its log what
// became of its requests; the config import stops with a message that names the fault.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/LevelResults.h"
#include "engine/core/Log.h"
#include "services/QSManager.h"
#include "services/RequestManager.h"
#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/HeadlessArgs.h"
#include "tests/support/LoopbackPort.h"

using namespace dropfort::test;
namespace fs = std::filesystem;

namespace {

struct ApiFault {
    const char* name;
    const char* serverFault;  // games-api --fault; nullptr: no server at all
    // What the game's log says about the session posted at quit; empty: nothing, the post went
    // through and its answer is not read.
    std::vector<std::string> quitLine;
};

void PrintTo(const ApiFault& fault, std::ostream* out) { *out << fault.name; }

const ApiFault API_FAULTS[] = {
    {"Down", nullptr, {"POST", "/v6/analytics/session", "failed at quit:", "connect"}},
    {"Refusing", "refuse", {"POST", "/v6/analytics/session", "failed at quit: HTTP 403"}},
    {"Failing", "error", {"POST", "/v6/analytics/session", "failed at quit: HTTP 500"}},
    {"Garbage", "garbage", {}},
    {"Hanging", "hang", {"POST", "/v6/analytics/session", "no answer 2.0 s after the quit; dropped"}},
};

// The config import reads the answer. Nobody listening is tried with its other failures in
// ServiceConfigTest; a hang would wait out the import's own 30 s.
const ApiFault IMPORT_FAULTS[] = {
    {"Refusing", "refuse", {"/v6/games/setting/", "HTTP 403"}},
    {"Failing", "error", {"/v6/games/setting/", "HTTP 500"}},
    {"Garbage", "garbage", {"/v6/games/setting/", "parse error"}},
};

// The server of a case (none for Down) and the base address the game is pointed at.
struct ApiUnderTest {
    std::unique_ptr<GamesApiServer> server;
    std::string baseUrl;

    explicit ApiUnderTest(const ApiFault& fault) {
        if (!fault.serverFault) {
            baseUrl = "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/v";
            return;
        }
        server = std::make_unique<GamesApiServer>(std::vector<std::string>{"--fault", fault.serverFault});
        if (server->started()) baseUrl = server->baseUrl();
    }
};

class FaultGamesApi : public ::testing::TestWithParam<ApiFault> {};
class FaultGamesApiImport : public ::testing::TestWithParam<ApiFault> {};

}  // namespace

TEST_P(FaultGamesApi, LevelsArePlayedAndTheSessionsFateIsLogged) {
    const ApiFault& fault = GetParam();
    ApiUnderTest api(fault);
    ASSERT_FALSE(api.baseUrl.empty()) << "the games-api server did not start";
    TempDir data;
    std::vector<std::string> args = AutoplayLevels();
    for (const std::string& a : ServiceSets(api.baseUrl)) args.push_back(a);
    const FaultRun run = RunForFault(args, data.File("trace.jsonl"), data.path());

    EXPECT_TRUE(run.Clean());
    EXPECT_TRUE(run.Played());
    if (fault.quitLine.empty()) {
        EXPECT_EQ(run.LineWith({"web request"}), "") << "the post was taken; its answer is not read";
    } else {
        const std::string line = run.LineWith(fault.quitLine);
        EXPECT_NE(line, "") << "no log line names the fault\n" << run.result.err;
        EXPECT_NE(line.find("warning"), std::string::npos) << "a warning: " << line;
    }
}

TEST_P(FaultGamesApiImport, StopsWithAMessageAndLeavesTheConfigurationAlone) {
    const ApiFault& fault = GetParam();
    ApiUnderTest api(fault);
    ASSERT_FALSE(api.baseUrl.empty()) << "the games-api server did not start";
    TempDir data;
    const fs::path resources = CopyShippedResources(data.path());
    const fs::path config = resources / "QSConfigData.asset.json";
    const std::string before = ReadWholeFile(config);

    std::vector<std::string> args = {"--import-config", "--resources", resources.string()};
    for (const std::string& a : ServiceSets(api.baseUrl)) args.push_back(a);
    const FaultRun run = RunForFault(args, {}, data.path(), 60);

    EXPECT_EQ(run.result.exitCode, 1) << run.result.out << run.result.err;
    EXPECT_NE(run.LineWith(fault.quitLine), "") << run.result.err;
    EXPECT_EQ(ReadWholeFile(config), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultGamesApi, ::testing::ValuesIn(API_FAULTS),
                         [](const ::testing::TestParamInfo<ApiFault>& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Faults, FaultGamesApiImport, ::testing::ValuesIn(IMPORT_FAULTS),
                         [](const ::testing::TestParamInfo<ApiFault>& info) { return info.param.name; });

// A session posted mid-game (the app went to the background) to a server that never answers:
// frames and levels go on while it is pending; without a time-out it is dropped at quit with a
// log line, with one it fails on its own and the request log says so.
TEST(FaultGamesApiInGame, AHangingPostNeverHoldsUpTheGame) {
    struct Case {
        const char* name;
        const char* timeout;  // RequestTimeout, seconds
        bool pendingAtQuit;
    };
    for (const Case& c : {Case{"no time-out", "0", true}, Case{"a 1 s time-out", "1", false}}) {
        SCOPED_TRACE(c.name);
        GamesApiServer server({"--fault", "hang"});
        ASSERT_TRUE(server.started());
        TempDir data;
        engine::LogCapture log;
        {
            AppLaunchOptions options;
            options.dataDir = data.path();
            options.scene = "Scenes/Game";
            options.trace = data.File("trace.jsonl");
            options.sets = {{"URL_PROD", server.baseUrl()},
                            {"SDK_KEY", TestSdkKey()},
                            {"API_KEY", TestAttributionKey()},
                            {"RequestTimeout", c.timeout},
                            {"activeLogs", R"(["LKRequests"])"}};
            AppLaunch app(options);
            ASSERT_TRUE(app.ok());
            dropfort::Autoplay::Enable();
            dropfort::LevelResults levels;
            app.Frame();
            app.engine->SetApplicationPaused(true);
            app.engine->SetApplicationPaused(false);
            RequestManager& requests = *QSManager::instance->requestManager;
            ASSERT_EQ(requests.pendingCount(), 1u) << "the session went out at the pause";

            const int framesBefore = app.engine->frameCount();
            ASSERT_TRUE(app.RunUntil(
                [&] {
                    levels.Follow();
                    return !levels.results().empty();
                },
                400))
                << "a level ends while the post is out";
            EXPECT_GT(app.engine->frameCount() - framesBefore, 60 * 30);
            if (c.pendingAtQuit) {
                EXPECT_EQ(requests.pendingCount(), 1u) << "still waiting for the answer";
            } else {
                // Real seconds: the headless frames may outrun them.
                for (int i = 0; i < 600 && requests.pendingCount() > 0; ++i) {
                    app.Frame();
                    ::usleep(5000);
                }
                EXPECT_EQ(requests.pendingCount(), 0u);
                EXPECT_TRUE(log.Contains("[Ludokit - Request]][ERROR] " + server.Url("analytics/session")))
                    << "the time-out is in the request log";
            }
            app.Quit();
        }
        EXPECT_EQ(log.Contains("no answer 2.0 s after the quit; dropped"), c.pendingAtQuit);
    }
}
