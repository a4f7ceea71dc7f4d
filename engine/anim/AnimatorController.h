#pragma once
// The states an animator can be in, its float parameters and its default state. A data asset
// ("type": "AnimatorController"):
//
//   {"type": "AnimatorController", "defaultState": "Nothing",
//    "parameters": {"AttackSpeed": 1},
//    "states": [{"name": "Nothing"},
//               {"name": "Attack", "clip": "@Anim/BallMan/Attack", "speedParameter": "AttackSpeed"}]}
//
// Animators share a controller. It is compiled on first use; change it only before that (or
// call Recompile, then rebind the animators).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorState.h"
#include "engine/anim/CompiledController.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/ReflectDecl.h"

namespace engine {

class AnimatorController : public DataAsset {
public:
    DF_REFLECTED(AnimatorController);

    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::map<std::string, float> parameters;  // float parameters with their starting values

    // The play-ready form. The first call reports every problem to the log, naming this
    // controller: a bad clip (its state then animates nothing), a missing default state (the
    // first state is used), a repeated state name, an undeclared speed parameter. A clip file
    // that is missing or broken is already an error of the controller's file when it loads.
    std::shared_ptr<const CompiledController> Compiled() const;
    void Recompile() { _compiled.reset(); }

private:
    mutable std::shared_ptr<const CompiledController> _compiled;
};

}  // namespace engine
