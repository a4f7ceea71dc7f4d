/*
 * A thin layer over the preferences: each access by key first builds the stored key with GetKey,
 * then makes one call. Bools go through the int methods, so they share the int entries. DeleteAll
 * and ForceSave bypass GetKey and act on the preferences as a whole.
 */
#include "foundation/ADataManager.h"

#include "engine/assets/Reflect.h"
#include "engine/platform/PlayerPrefs.h"

using engine::PlayerPrefs;

DF_REFLECT(ADataManager, "ADataManager") { type.Base<QSBehaviour>(); }

ADataManager::ADataManager(std::string p, int v) : _version(v), _prefix(std::move(p)) {}

// Prefix "A_", key "LEVEL" and version 2 give "A_LEVEL2". Changing this format leaves values
// already stored out of reach.
std::string ADataManager::GetKey(std::string_view key) const {
    std::string out = _prefix;
    out += key;
    out += std::to_string(_version);
    return out;
}

bool ADataManager::HasKey(std::string_view key) const { return PlayerPrefs::HasKey(GetKey(key)); }

void ADataManager::DeleteKey(std::string_view key) { PlayerPrefs::DeleteKey(GetKey(key)); }

void ADataManager::DeleteAll(bool forceDeletion) {
    if (forceDeletion) PlayerPrefs::DeleteAll();
}

void ADataManager::ForceSave() { PlayerPrefs::Save(); }

int ADataManager::GetInt(std::string_view key, int defaultValue) const {
    return PlayerPrefs::GetInt(GetKey(key), defaultValue);
}

void ADataManager::SetInt(std::string_view key, int value) { PlayerPrefs::SetInt(GetKey(key), value); }

bool ADataManager::GetBool(std::string_view key, bool defaultValue) const {
    // The default is turned into 1 or 0 so that a missing entry passes the same test; a stored 2
    // reads as false.
    return GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ADataManager::SetBool(std::string_view key, bool value) { SetInt(key, value ? 1 : 0); }

float ADataManager::GetFloat(std::string_view key, float defaultValue) const {
    return PlayerPrefs::GetFloat(GetKey(key), defaultValue);
}

void ADataManager::SetFloat(std::string_view key, float value) { PlayerPrefs::SetFloat(GetKey(key), value); }

std::string ADataManager::GetString(std::string_view key, const std::string& value) const {
    return PlayerPrefs::GetString(GetKey(key), value);
}

void ADataManager::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(GetKey(key), value);
}
