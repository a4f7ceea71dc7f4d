#pragma once
// Inside the asset layer: the loaders' and the cache's access to the insides of templates and
// scenes.
#include "engine/assets/Prefab.h"
#include "engine/assets/Scene.h"

namespace engine {

struct AssetAccess {
    static nlohmann::json& Json(Prefab& p) { return p._json; }
    static nlohmann::json& Json(Scene& s) { return s._json; }
    static std::string& File(Prefab& p) { return p._file; }
    static std::string& File(Scene& s) { return s._file; }
    static std::vector<std::unique_ptr<GameObject>>& Objects(Prefab& p) { return p._objects; }
    static const std::vector<std::unique_ptr<GameObject>>& Objects(const Prefab& p) { return p._objects; }
    static std::vector<std::shared_ptr<Asset>>& Nested(Prefab& p) { return p._nested; }
    static std::vector<std::shared_ptr<Asset>>& Nested(Scene& s) { return s._nested; }
    static const std::vector<std::shared_ptr<Asset>>& Nested(const Prefab& p) { return p._nested; }
    static const std::vector<std::shared_ptr<Asset>>& Nested(const Scene& s) { return s._nested; }
    // Made at the first instance.
    static std::unique_ptr<TemplateBuildStorage>& InstanceStorage(Prefab& p) { return p._instanceStorage; }
};

}  // namespace engine
