/*
 * Checks where the service configuration gets its values and how bad ones are reported: resource
 * files, command-line settings, stored secrets and an import from the games API. The resource and
 * secret tests call the code inside the test process, while the command-line and import tests
 * start the program and judge its exit code, its output and the files it leaves. Import tests use
 * two temporary folders, one for a copy of the shipped configuration and one for the run's data,
 * which shows that tokens land in the second and stay out of the first.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/CheckResources.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"
#include "services/ServiceSecrets.h"
#include "tests/services/ServiceHarness.h"
#include "tests/support/GamesApiServer.h"
#include "tests/support/RunProgram.h"

using namespace servicetest;
using dropfort::test::DropfortBinary;
using dropfort::test::GamesApiServer;
using dropfort::test::RunProgram;
using nlohmann::json;

namespace {

const std::string BAD_CONFIG = std::string(DROPFORT_FIXTURES_DIR) + "/services/BadConfig";

// A file that cannot be opened reads as an empty string, which json::parse then rejects by
// throwing.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ServiceConfig, ConfigurationFileErrorsNameTheFileAndTheField) {
    engine::Engine engine;
    engine::LogCapture log;
    // Each line gives the file, the path to the field and the reason; "[0]" is the index of the
    // faulty element in its array. The list is compared whole, so the order counts and the valid
    // Good resource must add no line.
    const std::vector<std::string> expected = {
        "BadFlags.asset.json: activeLogs: unknown flag \"Everything\" (expected LKResourceLoad, LKRequests "
        "or "
        "ApplovinMax)",
        "BadNotification.asset.json: NotificationsAuto: [0]: minutes: expected a number",
        "UnknownField.asset.json: InterstitialIntervall: unknown field",
        "WrongType.asset.json: InterstitialInterval: expected a number",
    };
    EXPECT_EQ(engine::CheckResources(BAD_CONFIG), expected);

    engine::Resources::SetRoot(BAD_CONFIG);
    // The wrong type that CheckResources reports makes Load return nothing, not an object with the
    // remaining fields filled in.
    EXPECT_FALSE(engine::Resources::Load<QSConfig>("WrongType"));
    const auto good = engine::Resources::Load<QSConfig>("Good");
    ASSERT_TRUE(good);
    // The named flags in the file are combined with a bitwise or, so both bits must be set and no
    // other.
    EXPECT_EQ(good->activeLogs, QSLogCategories::LKRequests | QSLogCategories::ApplovinMax);
    EXPECT_EQ(good->InterstitialInterval, 30.0f);
    EXPECT_TRUE(good->BannerDisplayOnInit) << "fields the file leaves out keep their construction values";
    EXPECT_EQ(good->ABVersion, 1);
    EXPECT_TRUE(good->MmpAdjust && good->MmpTenjin && good->ABDebugLog);
}

TEST(ServiceConfig, ShippedConfigurationKeepsNoSecret) {
    const json shipped =
        json::parse(ReadText(std::string(DROPFORT_RESOURCES_DIR) + "/QSConfigData.asset.json"));
    // The fields may be absent or present, but not filled: value() returns "" for a missing field,
    // which passes like an empty one.
    for (const char* secret : {"MmpAdjustAppToken", "FbClientToken"})
        EXPECT_EQ(shipped.value(secret, ""), "") << secret;
}

TEST(ServiceConfig, ProgramTakesConfigurationFieldsOnItsCommandLineAsTheirTypes) {
    TempDir data;
    struct Case {
        std::string set;
        int exitCode;
    };
    // The text after "=" is read by the field's own type: a number, an array of text, flags by
    // name or a boolean. A value that does not fit, such as "soon" for the interval, ends the
    // program with exit code 2 instead of being ignored.
    const Case cases[] = {
        {"InterstitialInterval=0", 0},      {"ABSamples=[\"a\",\"b\"]", 0},
        {"activeLogs=[\"LKRequests\"]", 0}, {"InterstitialInterval=soon", 2},
        {"activeLogs=[\"Everything\"]", 2}, {"BannerDisplayOnInit=maybe", 2},
    };
    for (const Case& c : cases) {
        // The production base is set to loopback port 9, so these runs do not send to whatever
        // listens at the default base. The short time limit ends the runs whose value is accepted.
        const auto run = RunProgram(DropfortBinary(),
                                    {"--headless", "--max-seconds", "0.1", "--data-dir", data.path().string(),
                                     "--set", "URL_PROD=http://127.0.0.1:9/v", "--set", c.set});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.set << ": " << run.err;
    }
}

// A test prepares the secrets file in a temporary data folder, calls Load, and reads the outcome
// through engine::Settings, as the services would.
class ServiceSecretsTest : public ::testing::Test {
protected:
    // Loads the folder's secrets into the run's overrides, as the program does before it makes
    // its engine, and hands them to the engine.
    void Load() {
        // The order matters: Load first adds the stored secrets to `run`, and the engine is then
        // given the combined result.
        ServiceSecrets::Load(data, run);
        engine::Settings::UseOverrides(engine, run);
    }
    TempDir folder;
    // Built from the folder's path, so it has to be declared after `folder`; members are
    // constructed in declaration order.
    engine::DataFolder data{folder.path()};
    engine::Engine engine;
    engine::SettingOverrides run;
};

TEST_F(ServiceSecretsTest, StoredSecretsBecomeSettingsUnlessTheRunGaveItsOwn) {
    engine::LogCapture log;
    ASSERT_TRUE(ServiceSecrets::Store(data, "SDK_KEY", "stored-sdk-secret"));
    ASSERT_TRUE(ServiceSecrets::Store(data, "MmpAdjustAppToken", "stored-app-secret"));
    ASSERT_TRUE(ServiceSecrets::Store(data, "API_KEY", "stored-api-secret"));
    struct stat st {};
    // The mask drops the file type bits that st_mode also holds, leaving the permissions. 0600
    // lets the owner alone read and write the file.
    ASSERT_EQ(::stat(data.File(ServiceSecrets::FILE_NAME).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Set before Load, so Load finds API_KEY already taken: "run-api-secret" stays and
    // "stored-api-secret" gives way, while the other two names come from the file.
    ASSERT_EQ(run.Set("API_KEY", "run-api-secret"), "");
    Load();
    EXPECT_EQ(engine::Settings::GetString("SDK_KEY"), "stored-sdk-secret");
    EXPECT_EQ(engine::Settings::GetString("API_KEY"), "run-api-secret");
    EXPECT_EQ(engine::Settings::GetString("MmpAdjustAppToken"), "stored-app-secret");
    // All the values used above contain the word "secret", so one search catches any of them in a
    // message.
    for (const auto& e : log.entries()) EXPECT_EQ(e.message.find("secret"), std::string::npos) << e.message;
}

TEST_F(ServiceSecretsTest, ASecretThatIsNotUtf8IsKeptWithReplacementCharactersAndTheOthersStay) {
    ASSERT_TRUE(ServiceSecrets::Store(data, "SDK_KEY", "kept-sdk-secret"));
    // The byte 0xFF cannot occur in UTF-8. Store still succeeds, and the value reads back with
    // U+FFFD in its place, which is the three bytes EF BF BD; the key stored before it is
    // unaffected.
    EXPECT_TRUE(ServiceSecrets::Store(data, "FbClientToken", "token\xff"));
    Load();
    EXPECT_EQ(engine::Settings::GetString("SDK_KEY"), "kept-sdk-secret");
    EXPECT_EQ(engine::Settings::GetString("FbClientToken"), "token\xEF\xBF\xBD");
}

TEST_F(ServiceSecretsTest, DamagedSecretsAreReportedByNameOnly) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(data.File(ServiceSecrets::FILE_NAME))
        << R"({"SDK_KEY": 12345678, "API_KEY": "good-api-secret"})";
    engine::LogCapture log;
    Load();
    EXPECT_EQ(engine::Settings::GetString("API_KEY"), "good-api-secret");
    EXPECT_EQ(engine::Settings::GetString("SDK_KEY"), DROPFORT_SDK_KEY);  // the bad one is not taken
    // The report names the key and the kind of problem; the number itself must not reach the log.
    EXPECT_EQ(log.Count("SDK_KEY is not text"), 1u);
    EXPECT_FALSE(log.Contains("12345678"));

    std::ofstream(data.File(ServiceSecrets::FILE_NAME)) << "not json";
    // Cleared so that the count below covers the second Load alone. Text that is not JSON gives
    // one error for the whole file, not one for each name.
    log.Clear();
    Load();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

// `dropfort --import-config` against the local games API.
class ImportConfig : public ::testing::Test {
protected:
    // Works on a copy, so an import rewrites the temporary file and not the shipped one. The
    // folder is made first because copy_file does not create missing parent folders.
    ImportConfig() {
        std::filesystem::create_directories(resources.path());
        std::filesystem::copy_file(std::string(DROPFORT_RESOURCES_DIR) + "/QSConfigData.asset.json",
                                   ConfigFile());
    }
    std::filesystem::path ConfigFile() const { return resources.File("QSConfigData.asset.json"); }
    json Config() const { return json::parse(ReadText(ConfigFile())); }
    // With no secrets file the result is an empty object, so callers can use value() with a
    // fallback and need no check of their own.
    json Secrets() const {
        const auto file = data.File(ServiceSecrets::FILE_NAME);
        return std::filesystem::exists(file) ? json::parse(ReadText(file)) : json::object();
    }
    // The game id is passed on exactly as given, so an empty id or one containing "../" reaches
    // the program unchanged.
    dropfort::test::ProgramResult Import(const std::string& base, const std::string& game) {
        return RunProgram(DropfortBinary(),
                          {"--import-config", "--resources", resources.path().string(), "--data-dir",
                           data.path().string(), "--set", "URL_PROD=" + base, "--set", "gameQsId=" + game});
    }

    GamesApiServer server{
        {"--settings", std::string(DROPFORT_FIXTURES_DIR) + "/services/games-settings.json"}};
    TempDir resources;
    TempDir data;
};

TEST_F(ImportConfig, FillsTheImportedFieldsAndKeepsTheTokensOutOfTheResources) {
    ASSERT_TRUE(server.started());
    const json before = Config();
    const auto run = Import(server.baseUrl(), "puzzle-fort");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json after = Config();
    // The two token fields are expected to be empty here; their real values are looked up in the
    // secrets file below. The comparison covers the JSON type as well, so appleId must be text and
    // MmpAdjust a boolean.
    const std::vector<std::pair<const char*, json>> imported = {
        {"gameQsId", "puzzle-fort"},
        {"Name", "Puzzle Fort"},
        {"FbAppId", "fb-77"},
        {"appleId", "1234567"},
        {"AndroidInterstitial", "local-puzzle-fort-android-interstitial"},
        {"AndroidRewarded", "local-puzzle-fort-android-rewarded"},
        {"AndroidBanner", "local-puzzle-fort-android-banner"},
        {"IosBanner", "local-puzzle-fort-ios-banner"},
        {"AmazonAndroidAppID", "local-puzzle-fort-aps-android"},
        {"AmazonIosRewarded", "local-puzzle-fort-aps-ios-rewarded"},
        {"AdMobAndroidAppId", "local-puzzle-fort-admob-android"},
        {"MmpAdjust", true},
        {"MmpTenjin", false},
        {"MmpAdjustAppToken", ""},
        {"FbClientToken", ""},
    };
    for (const auto& [field, value] : imported) EXPECT_EQ(after[field], value) << field;
    // Fields that the import does not supply must keep the values they had before the run.
    for (const char* kept : {"InterstitialInterval", "SoundMusic", "ABSamples", "activeLogs"})
        EXPECT_EQ(after[kept], before[kept]) << kept;

    const json secrets = Secrets();
    EXPECT_EQ(secrets.value("MmpAdjustAppToken", ""), "adjust-app-secret");
    EXPECT_EQ(secrets.value("FbClientToken", ""), "fb-client-secret");
    for (const std::string& text : {run.out, run.err, ReadText(data.File("dropfort.log"))}) {
        EXPECT_EQ(text.find("adjust-app-secret"), std::string::npos) << text;
        EXPECT_EQ(text.find("fb-client-secret"), std::string::npos) << text;
    }

    // An inactive first service leaves no token behind.
    ASSERT_EQ(Import(server.baseUrl(), "no-adjust").exitCode, 0);
    EXPECT_EQ(Config()["MmpAdjust"], false);
    // The fallback "?" differs from the expected empty text, so the key must still exist with its
    // token blanked; a missing key would fail. The import reuses the same data folder, where the
    // earlier run had stored a token.
    EXPECT_EQ(Secrets().value("MmpAdjustAppToken", "?"), "");
}

TEST_F(ImportConfig, ImportedTokenStartsTheFirstAttributionServiceInTheNextRunWithoutBeingWritten) {
    ASSERT_TRUE(server.started());
    ASSERT_EQ(Import(server.baseUrl(), "puzzle-fort").exitCode, 0);
    // This run is given no resources folder, so the data folder it shares with the import is what
    // carries the token over.
    const auto run = RunProgram(
        DropfortBinary(), {"--headless", "--max-seconds", "3", "--data-dir", data.path().string(), "--set",
                           "SDK_KEY=sdk-key-secret", "--set", "URL_PROD=" + server.baseUrl()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    bool adjustStarted = false;
    // The journal holds one JSON object on each line, so it is parsed line by line.
    std::istringstream journal(ReadText(data.File("attribution.jsonl")));
    for (std::string line; std::getline(journal, line);) {
        const json j = json::parse(line);
        if (j.value("service", "") == "ADJUST" && j.value("kind", "") == "start") adjustStarted = true;
    }
    EXPECT_TRUE(adjustStarted);
    // The key given on the command line is searched for too, since it must stay out of the output
    // and files just like the imported token.
    for (const std::string& text :
         {run.out, run.err, ReadText(data.File("dropfort.log")), ReadText(data.File("attribution.jsonl"))}) {
        EXPECT_EQ(text.find("adjust-app-secret"), std::string::npos);
        EXPECT_EQ(text.find("sdk-key-secret"), std::string::npos);
    }
}

TEST_F(ImportConfig, FailuresLeaveTheFileAsItWas) {
    ASSERT_TRUE(server.started());
    // The raw text is kept, not the parsed JSON, so even a rewrite that changed nothing but the
    // layout would be noticed.
    const std::string before = ReadText(ConfigFile());
    struct Case {
        std::string base, game;
        int exitCode;
        const char* message;
    };
    // A missing game id gives exit code 2, an import that was tried and failed gives 1. Both names
    // in "puzzle-fort/../no-adjust" are games that import successfully on their own, so the
    // failure shows that the id is not followed as a path.
    const Case cases[] = {
        {server.baseUrl(), "", 2, "Please enter Game Qs Id."},
        {server.baseUrl(), "unknown-game", 1,
         "Impossible to import config. Check your Game Qs Id or your connection."},
        {server.baseUrl(), "unnamed", 1, "Impossible to import config."},
        {server.baseUrl(), "bad-types", 1, "Impossible to import config."},
        {server.baseUrl(), "puzzle-fort/../no-adjust", 1, "Impossible to import config."},
        {"http://127.0.0.1:9/v", "puzzle-fort", 1, "Impossible to import config."},
    };
    for (const Case& c : cases) {
        const auto run = Import(c.base, c.game);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.game << ": " << run.err;
        // The message is searched for as a part of the output. The short text is also the
        // beginning of the longer one, so just the unknown-game row insists on the hint about the
        // id and the connection.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.game << ": " << run.err;
        EXPECT_EQ(ReadText(ConfigFile()), before) << c.game;
    }
}

}  // namespace
