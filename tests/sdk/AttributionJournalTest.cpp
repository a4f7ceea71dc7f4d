/*
 * Runs attribution journals against a real file in a temporary folder and compares what they wrote
 * with what they keep in memory, log and trace. A journal opens its file when constructed, needs a
 * successful Start before it records events or impressions, and then appends one JSON object per
 * call. Callbacks and ad events arrive through engine frames, so those tests step the engine
 * before they look. The later tests prepare the file first, with a cut line, a size limit, a link
 * or a FIFO, to see how opening and writing cope.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempDir.h"
#include "tests/support/TraceLog.h"

using namespace sdk;
using sdktest::FRAME;
using Json = nlohmann::json;

namespace {

// The credentials handed to Start. They are long and distinctive, so finding one in the file or
// the log can only mean that it was written there.
constexpr const char* TOKEN = "AppT0ken-of-the-game";
constexpr const char* KEY = "APIKEY0123456789ABCDEFGHIJKLMNOP";

// Gives each test its own engine, folder and journal path, but no journal, because several tests
// must prepare the file before one opens it. Members are destroyed in reverse order, so the data
// folder object goes before the temporary directory that holds it.
class AttributionJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp.File("data");  // not there yet
        // Some tests write to the journal's path before any journal exists, so the directory has
        // to be there by the end of SetUp.
        folder = std::make_unique<engine::DataFolder>(dir);
        file = AttributionJournal::FileIn(*folder);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // Doubles as a check of the format: parse throws on a line that is cut or glued to another,
    // which fails the test. A file that does not exist gives an empty list.
    std::vector<Json> FileLines() const {
        std::vector<Json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) out.push_back(Json::parse(line));
        return out;
    }
    // The raw bytes, for checks that parsing would hide: a missing final newline, or a credential
    // in any part of a line.
    std::string FileText() const {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    engine::Engine engine;
    dropfort::test::TempDir temp{"attribution"};
    std::filesystem::path dir, file;
    std::unique_ptr<engine::DataFolder> folder;
};

TEST_F(AttributionJournalTest, EveryCallIsALineOfItsServiceInOneOwnerOnlyFile) {
    // The trace and the log are set up before the journals so that they catch everything from the
    // first call on.
    dropfort::test::TraceLog trace;
    engine::LogCapture log;
    // Two services share one path. Their calls are interleaved below, so the order of the lines
    // shows that each call is written when it is made and not when its journal closes.
    AttributionJournal first("first", file), second("second", file);
    ASSERT_TRUE(first.Start(TOKEN, AttributionEnvironment::Production, /*suppressLogs*/ false));
    // The second service leaves the other arguments out; the expected "second start production"
    // shows that the environment is then Production.
    ASSERT_TRUE(second.Start(KEY));
    second.SetCustomerUserId("device-42");
    second.Connect();
    EXPECT_TRUE(second.SendEvent("1_level_played"));
    EXPECT_TRUE(first.SendEvent("20_game_launch"));
    second.OptOut();

    // Each line is flattened to its service, its kind and whichever optional members it has, so
    // the whole file compares as one list. A consent line of the second service with the value
    // false becomes "second consent out".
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
    // The trace holds the two events alone: start, user, connect and consent lines go to the file
    // but not to this trace.
    EXPECT_EQ(trace.Of("mmp", {"service", "name"}),
              (std::vector<std::string>{"second,1_level_played", "first,20_game_launch"}));

    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: read and write
    // for the owner, nothing for the others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string text = FileText();
    EXPECT_EQ(text.find(TOKEN), std::string::npos);
    EXPECT_EQ(text.find(KEY), std::string::npos);
    // Proves that the log has content, without which the search for credentials below would pass
    // on an empty log. It depends on the first journal being started with suppressLogs false.
    EXPECT_TRUE(log.Contains("[first] started")) << "logs were asked for";
    for (const auto& e : log.entries()) {
        EXPECT_EQ(e.message.find(TOKEN), std::string::npos) << e.message;
        EXPECT_EQ(e.message.find(KEY), std::string::npos) << e.message;
    }
}

TEST_F(AttributionJournalTest, AnOlderJournalWithAWiderModeIsTightened) {
    { std::ofstream(file) << "{\"service\":\"old\",\"kind\":\"connect\"}\n"; }
    ::chmod(file.c_str(), 0644);
    // The mode was set with chmod because the one a new file gets depends on the umask of whoever
    // runs the test.
    AttributionJournal j("first", file);
    j.Start(TOKEN);
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The old connect line and this run's start.
    EXPECT_EQ(FileLines().size(), 2u) << "lines are appended, the old ones kept";
}

TEST_F(AttributionJournalTest, CallsThatCannotActWriteNothing) {
    engine::LogCapture log;
    AttributionJournal j("first", file);
    EXPECT_FALSE(j.SendEvent("1_level_played")) << "before start";
    EXPECT_FALSE(j.Start("")) << "no credential";
    // The refused empty credential has not used up the start: this one still succeeds, and the
    // next is refused as the second.
    EXPECT_TRUE(j.Start(TOKEN));
    EXPECT_FALSE(j.Start(TOKEN)) << "a second start";
    EXPECT_FALSE(j.SendEvent(""));
    // The one line is the successful start.
    EXPECT_EQ(FileLines().size(), 1u);
    // One warning for each refusal: the event before the start, the empty credential, the second
    // start and the empty event name.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 4u);
}

TEST_F(AttributionJournalTest, TheDeferredDeepLinkComesLaterWithTheFirstSessionAndTheConfiguredMembers) {
    // Override answers with an error text, so an empty string means that the setting was taken.
    ASSERT_EQ(
        engine::Settings::Override(AttributionJournal::DEEPLINK_SETTING,
                                   R"({"deferred_deeplink_url":"dropfort://level/3","ad_network":"house"})"),
        "");
    // The expected values are strings because the deep link map holds strings. The second round
    // finds the start line that the first round left in the file, and so is no longer the first
    // session.
    for (const char* expectFirst : {"true", "false"}) {
        SCOPED_TRACE(std::string("first session ") + expectFirst);
        AttributionJournal j("second", file);  // a new run of the app on the same journal
        j.Start(KEY);
        AttributionService::DeeplinkMap got;
        bool called = false;
        // The callback runs in a later frame and writes through references, so got and called must
        // outlive the call to Frame below.
        j.GetDeferredDeeplink([&](const AttributionService::DeeplinkMap& m) {
            got = m;
            called = true;
        });
        EXPECT_FALSE(called) << "not inside the call";
        engine.Frame(FRAME);
        ASSERT_TRUE(called);
        // The whole map is compared: the two configured members and the one the journal adds.
        EXPECT_EQ(got, (AttributionService::DeeplinkMap{{"ad_network", "house"},
                                                        {"deferred_deeplink_url", "dropfort://level/3"},
                                                        {"is_first_session", expectFirst}}));
        EXPECT_EQ(j.lines().back()["kind"], "deeplink");
    }
}

TEST_F(AttributionJournalTest, ImpressionsOfTheMediationSdkAreJournaledOnceStarted) {
    ScriptedMediation ads;
    AttributionJournal j("second", file);
    // Subscribing before the start is allowed; whether an impression is recorded depends on the
    // journal being started when it arrives.
    j.SubscribeToImpressions(ads);
    AdInfo info;
    info.networkName = "HouseAds";
    info.revenue = 0.012;
    info.placement = "home";
    ads.FireRevenuePaid(AdFormat::Interstitial, "inter-1", info);  // before start: not recorded
    // Delivers the early impression while the journal is still not started. Without this frame it
    // could arrive after Start and be recorded with the others.
    engine.Frame(FRAME);
    j.Start(KEY);
    ads.FireRevenuePaid(AdFormat::Interstitial, "inter-1", info);
    ads.FireRevenuePaid(AdFormat::Banner, "ban-1", info);
    engine.Frame(FRAME);

    // The start line is skipped by its kind. std::to_string prints six decimals, so a revenue of
    // 0.012 reads "0.012000".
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
    // An empty path stands for no file. The check at the end uses the path a journal in the folder
    // would have had.
    AttributionJournal j("first", {});
    j.Start(TOKEN);
    j.SendEvent("5_level_played");
    EXPECT_EQ(j.events(), (std::vector<std::string>{"5_level_played"}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace

namespace {

// Opening a journal repairs the file that an earlier run left, and the first-session flag of the
// next start depends on what survived the repair. Each case therefore checks the file right after
// opening and then the line written after it.
TEST_F(AttributionJournalTest, ACutLastLineIsRemovedOnOpenWithOneLine) {
    struct Case {
        const char* name;
        std::string before;  // the file as an earlier run left it
        std::string kept;    // what is left of it once opened
        bool firstSession;   // of the start written next
    };
    // A start line as the journal writes it, without its newline. Its first 40 characters end
    // inside "kind":"st, so the first case is neither valid JSON nor a finished line.
    const std::string start = R"({"time":1.0,"service":"first","kind":"start","first_session":true})";
    const Case cases[] = {
        // A start cut short does not count: this run's start is the first again.
        {"cut start", start.substr(0, 40), "", true},
        {"whole start, then a cut event", start + "\n" + R"({"time":2.0,"service":"first","k)", start + "\n",
         false},
        {"whole lines", start + "\n", start + "\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Truncating replaces what the previous case left. The unnamed stream is destroyed at the
        // end of the statement, so the bytes are in the file before the journal opens it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.before;
        engine::LogCapture log;
        {
            AttributionJournal journal("first", file);
            // Checked before Start, which shows that the constructor alone removes the cut line
            // and keeps the whole ones.
            EXPECT_EQ(FileText(), c.kept);
            ASSERT_TRUE(journal.Start(TOKEN));
        }
        // The case of whole lines expects no warning, so an intact file opens silently.
        const bool cut = c.kept != c.before;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), cut ? 1u : 0u);
        if (cut) {
            EXPECT_TRUE(log.Contains("its last line was cut"));
        }
        const std::vector<Json> lines = FileLines();  // every line parses: nothing glued
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back()["first_session"], c.firstSession);
    }
}

TEST_F(AttributionJournalTest, AFailedWriteLeavesWholeLinesAndSaysWhy) {
    // The disk filling up is a file size limit here, in a child process of its own.
    const auto limited = dropfort::test::WithFileSizeLimit(300, [&] {
        // This body runs in the child, where a failed expectation would not reach the parent's
        // test result. It returns its findings as text, and the parent does the checking.
        engine::LogCapture log;
        AttributionJournal journal("first", file);
        journal.Start(TOKEN);
        // Each name has 31 characters, so the ten names alone take 310 bytes and the limit of 300
        // is sure to be hit.
        for (int i = 0; i < 10; ++i) journal.SendEvent("event_with_a_long_enough_name_" + std::to_string(i));
        // Eleven lines: the start and ten events. A failed write must not cost a line in memory.
        std::string errors = journal.lines().size() == 11 ? "" : "lines lost in memory\n";
        for (const auto& e : log.entries())
            if (e.level == engine::LogLevel::Error) errors += e.message + "\n";
        return errors;
    });
    ASSERT_TRUE(limited.exitedCleanly);
    const std::string& errors = limited.text;
    EXPECT_EQ(errors.find("lines lost in memory"), std::string::npos) << "every line is kept in memory";
    EXPECT_NE(errors.find("write failed (File too large)"), std::string::npos) << errors;
    // Each error adds one newline to the text, so a count of one means that the failures after the
    // first were not reported again.
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << "once for a run of failures:\n" << errors;
    const std::string text = FileText();
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "no line is left cut";
    // The text ends with a newline and fits the limit, so a line that was written in part has been
    // taken back.
    EXPECT_LE(text.size(), 300u);
    EXPECT_GE(FileLines().size(), 1u);
}

TEST_F(AttributionJournalTest, TextThatIsNotUtf8IsWrittenWithReplacementCharacters) {
    AttributionJournal journal("first", file);
    ASSERT_TRUE(journal.Start(TOKEN));
    // The bytes FF and FE cannot occur in UTF-8, and C3 below opens a sequence that nothing
    // completes. The JSON library by default throws when it writes such a string, so the journal
    // has to replace the bytes for the call to succeed.
    EXPECT_TRUE(journal.SendEvent("level\xff\xfe_done"));
    journal.SetCustomerUserId("user\xc3");
    const std::vector<Json> lines = FileLines();
    ASSERT_EQ(lines.size(), 3u);
    // EF BF BD is the replacement character U+FFFD in UTF-8. It stands once for each bad byte:
    // twice here and once in the user id.
    EXPECT_EQ(lines[1]["event"], "level\xEF\xBF\xBD\xEF\xBF\xBD_done");
    EXPECT_EQ(lines[2]["user_id"], "user\xEF\xBF\xBD");
}

TEST_F(AttributionJournalTest, AJournalThatIsALinkOrAFifoIsRefusedAndTheLinesKeptInMemory) {
    // The target has content and a wider mode of its own, so that following the link would show as
    // an added line or as a mode tightened to 0600.
    const std::filesystem::path target = dir / "elsewhere";
    std::ofstream(target) << "untouched";
    ::chmod(target.c_str(), 0644);
    std::filesystem::create_symlink(target, file);
    {
        engine::LogCapture log;
        AttributionJournal journal("first", file);
        // Start still succeeds without a usable file; the line then exists in memory alone.
        ASSERT_TRUE(journal.Start(TOKEN));
        EXPECT_TRUE(log.Contains("cannot be opened (a symbolic link)"));
        EXPECT_EQ(journal.lines().size(), 1u);
    }
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "untouched");
    struct stat st {};
    ::stat(target.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0644u) << "its mode is not changed";
    // Removes the link and not its target. The path has to be free, since mkfifo fails on a name
    // that exists.
    std::filesystem::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    engine::LogCapture log;
    AttributionJournal journal("first", file);  // returns: a FIFO without a reader would block
    ASSERT_TRUE(journal.Start(TOKEN));
    EXPECT_TRUE(log.Contains("cannot be opened (not a regular file)"));
}

}  // namespace
