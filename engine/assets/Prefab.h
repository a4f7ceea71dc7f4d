#pragma once
// A template (*.prefab.json): the file's JSON and a tree of asset objects built from it, which
// code may read (fields, children, names) but which is never awoken, updated or rendered.
// Instantiate() builds fresh scene objects from the JSON. Owned by shared_ptr like every asset;
// components of the tree handed out as shared_ptr<T> share its ownership.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"

namespace engine {

struct AssetAccess;
struct TemplateBuildStorage;

class Prefab final : public Asset {
public:
    Prefab() = default;
    ~Prefab() override;

    // The root of the asset tree. Named like the file unless the file names its root.
    GameObject& root() const { return *_objects.front(); }
    // The root object as the file describes it.
    const nlohmann::json& json() const { return _json; }
    // The file, relative to the resources folder ("Maps/Map0.prefab.json").
    const std::string& file() const { return _file; }

private:
    friend struct AssetAccess;
    nlohmann::json _json;
    std::string _file;
    std::vector<std::unique_ptr<GameObject>> _objects;  // the asset tree, root first
    std::vector<std::shared_ptr<Asset>> _nested;        // templates it nests
    std::unique_ptr<TemplateBuildStorage> _instanceStorage;  // its instances are built in
};

// The template an object of an asset tree belongs to, or nullptr (scene objects).
Prefab* OwningPrefab(const GameObject& obj);

}  // namespace engine
