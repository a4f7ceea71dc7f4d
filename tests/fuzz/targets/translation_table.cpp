// Bytes as a language's translation table: up to the first NUL byte the language's own file
// (I18n/FZ.json), after it, when there is one, its base file (I18nBase/FZ.json); the game's own
// languages are loaded beside it. A service tree with the languages service loads them, a
// translated text shows the table's first key, the language is set to FZ and cycled through every
// loaded language, with its flag. A file that is not a JSON object of strings drops that file,
// with an error naming it; every key of a loaded table translates as the files say (the own file
// wins over the base file); nothing may throw or crash.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "services/I18nElement.h"
#include "services/I18nManager.h"
#include "services/I18nResourcesManager.h"
#include "services/QSConfig.h"
#include "services/QSDataManager.h"
#include "services/QSManager.h"
#include "tests/fuzz/FuzzFolder.h"
#include "tests/fuzz/FuzzHarness.h"

using namespace engine;

namespace {

constexpr const char* CODE = "FZ";

// The file's table as the languages service must read it, or none.
std::optional<I18nResourcesManager::Table> Expected(const std::string& text) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    I18nResourcesManager::Table table;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) return std::nullopt;
        table.emplace(it.key(), it.value().get<std::string>());
    }
    return table;
}

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void CheckTable(const I18nResourcesManager& tables, const LogCapture& log, const std::string& own,
                const std::optional<std::string>& base) {
    const auto expected = Expected(own);
    const auto* loaded = tables.GetStrings(CODE);
    if (!expected) {
        if (loaded) Fail("a table that is not a JSON object of strings was loaded");
        RequireLoggedError(log, std::string("I18n/") + CODE);
        return;
    }
    if (!loaded) Fail("a JSON object of strings was not loaded");
    auto want = *expected;
    if (base) {
        if (const auto extra = Expected(*base))
            want.insert(extra->begin(), extra->end());
        else
            RequireLoggedError(log, std::string("I18nBase/") + CODE);
    }
    if (*loaded != want) Fail("the loaded table differs from its files");
    for (const auto& [key, text] : want)
        if (tables.GetString(key, CODE) != text) Fail("\"" + key + "\" does not translate as its file says");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    StartFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t nul = input.find('\0');
    const std::string own = input.substr(0, nul);
    std::optional<std::string> base;
    if (nul != std::string::npos) base = input.substr(nul + 1);
    FuzzFolder::Write(std::string("I18n/") + CODE + ".json", reinterpret_cast<const uint8_t*>(own.data()),
                      own.size());
    const std::string basePath = FuzzFolder::Root() + "/I18nBase/" + CODE + ".json";
    std::remove(basePath.c_str());
    if (base)
        FuzzFolder::Write(std::string("I18nBase/") + CODE + ".json",
                          reinterpret_cast<const uint8_t*>(base->data()), base->size());

    Engine engine;
    LogCapture log;
    Resources::SetRoot(FuzzFolder::Root());
    engine.BeginBatch();
    GameObject& tree = GameObject::Create("QSManager");
    auto* root = tree.AddComponent<QSManager>();
    root->qsConfig = std::make_shared<QSConfig>();
    tree.AddComponent<QSDataManager>();
    auto* tables = tree.AddComponent<I18nResourcesManager>();
    auto* languages = tree.AddComponent<I18nManager>();
    languages->i18NResourcesManager = Ref<I18nResourcesManager>(tables);
    engine.EndBatch();
    CheckTable(*tables, log, own, base);

    // A text authored with the table's first key, made once the service is up.
    const auto* table = tables->GetStrings(CODE);
    engine.BeginBatch();
    GameObject& label = GameObject::Create("Label");
    label.AddComponent<Text>()->text = table && !table->empty() ? table->begin()->first : "Play";
    label.AddComponent<I18nElement>();
    engine.EndBatch();

    languages->SetLanguage(CODE);
    for (size_t i = 0; i <= languages->GetLanguages().size(); ++i) {
        (void)languages->GetCurrentStrite();
        languages->NextLanguages();
        engine.Frame(1.0f / 60.0f);
    }
    return 0;
}
