#pragma once
// Base of the persistent data components. Each logical key is stored under
// prefix + key + decimal version ("LEVEL" is stored as LEVEL1 with prefix "" and version 1), so
// a new version or prefix makes the old entries invisible (nothing migrates or deletes them).
//
// Values: ints and floats as the preferences' own entries, bools as the ints 1 and 0, strings
// as strings, objects as the compact JSON text of the object in a string entry. Nothing is
// cached: every call goes to engine::PlayerPrefs, whose writes are durable when they return.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "foundation/QSBehaviour.h"

class ADataManager : public QSBehaviour {
public:
    DF_REFLECTED(ADataManager);

    // The stored key of `key`.
    std::string GetKey(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    // With `forceDeletion`, removes every entry of the preferences, also those of other prefixes
    // and of other code; without it, does nothing.
    void DeleteAll(bool forceDeletion);
    // Asks the preferences to be on storage now.
    void ForceSave();

    int GetInt(std::string_view key, int defaultValue) const;
    void SetInt(std::string_view key, int value);
    // True only when the entry holds exactly 1 (a missing one reads as `defaultValue`).
    bool GetBool(std::string_view key, bool defaultValue) const;
    void SetBool(std::string_view key, bool value);
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, const std::string& value) const;
    void SetString(std::string_view key, std::string_view value);

    // Parses the entry (or, when there is none, the JSON text `value`) into a T. Text that is not
    // JSON for a T throws the JSON library's error.
    template <class T>
    T GetObject(std::string_view key, const std::string& value) const {
        return engine::ReadJson(GetString(key, value)).template get<T>();
    }
    template <class T>
    void SetObject(std::string_view key, const T& value) {
        SetString(key, nlohmann::json(value).dump());
    }
    // Arrays take the same JSON form as objects.
    template <class T>
    std::vector<T> GetArray(std::string_view key, const std::string& value) const {
        return GetObject<std::vector<T>>(key, value);
    }
    template <class T>
    void SetArray(std::string_view key, const std::vector<T>& value) {
        SetObject(key, value);
    }

protected:
    // Both data components construct with ("", 1).
    ADataManager(std::string p, int v);

private:
    int _version = 1;
    std::string _prefix = "";
};
