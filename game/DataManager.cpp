#include "game/DataManager.h"

#include <algorithm>

#include "engine/assets/Reflect.h"

DF_REFLECT(DataManager, "DataManager") { type.Base<ADataManager>(); }

DataManager::DataManager() : ADataManager("", 1) {}

void DataManager::Awake() {
    ADataManager::Awake();
    SetDataManager(engine::Ref<DataManager>(this));
}

int DataManager::GetLevel() const { return GetInt(LEVEL, DEFAULT_LEVEL); }

int DataManager::NextLevel() {
    const int next = GetLevel() + 1;
    SetInt(LEVEL, GetLevel() + 1);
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

void DataManager::UnlockNumCharacter(int num) { SetInt(std::string(NUMCHARACTER) + std::to_string(num), 1); }

bool DataManager::IsUnlockNumCharacter(int num) {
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
