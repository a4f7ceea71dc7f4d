#pragma once
// Base of data assets: *.asset.json files `{"type": "SpawnTableSO", ...fields}`. A subclass
// declares DF_REFLECTED and registers its fields with DF_REFLECT(Class, "Name") and
// type.Base<DataAsset>() (or its own base); the file's "type" picks the class.
#include "engine/assets/Asset.h"
#include "engine/assets/ReflectDecl.h"

namespace engine {

class DataAsset : public Asset {
public:
    DF_REFLECTED(DataAsset);
    DataAsset() = default;
};

}  // namespace engine
