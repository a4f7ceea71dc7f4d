#pragma once
// Loaders of the asset layer's own file kinds. Each calls `started` with the new asset before
// it reads anything that may load other files, so that those may refer back to it, and throws
// LoadError on the first error.
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"

namespace engine::loaders {

using Started = std::function<void(const std::shared_ptr<Asset>&)>;

// `file` is relative to the resources folder, with extension; `name` and `path` are the asset's.
std::shared_ptr<Asset> LoadTemplate(const std::string& file, const std::string& name, const std::string& path,
                                    const nlohmann::json& json, const Started& started);
std::shared_ptr<Asset> LoadScene(const std::string& file, const std::string& name, const std::string& path,
                                 const nlohmann::json& json, const Started& started);
std::shared_ptr<Asset> LoadDataAsset(const std::string& file, const std::string& name,
                                     const std::string& path, const nlohmann::json& json,
                                     const Started& started);

}  // namespace engine::loaders
