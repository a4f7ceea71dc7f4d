/*
 * Reads and writes the player's progress through the base class's keyed store, and raises onSave
 * when the app pauses or quits. GetLevel turns whatever is stored into a level of at least 1;
 * NextLevel and PrevLevel start from it, so they replace a bad entry with a valid one.
 */
#include "game/DataManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

DF_REFLECT(DataManager, "DataManager") { type.Base<ADataManager>(); }

DataManager::DataManager() : ADataManager("", 1) {}

void DataManager::Awake() {
    ADataManager::Awake();
    SetDataManager(engine::Ref<DataManager>(this));
}

int DataManager::GetLevel() const {
    constexpr int NONE = std::numeric_limits<int>::min();
    const int stored = GetInt(LEVEL, NONE);
    if (stored >= DEFAULT_LEVEL) return stored;
    // GetInt also gives NONE for an entry of another type, so HasKey tells a fresh install, which
    // is no error, from a bad entry.
    if (stored == NONE && !HasKey(LEVEL)) return DEFAULT_LEVEL;
    if (!_badLevelLogged) {
        _badLevelLogged = true;
        const std::string key = GetKey(LEVEL);
        // Stays NaN when the entry is not a float either, which the message then reports as text.
        const float asFloat = GetFloat(LEVEL, std::numeric_limits<float>::quiet_NaN());
        if (stored == NONE)
            engine::Log::Error(
                "[DataManager] the stored " + key + " is not a whole number (" +
                    (std::isnan(asFloat) ? std::string("text") : "the float " + std::to_string(asFloat)) +
                    "); read as level 1",
                this);
        else
            engine::Log::Error("[DataManager] the stored " + key + " is " + std::to_string(stored) +
                                   ", below 1; read as level 1",
                               this);
    }
    return DEFAULT_LEVEL;
}

int DataManager::NextLevel() {
    const int level = GetLevel();
    // Adding 1 to the largest int would overflow, which is undefined for signed numbers.
    const int next = level == std::numeric_limits<int>::max() ? level : level + 1;
    SetInt(LEVEL, next);
    return next;
}

int DataManager::PrevLevel() {
    const int prev = std::max(GetLevel() - 1, DEFAULT_LEVEL);
    SetInt(LEVEL, prev);
    return prev;
}

std::string DataManager::GetPseudo() const { return GetString(PSEUDO, "Player"); }

void DataManager::SetPseudo(const std::string& pseudo) { SetString(PSEUDO, pseudo); }

int DataManager::GetNumCharacter() const { return GetInt(NUMCHARACTER, -1); }

void DataManager::SetNumCharacter(int num) { SetInt(NUMCHARACTER, num); }

// Unlocks have one entry per character: 3 uses the logical key NUMCHARACTER3.
void DataManager::UnlockNumCharacter(int num) { SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1); }

bool DataManager::IsUnlockNumCharacter(int num) {
    // This makes the query write to the store, so it cannot be const like the other getters.
    UnlockNumCharacter(0);
    return GetInt(std::string(NUMCHARACTER) + std::to_string(num), 0) == 1;
}

void DataManager::OnApplicationPause(bool paused) {
    if (paused) onSave.Invoke();
}

// Replaces the base quit step: the save comes before the quitting flag.
void DataManager::OnApplicationQuit() {
    onSave.Invoke();
    isQuitting = true;
}
