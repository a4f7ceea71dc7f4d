#pragma once
// The player's progress between runs: the current level (which chooses the map and is reported
// when a level starts), a player name and the selected and unlocked characters. Every entry is
// stored under its logical key followed by "1" (prefix "", version 1): LEVEL1, PSEUDO1, ...
#include <string>

#include "engine/core/Event.h"
#include "foundation/ADataManager.h"

class DataManager : public ADataManager {
public:
    DF_REFLECTED(DataManager);
    // The first of the game's components to be created, so that its slot is filled for them.
    static constexpr int EXECUTION_ORDER = -6;

    static constexpr const char* PSEUDO = "PSEUDO";
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* NUMCHARACTER = "NUMCHARACTER";
    static constexpr int DEFAULT_LEVEL = 1;

    DataManager();

    // Raised when the app goes to the background and when it quits. Nothing listens by default.
    engine::Event<> onSave;

    // 1-based; 1 on a fresh install. A stored level below 1, or one stored as another type, is
    // read as 1 (logged once a run).
    int GetLevel() const;
    // Stores and returns the level + 1 (the last level stays the last).
    int NextLevel();
    // Stores and returns the level - 1, never below DEFAULT_LEVEL.
    int PrevLevel();
    std::string GetPseudo() const;
    void SetPseudo(const std::string& pseudo);
    // -1: none selected.
    int GetNumCharacter() const;
    void SetNumCharacter(int num);
    void UnlockNumCharacter(int num);
    // Marks character 0 unlocked first, so it always counts as unlocked.
    bool IsUnlockNumCharacter(int num);

protected:
    void Awake() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    mutable bool _badLevelLogged = false;
};
