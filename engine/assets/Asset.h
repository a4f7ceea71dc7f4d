#pragma once
// Base of everything loaded from the resources folder. Assets are owned by shared_ptr: the
// cache (engine::Resources) holds one, and so does every field or caller that uses the asset.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Asset : public Object, public std::enable_shared_from_this<Asset> {
public:
    std::string name;  // file name without extension ("Map0")
    std::string path;  // resource path without extension ("Maps/Map0")

    ~Asset() override = default;

protected:
    Asset() = default;
};

}  // namespace engine
