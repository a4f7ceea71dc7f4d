/*
 * Passes name lookups to Layers and combines names into a bit mask, skipping unknown ones: layers
 * 0 and 3 give 1 | 8 = 9.
 */
#include "engine/physics/LayerMask.h"

#include "engine/assets/Layers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) { return Layers::NameToLayer(name); }

std::string LayerMask::LayerToName(int layer) { return Layers::LayerToName(layer); }

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) mask |= 1 << layer;
    }
    return mask;
}

}  // namespace engine
