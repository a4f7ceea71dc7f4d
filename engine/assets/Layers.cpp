/*
 * Translates between layer names and numbers through one table per engine. The first lookup fills
 * it through Table(), from the built-in names or the project settings; SetNames fills it directly,
 * and Reload merely marks it as unread.
 */
#include "engine/assets/Layers.h"

#include <array>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

struct LayerTable final : EngineModule {
    std::array<std::string, Layers::COUNT> names;
    bool loaded = false;

    void Load() {
        // Set before the file is read, so a missing or malformed file is tried once and not again,
        // with another log line, on each lookup.
        loaded = true;
        names = {};
        names[Layers::DEFAULT] = "Default";
        names[Layers::TRANSPARENT_FX] = "TransparentFX";
        names[Layers::IGNORE_RAYCAST] = "Ignore Raycast";
        names[Layers::WATER] = "Water";
        names[Layers::UI] = "UI";
        const std::string file = Resources::root() + "/ProjectSettings.json";
        std::ifstream in(file);
        if (!in) return;
        const nlohmann::json j = ReadJsonOrDiscarded(std::string(std::istreambuf_iterator<char>(in), {}));
        if (j.is_discarded() || !j.is_object()) {
            Log::Error("ProjectSettings.json: not valid JSON; using the default layers");
            return;
        }
        auto it = j.find("layers");
        if (it == j.end()) return;
        if (!it->is_array() || it->size() > Layers::COUNT) {
            Log::Error("ProjectSettings.json: layers: expected an array of at most 32 names");
            return;
        }
        // A valid array replaces the built-in names instead of merging with them: ["Ground"] names
        // layer 0 and leaves 1 to 31 unnamed. Entries that are not strings stay unnamed too.
        names = {};
        for (size_t i = 0; i < it->size(); ++i)
            if ((*it)[i].is_string()) names[i] = (*it)[i].get<std::string>();
    }
};

LayerTable& Table() {
    auto& t = Engine::Current().Module<LayerTable>();
    if (!t.loaded) t.Load();
    return t;
}

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold "", so without this check an empty name would match the first of them.
    if (name.empty()) return -1;
    const auto& names = Table().names;
    for (int i = 0; i < COUNT; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= COUNT) return {};
    return Table().names[static_cast<size_t>(layer)];
}

void Layers::SetNames(const std::vector<std::string>& names) {
    // Fetches the module without Table(), which would read the file just to overwrite its result.
    auto& t = Engine::Current().Module<LayerTable>();
    t.loaded = true;
    t.names = {};
    for (size_t i = 0; i < names.size() && i < COUNT; ++i) t.names[i] = names[i];
}

void Layers::Reload() {
    if (auto* t = Engine::Current().FindModule<LayerTable>()) t->loaded = false;
}

}  // namespace engine
