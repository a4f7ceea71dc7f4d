/*
 * Holds layer names and collision masks read from JSON, with one shared table behind Current. Load
 * fills a new object through Parse and installs it even after a failure, then with the built-in
 * values, so Current has something to return. Parse works on local arrays and commits at its end,
 * so an error leaves the object unchanged.
 */
#include "engine/physics/LayerSettings.h"

#include <fstream>
#include <memory>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Null until the first Load. Being local to the function, it is ready even when used during static
// initialisation elsewhere.
std::unique_ptr<LayerSettings>& Table() {
    static std::unique_ptr<LayerSettings> table;
    return table;
}

// LayerToName returns a reference, so its out-of-range answer needs a string that outlives the
// call.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}

}  // namespace

LayerSettings::LayerSettings() {
    _names[0] = "Default";
    _names[1] = "TransparentFX";
    _names[2] = "Ignore Raycast";
    _names[4] = "Water";
    _names[5] = "UI";
    _collides.fill(0xFFFFFFFFu);
}

std::string LayerSettings::DefaultPath() {
    return std::string(DROPFORT_SOURCE_DIR) + "/resources/ProjectSettings.json";
}

// The reference is valid until the next Load, which destroys the table it points to; so are the
// names obtained from it.
const LayerSettings& LayerSettings::Current() {
    if (!Table()) Load(DefaultPath());
    return *Table();
}

bool LayerSettings::Load(const std::string& path) {
    auto table = std::make_unique<LayerSettings>();
    std::ifstream in(path);
    bool ok = false;
    if (!in) {
        Log::Error("layer settings: cannot read " + path + "; using the built-in layers");
    } else {
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        ok = table->Parse(text.str(), error);
        if (!ok) {
            Log::Error(path + ": " + error + "; using the built-in layers");
            table = std::make_unique<LayerSettings>();
        }
    }
    Table() = std::move(table);
    return ok;
}

bool LayerSettings::Parse(const std::string& text, std::string& error) {
    using Json = nlohmann::json;
    // The last argument turns exceptions off, so a syntax error comes back as a discarded value.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Starts blank instead of from the current names: a shorter list leaves the remaining layers
    // unnamed, with no built-in name showing through.
    std::array<std::string, LAYER_COUNT> names;
    if (j.contains("layers")) {
        const Json& layers = j["layers"];
        if (!layers.is_array() || layers.size() > LAYER_COUNT) {
            error = "layers: expected an array of at most 32 names";
            return false;
        }
        for (size_t i = 0; i < layers.size(); ++i) {
            if (!layers[i].is_string()) {
                error = "layers[" + std::to_string(i) + "]: expected a name";
                return false;
            }
            names[i] = layers[i].get<std::string>();
            // Only earlier entries need comparing. Blank names may repeat, as they mark unnamed
            // layers.
            for (size_t k = 0; k < i; ++k)
                if (!names[i].empty() && names[k] == names[i]) {
                    error = "layers[" + std::to_string(i) + "]: \"" + names[i] + "\" is named twice";
                    return false;
                }
        }
        // A list of fewer than three entries fails here too, since names[2] is then blank.
        if (names[2] != "Ignore Raycast") {
            error = "layers[2]: must be \"Ignore Raycast\"";
            return false;
        }
    } else {
        names = _names;
    }
    // Searches the names just read, not the members, because those are not replaced until the
    // whole text is accepted.
    auto indexOf = [&](const std::string& n) {
        for (int i = 0; i < LAYER_COUNT; ++i)
            if (!n.empty() && names[static_cast<size_t>(i)] == n) return i;
        return -1;
    };
    std::array<uint32_t, LAYER_COUNT> allowed;
    allowed.fill(0xFFFFFFFFu);
    if (j.contains("collisions")) {
        const Json& c = j["collisions"];
        if (!c.is_object()) {
            error = "collisions: expected an object of layer name to the layers it collides with";
            return false;
        }
        for (auto it = c.begin(); it != c.end(); ++it) {
            const int layer = indexOf(it.key());
            if (layer < 0) {
                error = "collisions: unknown layer \"" + it.key() + "\"";
                return false;
            }
            if (!it.value().is_array()) {
                error = "collisions." + it.key() + ": expected an array of layer names";
                return false;
            }
            // A listed layer starts with no partners, itself included, so it must name itself to
            // collide with its own kind.
            uint32_t mask = 0;
            for (const Json& n : it.value()) {
                const int other = n.is_string() ? indexOf(n.get<std::string>()) : -1;
                if (other < 0) {
                    error = "collisions." + it.key() + ": unknown layer " + n.dump();
                    return false;
                }
                mask |= 1u << other;
            }
            allowed[static_cast<size_t>(layer)] = mask;
        }
    }
    for (int a = 0; a < LAYER_COUNT; ++a) {
        uint32_t mask = 0;
        // Permission from one side is not enough: if layer 6 lists only 7 and layer 7 lists only
        // 8, then 6-7 is off, because row 7 lacks bit 6.
        for (int b = 0; b < LAYER_COUNT; ++b)
            if ((allowed[static_cast<size_t>(a)] >> b & 1u) && (allowed[static_cast<size_t>(b)] >> a & 1u))
                mask |= 1u << b;
        _collides[static_cast<size_t>(a)] = mask;
    }
    _names = names;
    return true;
}

int LayerSettings::NameToLayer(std::string_view name) const {
    // Without this a blank name would match the first unnamed layer, index 3 in the built-in
    // table.
    if (name.empty()) return -1;
    for (int i = 0; i < LAYER_COUNT; ++i)
        if (_names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& LayerSettings::LayerToName(int layer) const {
    if (layer < 0 || layer >= LAYER_COUNT) return Empty();
    return _names[static_cast<size_t>(layer)];
}

}  // namespace engine
