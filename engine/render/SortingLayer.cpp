/*
 * Holds the sorting layers of the current engine and maps between their names, ids and ranks.
 * Lookups go through State(), which reads the project settings on first use; SetLayers replaces
 * the list and rebuilds the rank table along with it. Ids are lasting handles, ranks are positions
 * in the list, so reordering layers changes ranks without touching stored ids.
 */
#include "engine/render/SortingLayer.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct Layer {
    std::string name;
    int id;
};
struct SortingLayers : EngineModule {
    std::vector<Layer> layers{{"Default", 0}};  // in draw order
    int nextId = 1;
    std::vector<int> ranks{0};
    bool loaded = false;
};
SortingLayers& Raw() { return Engine::Current().Module<SortingLayers>(); }

void LoadProjectSettings() {
    // Set before anything is read: SetLayers calls NameToID, which calls State(), and that would
    // otherwise start loading again. It also means a missing or bad file is not retried.
    Raw().loaded = true;
    std::ifstream in(Resources::root() + "/ProjectSettings.json");
    if (!in) return;
    const nlohmann::json j = ReadJsonOrDiscarded(std::string(std::istreambuf_iterator<char>(in), {}));
    if (j.is_discarded() || !j.is_object()) return;  // reported by the object layers' reader
    auto it = j.find("sortingLayers");
    if (it == j.end()) return;
    std::vector<std::string> names;
    if (it->is_array())
        for (const auto& n : *it)
            if (n.is_string()) names.push_back(n.get<std::string>());
    // One entry that is not a string rejects the whole array, and the layers stay as they were.
    if (!it->is_array() || names.size() != it->size()) {
        Log::Error("ProjectSettings.json: sortingLayers: expected an array of names");
        return;
    }
    SortingLayer::SetLayers(names);
}

SortingLayers& State() {
    SortingLayers& s = Raw();  // one module lookup: the render list reads the ranks every frame
    if (!s.loaded) LoadProjectSettings();
    return s;
}
}  // namespace

void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
    SortingLayers& s = Raw();
    // Layers set by code before the first lookup win: the settings file is then not read at all.
    s.loaded = true;
    std::vector<Layer> next;
    for (const std::string& n : namesInOrder) {
        if (std::any_of(next.begin(), next.end(), [&](const Layer& l) { return l.name == n; })) continue;
        // Looks in the old list, which is replaced only after this loop. A dropped name loses its
        // id for good, as nextId never goes back.
        const int known = NameToID(n);
        next.push_back({n, known >= 0 ? known : s.nextId++});
    }
    if (std::none_of(next.begin(), next.end(), [](const Layer& l) { return l.id == 0; }))
        next.insert(next.begin(), Layer{"Default", 0});
    s.layers = std::move(next);
    // From the initial state, {"Back", "Default", "Front"} gets ids 1, 0, 2 and ranks {1, 0, 2}. A
    // following {"Front"} puts Default first and gives {0, -1, 1}.
    s.ranks.assign(static_cast<size_t>(s.nextId), -1);
    for (size_t i = 0; i < s.layers.size(); ++i)
        s.ranks[static_cast<size_t>(s.layers[i].id)] = static_cast<int>(i);
}

const std::vector<int>& SortingLayer::rankById() { return State().ranks; }

std::vector<std::string> SortingLayer::layerNames() {
    std::vector<std::string> out;
    for (const Layer& l : State().layers) out.push_back(l.name);
    return out;
}

int SortingLayer::NameToID(std::string_view name) {
    for (const Layer& l : State().layers)
        if (l.name == name) return l.id;
    return -1;
}

std::string SortingLayer::IDToName(int id) {
    for (const Layer& l : State().layers)
        if (l.id == id) return l.name;
    return {};
}

int SortingLayer::GetLayerValueFromID(int id) {
    const auto& layers = State().layers;
    int defaultRank = 0;
    for (size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].id == id) return static_cast<int>(i);
        if (layers[i].id == 0) defaultRank = static_cast<int>(i);
    }
    // Reached only after the full loop, so Default's place has been found: with Back, Default,
    // Front an unknown id gives 1.
    return defaultRank;
}

bool SortingLayer::IsValid(int id) { return !IDToName(id).empty(); }

}  // namespace engine
