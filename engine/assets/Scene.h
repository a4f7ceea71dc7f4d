#pragma once
// A scene (*.scene.json): `{"objects": [ ...root objects... ]}`, each in the template format.
// Loaded and checked like a template, built by SceneManager::LoadScene. It keeps no object tree.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine {

struct AssetAccess;

class Scene final : public Asset {
public:
    Scene() = default;

    // The file's root object (with its "objects" array).
    const nlohmann::json& json() const { return _json; }
    const std::string& file() const { return _file; }

private:
    friend struct AssetAccess;
    nlohmann::json _json;
    std::string _file;
    std::vector<std::shared_ptr<Asset>> _nested;  // templates it nests
};

}  // namespace engine
