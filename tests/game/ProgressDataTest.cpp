/*
 * Checks the player's stored progress: level, name, characters and the save event. DataManager
 * keeps these values in PlayerPrefs, and several tests read or write the raw keys to pin down the
 * stored form as well as the getters. Every test creates its Engine before calling MakeData, since
 * the component lives in the running engine. Only the restart test opens a preferences file, to
 * carry values from one engine to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/DataManager.h"

using namespace engine;

namespace {

// The reference points into the current engine's object, so it must not be used after that engine
// is gone.
DataManager& MakeData() { return *GameObject::Create("DataManager").AddComponent<DataManager>(); }

TEST(ProgressData, AFreshInstallStartsAtLevelOneWithDefaults) {
    Engine engine;
    DataManager& data = MakeData();
    EXPECT_EQ(QSBehaviour::dataManager().Get(), &data);
    EXPECT_EQ(data.GetLevel(), 1);
    EXPECT_EQ(data.GetPseudo(), "Player");
    EXPECT_EQ(data.GetNumCharacter(), -1);
    EXPECT_EQ(data.NextLevel(), 2);
    // NextLevel both returns the new level and stores it. The key is LEVEL followed by the version
    // 1.
    EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1", 0), 2) << "stored under the key and version";
}

TEST(ProgressData, PrevLevelNeverGoesBelowOne) {
    Engine engine;
    DataManager& data = MakeData();
    const std::pair<int, int> cases[] = {{1, 1}, {2, 1}, {5, 4}};
    for (const auto& [from, to] : cases) {
        data.SetInt(DataManager::LEVEL, from);
        EXPECT_EQ(data.PrevLevel(), to) << "from " << from;
        EXPECT_EQ(data.GetLevel(), to);
    }
}

TEST(ProgressData, StoredLevelsOutOfRangeAreReadAsOneWithOneLineAndTheTopSaturates) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas capture nothing. It runs only once the case's
        // engine exists.
        void (*store)();
        int read;            // GetLevel
        int next;            // NextLevel after it
        const char* logged;  // a part of the one line; nullptr: none
    };
    const Case cases[] = {
        {"zero", [] { PlayerPrefs::SetInt("LEVEL1", 0); }, 1, 2, "LEVEL1 is 0, below 1; read as level 1"},
        {"negative", [] { PlayerPrefs::SetInt("LEVEL1", -7); }, 1, 2, "below 1"},
        {"a float", [] { PlayerPrefs::SetFloat("LEVEL1", 3.5f); }, 1, 2,
         "LEVEL1 is not a whole number (the float 3.5"},
        {"text", [] { PlayerPrefs::SetString("LEVEL1", "ten"); }, 1, 2, "not a whole number (text)"},
        {"the top", [] { PlayerPrefs::SetInt("LEVEL1", std::numeric_limits<int>::max()); },
         std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The error is reported once a run, so each case needs an engine of its own to see its
        // line.
        Engine engine;
        DataManager& data = MakeData();
        c.store();
        LogCapture log;
        for (int i = 0; i < 50; ++i) EXPECT_EQ(data.GetLevel(), c.read);
        EXPECT_EQ(log.Count(LogLevel::Error), c.logged ? 1u : 0u) << "once a run, not at every read";
        // EXPECT_EQ does not stop the test, so the empty check keeps entries()[0] valid when the
        // line is absent.
        if (c.logged && !log.entries().empty()) {
            EXPECT_NE(log.entries()[0].message.find(c.logged), std::string::npos) << log.entries()[0].message;
        }
        // A bad value counts as level 1, so the next level, 2, overwrites it in the store. The
        // largest int stays as it is, since adding one would overflow.
        EXPECT_EQ(data.NextLevel(), c.next);
        EXPECT_EQ(PlayerPrefs::GetInt("LEVEL1", 0), c.next);
    }
}

TEST(ProgressData, CharacterZeroIsAlwaysUnlockedAndOthersOnceUnlocked) {
    Engine engine;
    DataManager& data = MakeData();
    EXPECT_TRUE(data.IsUnlockNumCharacter(0));
    EXPECT_FALSE(data.IsUnlockNumCharacter(3));
    data.UnlockNumCharacter(3);
    // The key is NUMCHARACTER, then the character 3, then the version 1.
    EXPECT_EQ(PlayerPrefs::GetInt("NUMCHARACTER31", 0), 1);
    EXPECT_TRUE(data.IsUnlockNumCharacter(3));
    data.SetNumCharacter(3);
    data.SetPseudo("Ada");
    EXPECT_EQ(data.GetNumCharacter(), 3);
    EXPECT_EQ(data.GetPseudo(), "Ada");
}

TEST(ProgressData, TheLevelSurvivesARestart) {
    // The process id keeps test processes running side by side from sharing one file.
    const std::filesystem::path file =
        std::filesystem::path(testing::TempDir()) / ("progress-" + std::to_string(::getpid()) + ".sqlite3");
    std::filesystem::remove(file);
    {
        // The scope ends the first engine before the second opens the same file. Two steps from
        // level 1 leave 3 to be read back.
        Engine engine;
        PlayerPrefs::OpenFile(file);
        DataManager& data = MakeData();
        data.NextLevel();
        data.NextLevel();
        engine.Quit();
    }
    {
        Engine engine;
        PlayerPrefs::OpenFile(file);
        EXPECT_EQ(MakeData().GetLevel(), 3);
    }
    std::filesystem::remove(file);
}

TEST(ProgressData, SaveIsRaisedWhenTheAppGoesToTheBackgroundAndWhenItQuits) {
    Engine engine;
    DataManager& data = MakeData();
    int saves = 0;
    // Starts as true so that the last check fails if no save ever clears it.
    bool quittingAtSave = true;
    data.onSave.Add([&] {
        ++saves;
        quittingAtSave = data.isQuitting;
    });
    engine.SetApplicationPaused(true);
    EXPECT_EQ(saves, 1);
    engine.SetApplicationPaused(false);
    EXPECT_EQ(saves, 1) << "resuming saves nothing";
    engine.Quit();
    EXPECT_EQ(saves, 2);
    EXPECT_FALSE(quittingAtSave) << "the save comes before the quitting flag";
}

}  // namespace
