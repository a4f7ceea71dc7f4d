#pragma once
// The names of the 32 object layers, per engine. Read once from "layers" (an array of up to 32
// names, "" for unnamed) of ProjectSettings.json in the resources folder when that file has
// them; otherwise the built-in 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water"
// and 5 "UI". Physics reads its collision matrix from the same file and may set the names here.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Layers {
public:
    static constexpr int COUNT = 32;
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;

    // The layer of that name, or -1.
    static int NameToLayer(std::string_view name);
    // The name of a layer; "" when unnamed or out of range.
    static std::string LayerToName(int layer);
    // Replaces the whole table (names beyond 32 are ignored).
    static void SetNames(const std::vector<std::string>& names);
    // Forgets the table; the next use reads it again (the resources folder changed).
    static void Reload();
};

}  // namespace engine
