#pragma once
// A clip: how a tree of objects moves, turns, scales, tints and changes sprites over `length`
// seconds, keyed over normalised time so that the same clip can play at any speed. A data asset
// ("type": "AnimationClip"):
//
//   {"type": "AnimationClip", "length": 0.5, "loop": true,
//    "tracks": [{"path": "Arm", "property": "LocalRotation", "keys": [[0, 0], [0.5, 60], [1, 0]]}]}
//
// Clips can also be built from code (std::make_shared<AnimationClip>()).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationTrack.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ReflectDecl.h"

namespace engine {

class AnimationClip : public DataAsset {
public:
    DF_REFLECTED(AnimationClip);

    float length = 1.0f;  // seconds at speed 1
    bool loop = true;
    std::vector<AnimationTrack> tracks;

    // Why this clip cannot play (a length of 0 or less, a bad track), or "".
    std::string Check() const;
};

}  // namespace engine
