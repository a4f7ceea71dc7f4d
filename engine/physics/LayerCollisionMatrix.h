#pragma once
// Which of the 32 layers collide, from "collisions" of ProjectSettings.json:
//   "collisions": { "Weapon": ["Ballman"], "Zone": ["Ballman", "Zone"] }
// maps a layer to the layers it collides with; a layer it does not name collides with every
// layer. Two layers collide only when neither excludes the other, so the matrix is symmetric.
// Layer names are those of engine::Layers.
#include <array>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class LayerCollisionMatrix {
public:
    static constexpr int COUNT = 32;

    // Every layer collides with every layer.
    LayerCollisionMatrix() { _masks.fill(0xFFFFFFFFu); }

    // Reads "collisions" of a settings object (absent: all collide). False with `error` set
    // when it is malformed or names an unknown layer; the matrix is then unchanged.
    bool Parse(const nlohmann::json& settings, std::string& error);
    // Reads the settings file at `path`. A missing file leaves every layer colliding and is not
    // an error; a bad one logs an error and leaves the matrix unchanged.
    bool Load(const std::string& path);

    bool Collides(int a, int b) const {
        return a >= 0 && a < COUNT && b >= 0 && b < COUNT && (_masks[static_cast<size_t>(a)] >> b & 1u);
    }
    // The layers that `layer` collides with, as bits.
    uint32_t Mask(int layer) const {
        return layer >= 0 && layer < COUNT ? _masks[static_cast<size_t>(layer)] : 0;
    }
    void Set(int a, int b, bool collide);

private:
    std::array<uint32_t, COUNT> _masks;
};

}  // namespace engine
