/*
 * Checks a typed key-value layer over PlayerPrefs, in which a component's prefix and version
 * become part of each stored key. Values are written through the component and often read back
 * through PlayerPrefs directly, which pins down the stored key and format as well as the round
 * trip. Two components with different prefixes share one store, which shows both that their keys
 * are separate and that a forced DeleteAll reaches everything. The last test writes to a file
 * under one engine and reads it under a second.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/PlayerPrefs.h"
#include "foundation/ADataManager.h"

using namespace engine;

namespace {

// With an empty prefix and version 1, a stored key is just the name followed by "1".
struct Progress : ADataManager {
    Progress() : ADataManager("", 1) {}
};

struct Versioned : ADataManager {
    Versioned() : ADataManager("QS_", 12) {}
};

struct Character {
    std::string name;
    int level = 0;
    std::vector<float> scores;
    bool operator==(const Character&) const = default;
};
// Generates the conversions that GetObject and SetObject need. Reading requires all three fields,
// so an object without one of them throws.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Character, name, level, scores)

class ADataManagerTest : public ::testing::Test {
protected:
    // Declared first because members are built in order, and the initializers below create game
    // objects that need a living engine.
    Engine engine;
    Progress* data = GameObject::Create("DataManager").AddComponent<Progress>();
    Versioned* services = GameObject::Create("QSDataManager").AddComponent<Versioned>();
};

TEST_F(ADataManagerTest, StoredKeyIsPrefixKeyAndVersion) {
    EXPECT_EQ(data->GetKey("LEVEL"), "LEVEL1");
    // No separator stands between name and version, so "NUMCHARACTER3" with version 1 ends in
    // "31", the same key that "NUMCHARACTER" would have under version 31.
    EXPECT_EQ(data->GetKey("NUMCHARACTER3"), "NUMCHARACTER31");
    EXPECT_EQ(data->GetKey(""), "1");
    EXPECT_EQ(services->GetKey("SOUND"), "QS_SOUND12");

    data->SetInt("LEVEL", 7);
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1", -1), 7);
    EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL"));
    EXPECT_TRUE(data->HasKey("LEVEL"));
    EXPECT_FALSE(services->HasKey("LEVEL")) << "another prefix and version is another key";
    data->DeleteKey("LEVEL");
    EXPECT_FALSE(PlayerPrefs::HasKey("LEVEL1"));
}

TEST_F(ADataManagerTest, BoolsAreTheIntsOneAndZero) {
    struct Case {
        const char* what;
        int stored;  // -1: nothing stored
        bool defaultValue;
        bool expected;
    };
    for (const Case& c : {Case{"missing, default true", -1, true, true},
                          Case{"missing, default false", -1, false, false}, Case{"one", 1, false, true},
                          Case{"zero", 0, true, false}, Case{"two reads as false", 2, true, false}}) {
        // Clears what the previous case stored; otherwise a case marked -1 would find that value
        // and not its default.
        data->DeleteKey("VIBRATION");
        if (c.stored >= 0) data->SetInt("VIBRATION", c.stored);
        EXPECT_EQ(data->GetBool("VIBRATION", c.defaultValue), c.expected) << c.what;
    }
    data->SetBool("VIBRATION", true);
    EXPECT_EQ(data->GetInt("VIBRATION", 0), 1);
    data->SetBool("VIBRATION", false);
    EXPECT_EQ(PlayerPrefs::GetInt("VIBRATION1", -1), 0);
}

TEST_F(ADataManagerTest, GettersGiveTheDefaultForMissingEntriesAndOtherKinds) {
    EXPECT_EQ(data->GetInt("COINS", 5), 5);
    EXPECT_FLOAT_EQ(data->GetFloat("VOLUME", 0.5f), 0.5f);
    EXPECT_EQ(data->GetString("PSEUDO", "guest"), "guest");
    data->SetFloat("VOLUME", 0.25f);
    data->SetString("PSEUDO", "Ana");
    EXPECT_FLOAT_EQ(data->GetFloat("VOLUME", 1), 0.25f);
    EXPECT_EQ(data->GetString("PSEUDO", ""), "Ana");
    // The entry exists but holds another kind, so the getter gives the default, 9, and does not
    // convert 0.25.
    EXPECT_EQ(data->GetInt("VOLUME", 9), 9) << "a float entry read as an int";
    EXPECT_EQ(data->GetString("VOLUME", "none"), "none");
}

TEST_F(ADataManagerTest, ObjectsAreStoredAsCompactJsonText) {
    const Character hero{"Ana", 3, {1.5f, 2}};
    data->SetObject("HERO", hero);
    // The keys come out in alphabetical order, not in the order of the struct, and the whole float
    // 2 is written as 2.0. Saved entries have this exact form.
    EXPECT_EQ(PlayerPrefs::GetString("HERO1"), R"({"level":3,"name":"Ana","scores":[1.5,2.0]})");
    EXPECT_EQ(data->GetObject<Character>("HERO", "{}"), hero);

    const auto empty = data->GetObject<std::map<std::string, int>>("UNLOCKS", "{}");
    EXPECT_TRUE(empty.empty()) << "a missing entry parses the caller's default text";

    data->SetArray<int>("SKINS", {3, 1});
    EXPECT_EQ(PlayerPrefs::GetString("SKINS1"), "[3,1]");
    EXPECT_EQ(data->GetArray<int>("SKINS", "[]"), (std::vector<int>{3, 1}));
}

TEST_F(ADataManagerTest, TextThatIsNotJsonForTheTypeFailsToParse) {
    data->SetString("HERO", "{not json");
    EXPECT_THROW(data->GetObject<Character>("HERO", "{}"), nlohmann::json::exception);
    // Valid JSON this time, but the name is a number and the other fields are absent, so the
    // failure comes from the conversion to Character, not from the parser.
    data->SetString("HERO", R"({"name": 3})");
    EXPECT_THROW(data->GetObject<Character>("HERO", "{}"), nlohmann::json::exception);
}

TEST_F(ADataManagerTest, DeleteAllOnlyWhenForcedAndThenEverything) {
    data->SetInt("LEVEL", 2);
    services->SetString("LANGUAGE", "fr");
    // Written without any component, so no prefix or version marks it; DeleteAll(true) must remove
    // it all the same.
    PlayerPrefs::SetInt("written.elsewhere", 1);
    data->DeleteAll(false);
    EXPECT_TRUE(data->HasKey("LEVEL"));
    EXPECT_TRUE(services->HasKey("LANGUAGE"));
    data->DeleteAll(true);
    EXPECT_FALSE(data->HasKey("LEVEL"));
    EXPECT_FALSE(services->HasKey("LANGUAGE")) << "the other data component's entries go too";
    EXPECT_FALSE(PlayerPrefs::HasKey("written.elsewhere"));
}

TEST(ADataManagerRestart, ValuesSurviveARestart) {
    // The process id in the name keeps test programs running side by side out of each other's
    // file. The remove below clears a leftover from an earlier process with the same id.
    const auto file = std::filesystem::temp_directory_path() /
                      ("dropfort-adata-" + std::to_string(::getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    {
        Engine engine;
        PlayerPrefs::OpenFile(file);
        auto* data = GameObject::Create("DataManager").AddComponent<Progress>();
        data->SetInt("LEVEL", 12);
        data->SetBool("SOUND", false);
        data->SetFloat("VOLUME", 0.75f);
        data->SetObject("HERO", Character{"Bo", 1, {}});
        // Asks for the save explicitly while the engine is still alive. The block then destroys
        // that engine, so the second one has to get its values from the file.
        data->ForceSave();
    }
    {
        Engine engine;
        PlayerPrefs::OpenFile(file);
        auto* data = GameObject::Create("DataManager").AddComponent<Progress>();
        // The defaults passed here differ from the stored values, so a getter that found nothing
        // would fail the check.
        EXPECT_EQ(data->GetInt("LEVEL", 0), 12);
        EXPECT_FALSE(data->GetBool("SOUND", true));
        EXPECT_FLOAT_EQ(data->GetFloat("VOLUME", 0), 0.75f);
        EXPECT_EQ(data->GetObject<Character>("HERO", "{}"), (Character{"Bo", 1, {}}));
    }
    std::filesystem::remove(file);
}

}  // namespace
