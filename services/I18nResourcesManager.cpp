#include "services/I18nResourcesManager.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Reflect.h"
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
            if (std::optional<Table> extra = ParseTable(basePath, base->text))
                for (auto& [key, text] : *extra) table->emplace(key, std::move(text));  // own file wins
        }
        i18ns[name] = std::move(*table);
        _languages.push_back(name);
    }
}

std::optional<I18nResourcesManager::Table> I18nResourcesManager::ParseTable(const std::string& path,
                                                                            const std::string& text) {
    const auto refuse = [&](const std::string& why) -> std::optional<Table> {
        engine::Log::Error(std::string(LOG_PREFIX) + path + " is not a JSON object of strings (" + why +
                           "); it is skipped");
        return std::nullopt;
    };
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) return refuse("not JSON");
    if (!j.is_object()) return refuse("not an object");
    Table table;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) return refuse("the value of \"" + it.key() + "\" is not a string");
        table.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

const I18nResourcesManager::Table* I18nResourcesManager::GetStrings(const std::string& lang) const {
    auto it = i18ns.find(lang);
    return it == i18ns.end() ? nullptr : &it->second;
}

std::string I18nResourcesManager::GetString(const std::string& key, const std::string& lang) const {
    const Table* table = GetStrings(lang);
    if (!table) return key;
    if (auto it = table->find(key); it != table->end()) return it->second;
    if (!table->empty())
        engine::Log::Error(std::string(LOG_PREFIX) + "Couldn't find the " + lang + " translation for \"" +
                           key + "\"");
    return key;
}

std::shared_ptr<engine::Sprite> I18nResourcesManager::GetSprite(const std::string& lang) {
    const std::string path = FLAGS_FOLDER + lang;
    std::shared_ptr<engine::Sprite> flag = Load<engine::Sprite>(path);
    if (!flag && _missingFlags.insert(lang).second)
        engine::Log::Error(std::string(LOG_PREFIX) + "no flag image " + path + " for the language " + lang);
    return flag;
}
