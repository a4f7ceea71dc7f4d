#pragma once
// Sorting layers of the current engine, in draw order (the first is drawn first). "Default"
// (id 0) always exists. Ids stay fixed when layers are added; a layer's rank (its value) is its
// place in the order. Read on first use from "sortingLayers" (an array of names in draw order)
// of ProjectSettings.json in the resources folder when that file has them.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SortingLayer {
    // Replaces the layer list (names in draw order). "Default" is kept, at its given place, or
    // first when absent. Ids of names already known are kept.
    static void SetLayers(const std::vector<std::string>& namesInOrder);
    static std::vector<std::string> layerNames();

    // -1 when the name is unknown.
    static int NameToID(std::string_view name);
    // "" when the id is unknown.
    static std::string IDToName(int id);
    // The rank used for sorting; an unknown id sorts as "Default".
    static int GetLayerValueFromID(int id);
    static bool IsValid(int id);
    // Rank of each layer id (-1 for ids not in use), for lookups in a loop.
    static const std::vector<int>& rankById();
};

}  // namespace engine
