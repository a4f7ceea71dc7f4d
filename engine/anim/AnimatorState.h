#pragma once
// A state of an animator controller: a name (addressed by its hash), the clip it plays, and how
// fast. In a file: {"name": "Attack", "clip": "@Anim/BallMan/Attack", "speed": 1,
// "speedParameter": "AttackSpeed", "loop": false}.
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ReflectDecl.h"

namespace engine {

struct AnimatorState {
    DF_REFLECTED(AnimatorState);

    std::string name;
    // The clip ("@path" in a file). None: the state animates nothing (a rest state).
    std::shared_ptr<AnimationClip> clip;
    float speed = 1.0f;
    // A float parameter that multiplies `speed`; empty for none.
    std::string speedParameter;
    // false plays the clip once and holds its last frame even if the clip loops; a clip that does
    // not loop plays once in any case.
    bool loop = true;
};

}  // namespace engine
