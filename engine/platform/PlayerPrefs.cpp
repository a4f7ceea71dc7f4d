/*
 * Routes the static preference calls to one Preferences object held by a module of the current
 * engine. OpenFile swaps in a store backed by a file, Close swaps in an empty one in memory, and
 * the other calls forward to whichever is there. A swap destroys the old store, so a reference
 * from Store() must be fetched again afterwards.
 */
#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// The open store of one engine, closed with it.
struct PreferencesModule : EngineModule {
    // Created with the module, so calls made before Open already find a store.
    std::unique_ptr<Preferences> store = std::make_unique<Preferences>();
};

std::unique_ptr<Preferences>& Slot() { return Engine::Current().Module<PreferencesModule>().store; }

}  // namespace

void PlayerPrefs::Open(const DataFolder& folder, PreferencesOptions options) {
    if (!folder.ready()) {
        Log::Warning("preferences: no data folder at " + folder.path().string() +
                     "; keeping preferences in memory");
        // Also drops a store opened earlier, so nothing more is written to its file.
        Close();
        return;
    }
    OpenFile(folder.File(Preferences::FILE_NAME), std::move(options));
}

void PlayerPrefs::OpenFile(const std::filesystem::path& file, PreferencesOptions options) {
    auto& slot = Slot();
    slot.reset();  // one connection to a file at a time
    // The constructor handles storage failures itself by staying in memory, so there is no result
    // to check here.
    slot = std::make_unique<Preferences>(file, std::move(options));
}

void PlayerPrefs::Close() { Slot() = std::make_unique<Preferences>(); }

Preferences& PlayerPrefs::Store() { return *Slot(); }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }
void PlayerPrefs::SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
std::string PlayerPrefs::GetString(std::string_view key, std::string defaultValue) {
    return Store().GetString(key, std::move(defaultValue));
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Store().DeleteAll(); }
bool PlayerPrefs::Save() { return Store().Save(); }

}  // namespace engine
