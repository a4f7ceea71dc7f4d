/*
 * Builds one string table per language on creation and answers text and flag lookups from then on.
 * Awake passes each text asset through ParseTable, which logs what ReadTable rejects, and merges
 * the optional base table into the result. CheckTables runs the same ReadTable over the files on
 * disk, so the resource check and the running game accept the same tables. A lookup made before
 * Awake finds no table and gives back the key.
 */
#include "services/I18nResourcesManager.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

DF_REFLECT(I18nResourcesManager, "I18nResourcesManager") { type.Base<AResourcesManager>(); }

void I18nResourcesManager::Awake() {
    AResourcesManager::Awake();
    // LoadDictionary is ordered by name, as the folder is loaded.
    for (const auto& [name, asset] : LoadDictionary<engine::TextAsset>(TABLES_FOLDER)) {
        std::optional<Table> table = ParseTable(std::string(TABLES_FOLDER) + "/" + name, asset->text);
        if (!table) continue;
        const std::string basePath = BASE_FOLDER + name;
        if (auto base = Load<engine::TextAsset>(basePath)) {
            // emplace inserts only absent keys: own {"a":"1"} with base {"a":"2","b":"3"} ends as
            // a=1, b=3.
            if (std::optional<Table> extra = ParseTable(basePath, base->text))
                for (auto& [key, text] : *extra) table->emplace(key, std::move(text));  // own file wins
        }
        // Reached only with a parsed own table, so a rejected language appears neither in i18ns
        // nor in _languages.
        i18ns[name] = std::move(*table);
        _languages.push_back(name);
    }
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::ParseTable(const std::string& path,
                                                                            const std::string& text) {
    std::string why;
    std::optional<Table> table = ReadTable(text, why);
    if (!table)
        engine::Log::Error(std::string(LOG_PREFIX) + path + " is not a JSON object of strings (" + why +
                           "); it is skipped");
    return table;
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::ReadTable(const std::string& text,
                                                                           std::string& why) {
    const nlohmann::json j = engine::ReadJsonOrDiscarded(text);
    // An empty `why` means success. The text "[]" parses but gives "not an object".
    why = j.is_discarded() ? "not JSON" : !j.is_object() ? "not an object" : "";
    if (!why.empty()) return std::nullopt;
    Table table;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // One wrong value rejects the whole table: {"A":"x","B":3} gives none, with B named in
        // `why`.
        if (!it.value().is_string()) {
            why = "the value of \"" + it.key() + "\" is not a string";
            return std::nullopt;
        }
        table.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

void I18nResourcesManager::CheckTables(std::vector<std::string>& errors) {
    namespace fs = std::filesystem;
    const fs::path root = engine::Resources::root();
    for (const char* folder : {TABLES_FOLDER, "I18nBase"}) {
        std::error_code ec;
        std::vector<fs::path> files;
        // With `ec` passed, a folder that cannot be opened gives an empty loop instead of an
        // exception, so a game without base tables reports nothing for them.
        for (const auto& entry : fs::directory_iterator(root / folder, ec))
            if (entry.is_regular_file(ec) &&
                (entry.path().extension() == ".json" || entry.path().extension() == ".txt"))
                files.push_back(entry.path());
        // Directory order is unspecified; sorting keeps the report the same from run to run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::string why;
            if (!ReadTable(text, why))
                errors.push_back(fs::relative(file, root, ec).generic_string() +
                                 ": not a JSON object of strings (" + why + ")");
        }
    }
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = i18ns.find(lang);
    // Points into the map; it stays valid while other languages are added, until this entry is
    // erased.
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) const {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    if (auto it = table->find(key); it != table->end()) return it->second;
    // An empty table ("{}") returns its keys without logging.
    if (!table->empty())
        engine::Log::Error(std::string(LOG_PREFIX) + "Couldn't find the " + lang + " translation for \"" +
                           key + "\"");
    return key;
}

std::shared_ptr<engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) {
    const std::string path = FLAGS_FOLDER + lang;
    std::shared_ptr<engine::Sprite> flag = Load<engine::Sprite>(path);
    // insert(...).second is true only for the first failure of a language. The load itself is
    // tried again on each call.
    if (!flag && _missingFlags.insert(lang).second)
        engine::Log::Error(std::string(LOG_PREFIX) + "no flag image " + path + " for the language " + lang);
    return flag;
}
