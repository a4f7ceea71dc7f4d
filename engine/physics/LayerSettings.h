#pragma once
// The project's 32 layer names and which layers collide, from ProjectSettings.json:
//   { "layers": ["Default", "TransparentFX", "Ignore Raycast", "", ...],   // up to 32 names
//     "collisions": { "Weapon": ["Ballman"], ... } }
// "collisions" maps a layer to the layers it collides with; a layer it does not name collides
// with every layer. Two layers collide only when neither excludes the other, so the matrix is
// always symmetric. Layer 2 is "Ignore Raycast", left out of the default query mask.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerSettings {
public:
    static constexpr int LAYER_COUNT = 32;

    // The table in use: read from the resources folder on first use.
    static const LayerSettings& Current();
    // Replaces the table in use with the file at `path`. A missing or bad file logs an error
    // and leaves the built-in layers (Default, TransparentFX, Ignore Raycast, Water, UI; all
    // colliding). Returns false then.
    static bool Load(const std::string& path);
    // The default file: <resources>/ProjectSettings.json.
    static std::string DefaultPath();

    // -1 when no layer has that name.
    int NameToLayer(std::string_view name) const;
    // Empty for an unnamed layer or an index out of range.
    const std::string& LayerToName(int layer) const;
    // Bit mask of the layers that `layer` collides with.
    uint32_t CollisionMask(int layer) const {
        return layer >= 0 && layer < LAYER_COUNT ? _collides[layer] : 0;
    }

    // Parses the JSON text; false with `error` set when it is not a valid settings object.
    bool Parse(const std::string& text, std::string& error);

    LayerSettings();

private:
    std::array<std::string, LAYER_COUNT> _names;
    std::array<uint32_t, LAYER_COUNT> _collides;
};

}  // namespace engine
