#pragma once
// The game's preferences: a static facade over the Preferences store of the current engine.
// Until Open is called the store is in memory only; Open chooses the file, and the entries of
// the file then replace whatever was set in memory before (nothing set before Open is kept).
// Main thread only; needs a current engine.
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/platform/Preferences.h"

namespace engine {

class DataFolder;

struct PlayerPrefs {
    // The store in Preferences::FILE_NAME of `folder` (in memory when the folder is not ready).
    static void Open(const DataFolder& folder, PreferencesOptions options = {});
    // The store in `file`.
    static void OpenFile(const std::filesystem::path& file, PreferencesOptions options = {});
    // Back to a fresh store in memory only (closes the file).
    static void Close();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // See Preferences::Save.
    static bool Save();

    // The store itself.
    static Preferences& Store();
};

}  // namespace engine
