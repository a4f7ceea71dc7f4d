#pragma once
// The play-ready form of an animator controller: states by hash with their clips found, speed
// parameters hashed, and every problem reported once. Built by AnimatorController::Compiled().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct CompiledState {
    int hash = 0;
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  // null: animates nothing
    float length = 0;                           // seconds; 0 without a clip
    float speed = 1;
    int speedParameter = 0;  // hash, 0 for none
    bool loop = true;
};

struct CompiledParameter {
    int hash = 0;
    std::string name;
    float defaultValue = 0;
};

struct CompiledController {
    std::vector<CompiledState> states;
    std::vector<CompiledParameter> parameters;
    int defaultState = -1;  // index; -1 when there are no states
    std::vector<std::string> errors;

    // Index of the state with this hash, or -1.
    int Find(int hash) const;
};

}  // namespace engine
