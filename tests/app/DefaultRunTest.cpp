// A run of the program as a newcomer starts it: no keys, no consent answered or both refused.
// The milestones reach the attribution journal with the build's own key unless the player
// refused analytics, and the terminal shows no line that is only the desktop build being what
// it is; the log file keeps them all.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "tests/app/FaultRun.h"
#include "tests/support/AppLaunch.h"
#include "tests/support/Xvfb.h"

using namespace dropfort::test;

namespace {

// The journal's lines of `kind`, each as "service value" (the event's name, the consent given).
std::vector<std::string> Journal(const std::filesystem::path& data, const std::string& kind) {
    std::vector<std::string> out;
    std::ifstream in(data / "attribution.jsonl");
    for (std::string text; std::getline(in, text);) {
        const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_object() || line.value("kind", "") != kind) continue;
        std::string entry = line.value("service", "");
        if (line.contains("event")) entry += " " + line["event"].get<std::string>();
        if (line.contains("consent")) entry += line["consent"].get<bool>() ? " in" : " out";
        out.push_back(entry);
    }
    return out;
}

// Three levels of the built-in player with nothing set but a games API nobody listens on.
FaultRun ThreeLevels(const TempDir& data) {
    return RunForFault({"--headless", "--autoplay", "--levels", "3", "--max-seconds", "900", "--seed", "3",
                        "--set", "URL_PROD=http://127.0.0.1:9/v"},
                       {}, data.path(), 240);
}

}  // namespace

TEST(DefaultRun, MilestonesReachTheJournalWithTheBuildsKey) {
    TempDir data;
    const FaultRun run = ThreeLevels(data);
    ASSERT_TRUE(run.Clean());
    EXPECT_EQ(Journal(data.path(), "start").size(), 1u)
        << "the second service started; the first has no token";
    const std::vector<std::string> events = Journal(data.path(), "event");
    ASSERT_FALSE(events.empty()) << run.log;
    EXPECT_EQ(events.front(), "TENJIN 1_level_played");
    EXPECT_EQ(Journal(data.path(), "consent"), std::vector<std::string>{"TENJIN in"})
        << "never answered: given";
    const std::string journal = ReadWholeFile(data.File("attribution.jsonl"));
    EXPECT_EQ(journal.find(DROPFORT_API_KEY), std::string::npos) << "the key is a secret";
    EXPECT_EQ(run.log.find(DROPFORT_API_KEY), std::string::npos);
    EXPECT_EQ(run.result.err.find(DROPFORT_API_KEY), std::string::npos);
}

TEST(DefaultRun, BothConsentsRefusedJournalNoEvent) {
    TempDir data;
    {
        engine::Engine engine;
        engine::PlayerPrefs::OpenFile(data.File("prefs.sqlite3"));
        engine::PlayerPrefs::SetInt("GDPR_ADS1", 0);
        engine::PlayerPrefs::SetInt("GDPR_ANALYTICS1", 0);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
    }
    const FaultRun run = ThreeLevels(data);
    ASSERT_TRUE(run.Clean());
    EXPECT_TRUE(Journal(data.path(), "event").empty()) << ReadWholeFile(data.File("attribution.jsonl"));
    EXPECT_EQ(Journal(data.path(), "consent"), std::vector<std::string>{"TENJIN out"});
    EXPECT_EQ(Journal(data.path(), "start").size(), 1u);
    EXPECT_EQ(Occurrences(run.log, "[TENJIN] consent refused: events are not sent"), 1u) << run.log;
}

// The terminal shows warnings and errors that are news; the log file has every line the
// service layer writes, the expected ones of the desktop build included.
TEST(DefaultRun, TheTerminalLeavesOutTheDesktopBuildsExpectedLines) {
    TempDir data;
    const FaultRun run = ThreeLevels(data);
    ASSERT_TRUE(run.Clean());
    for (const char* line : {"[Ludokit] QSManager : Initialize !",
                             "[AB Testing] : ", "[ADJUST] you active adjust but you forget the AppToken",
                             "[Ludokit][CONFIG][Facebook] not init"}) {
        EXPECT_EQ(run.result.err.find(line), std::string::npos) << line << "\n" << run.result.err;
        EXPECT_NE(run.log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(run.result.err.find("[info]"), std::string::npos) << run.result.err;
    EXPECT_NE(run.result.err.find("failed at quit"), std::string::npos)
        << "a games API that is not there is news\n"
        << run.result.err;
}

// Where no sound device can be opened, ALSA's own lines go to the log and the terminal has the
// one line of the audio system. (With a device there is nothing to show at all.)
TEST(DefaultRun, AMissingSoundDeviceIsOneLine) {
    Xvfb xvfb;
    std::string why;
    if (!xvfb.StartHere(why)) GTEST_SKIP() << why;
    TempDir data;
    const FaultRun run = RunForFault({"--autoplay", "--max-seconds", "3", "--seed", "1", "--set",
                                      "AudioBackend=openal", "--set", "URL_PROD=http://127.0.0.1:9/v"},
                                     {}, data.path(), 120);
    ASSERT_TRUE(run.Clean());
    EXPECT_EQ(run.result.err.find("ALSA lib"), std::string::npos) << run.result.err;
    EXPECT_EQ(run.result.err.find("AL lib:"), std::string::npos) << run.result.err;
    if (run.result.err.find("using the null backend") != std::string::npos) {
        EXPECT_EQ(Occurrences(run.result.err, "audio:"), 1u) << run.result.err;
    }
}
