#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdkTestSupport.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Settings.h"
#include "sdk/AttributionJournal.h"
#include "sdk/ScriptedMediation.h"

using namespace sdk;
using sdktest::FRAME;
using Json = nlohmann::json;

namespace {

constexpr const char* TOKEN = "AppT0ken-of-the-game";
constexpr const char* KEY = "APIKEY0123456789ABCDEFGHIJKLMNOP";

class AttributionJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("dropfort-attribution-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        folder = std::make_unique<engine::DataFolder>(dir);
        file = AttributionJournal::FileIn(*folder);
    }
    void TearDown() override {
        engine::Settings::ClearOverrides();
        std::filesystem::remove_all(dir);
    }
    std::vector<Json> FileLines() const {
        std::vector<Json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) out.push_back(Json::parse(line));
        return out;
    }
    std::string FileText() const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    engine::Engine engine;
    std::filesystem::path dir, file;
    std::unique_ptr<engine::DataFolder> folder;
};

TEST_F(AttributionJournalTest, EveryCallIsALineOfItsServiceInOneOwnerOnlyFile) {
    sdktest::TraceLines trace;
    engine::LogCapture log;
    AttributionJournal first("first", file), second("second", file);
    ASSERT_TRUE(first.Start(TOKEN, AttributionEnvironment::Production, /*suppressLogs*/ false));
    ASSERT_TRUE(second.Start(KEY));
    second.SetCustomerUserId("device-42");
    second.Connect();
    EXPECT_TRUE(second.SendEvent("1_level_played"));
    EXPECT_TRUE(first.SendEvent("20_game_launch"));
    second.OptOut();

    std::vector<std::string> seen;
    for (const Json& l : FileLines()) {
        ASSERT_TRUE(l["time"].is_number());
        std::string s = l["service"].get<std::string>() + " " + l["kind"].get<std::string>();
        if (l.contains("event")) s += " " + l["event"].get<std::string>();
        if (l.contains("environment")) s += " " + l["environment"].get<std::string>();
        if (l.contains("user_id")) s += " " + l["user_id"].get<std::string>();
        if (l.contains("consent")) s += l["consent"].get<bool>() ? " in" : " out";
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first start production", "second start production",
                                              "second user device-42", "second connect",
                                              "second event 1_level_played", "first event 20_game_launch",
                                              "second consent out"}));
    EXPECT_EQ(trace.Of("mmp", {"service", "name"}),
              (std::vector<std::string>{"second,1_level_played", "first,20_game_launch"}));

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = FileText();
    EXPECT_EQ(text.find(TOKEN), std::string::npos);
    EXPECT_EQ(text.find(KEY), std::string::npos);
    EXPECT_TRUE(log.Contains("[first] started")) << "logs were asked for";
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(TOKEN), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(KEY), std::string::npos) << e.message;
    }
}

TEST_F(AttributionJournalTest, AnOlderJournalWithAWiderModeIsTightened) {
    { std::ofstream(file) << "{\"service\":\"old\",\"kind\":\"connect\"}\n"; }
    ::chmod(file.c_str(), 0644);
    AttributionJournal j("first", file);
    j.Start(TOKEN);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(FileLines().size(), 2u) << "lines are appended, the old ones kept";
}

TEST_F(AttributionJournalTest, CallsThatCannotActWriteNothing) {
    engine::LogCapture log;
    AttributionJournal j("first", file);
    EXPECT_FALSE(j.SendEvent("1_level_played")) << "before start";
    EXPECT_FALSE(j.Start("")) << "no credential";
    EXPECT_TRUE(j.Start(TOKEN));
    EXPECT_FALSE(j.Start(TOKEN)) << "a second start";
    EXPECT_FALSE(j.SendEvent(""));
    EXPECT_EQ(FileLines().size(), 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
}

TEST_F(AttributionJournalTest, TheDeferredDeepLinkComesLaterWithTheFirstSessionAndTheConfiguredMembers) {
    ASSERT_EQ(
        engine::Settings::Override(AttributionJournal::DEEPLINK_SETTING,
                                   R"({"deferred_deeplink_url":"dropfort://level/3","ad_network":"house"})"),
        "");
    for (const char* expectFirst : {"true", "false"}) {
        SCOPED_TRACE(std::string("first session ") + expectFirst);
        AttributionJournal j("second", file);  // a new run of the app on the same journal
        j.Start(KEY);
        AttributionService::DeeplinkMap got;
        bool called = false;
        j.GetDeferredDeeplink([&](const AttributionService::DeeplinkMap& m) {
            got = m;
            called = true;
        });
        EXPECT_FALSE(called) << "not inside the call";
        engine.Frame(FRAME);
        ASSERT_TRUE(called);
        EXPECT_EQ(got, (AttributionService::DeeplinkMap{{"ad_network", "house"},
                                                        {"deferred_deeplink_url", "dropfort://level/3"},
                                                        {"is_first_session", expectFirst}}));
        EXPECT_EQ(j.lines().back()["kind"], "deeplink");
    }
}

TEST_F(AttributionJournalTest, ImpressionsOfTheMediationSdkAreJournaledOnceStarted) {
    ScriptedMediation ads;
    AttributionJournal j("second", file);
    j.SubscribeToImpressions(ads);
    AdInfo info;
    info.networkName = "HouseAds";
    info.revenue = 0.012;
    info.placement = "home";
    ads.FireRevenuePaid(AdFormat::Interstitial, "inter-1", info);  // before start: not recorded
    engine.Frame(FRAME);
    j.Start(KEY);
    ads.FireRevenuePaid(AdFormat::Interstitial, "inter-1", info);
    ads.FireRevenuePaid(AdFormat::Banner, "ban-1", info);
    engine.Frame(FRAME);

    std::vector<std::string> seen;
    for (const Json& l : FileLines())
        if (l["kind"] == "impression")
            seen.push_back(l["format"].get<std::string>() + " " + l["ad_unit_id"].get<std::string>() + " " +
                           l["network"].get<std::string>() + " " + l["placement"].get<std::string>() + " " +
                           std::to_string(l["revenue"].get<double>()));
    EXPECT_EQ(seen, (std::vector<std::string>{"interstitial inter-1 HouseAds home 0.012000",
                                              "banner ban-1 HouseAds home 0.012000"}));
}

TEST_F(AttributionJournalTest, WithoutAFolderTheLinesStayInMemory) {
    AttributionJournal j("first", {});
    j.Start(TOKEN);
    j.SendEvent("5_level_played");
    EXPECT_EQ(j.events(), (std::vector<std::string>{"5_level_played"}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
