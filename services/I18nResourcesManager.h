#pragma once
// The translation tables and flags of the languages service, loaded once on creation.
//
// Each text asset of the folder "I18n" is one language: its name is the language code ("EN",
// "FR") and its text a JSON object from text key to translation. An optional text asset
// "I18nBase/<code>" of the same form fills in keys the language's own file lacks (the own file
// wins). A file that is not a JSON object of strings is logged with its name and skipped: a bad
// language file drops that language, a bad base file only its base translations.
//
// Flags are the sprites "Sprites/I18n/<code>"; a missing one gives nullptr and is logged once.
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "game/AResourcesManager.h"

class I18nResourcesManager : public AResourcesManager {
public:
    DF_REFLECTED(I18nResourcesManager);
    // Loaded before the language manager settles the language.
    static constexpr int EXECUTION_ORDER = -14;

    static constexpr const char* TABLES_FOLDER = "I18n";
    static constexpr const char* BASE_FOLDER = "I18nBase/";
    static constexpr const char* FLAGS_FOLDER = "Sprites/I18n/";
    static constexpr const char* LOG_PREFIX = "[QSManager.i18nManager] ";

    using Table = std::map<std::string, std::string>;

    // Language code to its table.
    std::map<std::string, Table> i18ns;

    // The table of `lang`, or nullptr.
    const Table* GetStrings(const std::string& lang) const;
    // The translation of `key` in `lang`; `key` itself when `lang` has no table or the table
    // lacks it (logged when the table is not empty).
    std::string GetString(const std::string& key, const std::string& lang) const;
    // The flag of `lang`, or nullptr (logged once per language).
    std::shared_ptr<engine::Sprite> GetSprite(const std::string& lang);
    // The loaded language codes in load order.
    const std::vector<std::string>& languages() const { return _languages; }

    // For --check-resources: one line per table file under the resources root that is not a
    // JSON object of strings (the running game skips such a file).
    static void CheckTables(std::vector<std::string>& errors);

protected:
    void Awake() override;

private:
    // The text of `path` read as a JSON object of strings; none, logged, when it is not one.
    static std::optional<Table> ParseTable(const std::string& path, const std::string& text);
    // The same without a log: `why` says what is wrong when it gives none.
    static std::optional<Table> ReadTable(const std::string& text, std::string& why);

    std::vector<std::string> _languages;
    std::set<std::string> _missingFlags;
};
