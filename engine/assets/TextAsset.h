#pragma once
// The text of a *.json or *.txt file that is not a template, scene or data asset.
#include <string>

#include "engine/assets/Asset.h"

namespace engine {

class TextAsset final : public Asset {
public:
    TextAsset() = default;
    explicit TextAsset(std::string content) : text(std::move(content)) {}

    std::string text;
};

}  // namespace engine
