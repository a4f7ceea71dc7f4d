#pragma once
// One advertisement of the house-ads SDK: a game of ours, promoted with a picture.
#include <string>

#include "engine/assets/ReflectDecl.h"
#include "engine/core/Math.h"

namespace sdk {

struct HouseCreative {
    DF_REFLECTED(HouseCreative);

    std::string id;       // the creative id reported in AdInfo
    std::string title;    // big line
    std::string tagline;  // second line
    std::string picture;  // resource path of a PNG, without extension ("Sprites/Tower/Blue/Tower")
    engine::Color color{0.18f, 0.44f, 0.85f, 1.0f};  // the card's colour
};

}  // namespace sdk
