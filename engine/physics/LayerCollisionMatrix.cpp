/*
 * Turns the layer lists of the settings into one 32-bit mask per layer. Load reads the file and
 * passes it to Parse, which collects everything in a local array and writes the masks only after
 * the last check, so a failure leaves them whole. Set changes one pair later, in both rows, to
 * keep the symmetry.
 */
#include "engine/physics/LayerCollisionMatrix.h"

#include <fstream>

#include "engine/assets/BoundedJson.h"
#include "engine/assets/Layers.h"
#include "engine/core/Log.h"

namespace engine {

bool LayerCollisionMatrix::Parse(const nlohmann::json& settings, std::string& error) {
    if (!settings.is_object()) {
        error = "not a JSON object";
        return false;
    }
    auto it = settings.find("collisions");
    // The masks keep their present values here, which for a fresh matrix means that all layers
    // collide.
    if (it == settings.end()) return true;
    if (!it->is_object()) {
        error = "collisions: expected an object of layer name to the layers it collides with";
        return false;
    }
    std::array<uint32_t, COUNT> allowed;
    allowed.fill(0xFFFFFFFFu);
    for (auto entry = it->begin(); entry != it->end(); ++entry) {
        const int layer = Layers::NameToLayer(entry.key());
        if (layer < 0) {
            error = "collisions: unknown layer \"" + entry.key() + "\"";
            return false;
        }
        if (!entry.value().is_array()) {
            error = "collisions." + entry.key() + ": expected an array of layer names";
            return false;
        }
        // Starts empty, so a layer collides with itself only if its own list says so, and an empty
        // list excludes everything.
        uint32_t mask = 0;
        for (const auto& n : entry.value()) {
            const int other = n.is_string() ? Layers::NameToLayer(n.get<std::string>()) : -1;
            if (other < 0) {
                error = "collisions." + entry.key() + ": unknown layer " + n.dump();
                return false;
            }
            mask |= 1u << other;
        }
        allowed[static_cast<size_t>(layer)] = mask;
    }
    for (int a = 0; a < COUNT; ++a) {
        uint32_t mask = 0;
        // A pair needs both rows. If layer 8 lists only 9 and layer 9 is not named, 8-9 stays,
        // while 8-10 is dropped from both rows because row 8 lacks bit 10.
        for (int b = 0; b < COUNT; ++b)
            if ((allowed[static_cast<size_t>(a)] >> b & 1u) && (allowed[static_cast<size_t>(b)] >> a & 1u))
                mask |= 1u << b;
        _masks[static_cast<size_t>(a)] = mask;
    }
    return true;
}

bool LayerCollisionMatrix::Load(const std::string& path) {
    std::ifstream in(path);
    if (!in) return true;
    const nlohmann::json j = ReadJsonOrDiscarded(std::string(std::istreambuf_iterator<char>(in), {}));
    std::string error;
    if (j.is_discarded())
        error = "not valid JSON";
    else if (Parse(j, error))
        return true;
    Log::Error(path + ": " + error + "; the layer collisions are left as they were");
    return false;
}

void LayerCollisionMatrix::Set(int a, int b, bool collide) {
    if (a < 0 || a >= COUNT || b < 0 || b >= COUNT) return;
    // For a == b both references are the same row, and the same bit is written twice.
    auto& ma = _masks[static_cast<size_t>(a)];
    auto& mb = _masks[static_cast<size_t>(b)];
    if (collide) {
        ma |= 1u << b;
        mb |= 1u << a;
    } else {
        ma &= ~(1u << b);
        mb &= ~(1u << a);
    }
}

}  // namespace engine
