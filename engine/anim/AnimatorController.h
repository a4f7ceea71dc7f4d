#pragma once
// The states an animator can be in, its float parameters and its default state. A data asset
// ("type": "AnimatorController"):
//
//   {"type": "AnimatorController", "defaultState": "Nothing",
//    "parameters": {"AttackSpeed": 1},
//    "states": [{"name": "Nothing"},
//               {"name": "Attack", "clip": "Anim/BallMan/Attack", "speedParameter": "AttackSpeed"}]}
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
#include "engine/assets/ReflectDecl.h"
#include "engine/core/Object.h"

namespace engine {

class AnimatorController : public Object {
public:
    DF_REFLECTED(AnimatorController);

    std::string name;          // for messages
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorState> states;
    std::map<std::string, float> parameters;  // float parameters with their starting values

    // A clip that states name by `clip->name` (before resource paths are tried).
    void AddClip(std::shared_ptr<const AnimationClip> clip);

    // The play-ready form. The first call reports every problem to the log, naming this
    // controller: a state naming a missing clip (it then animates nothing), a bad clip, a
    // missing default state (the first state is used), a repeated state name.
    std::shared_ptr<const CompiledController> Compiled() const;
    void Recompile() { _compiled.reset(); }

private:
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    mutable std::shared_ptr<const CompiledController> _compiled;
};

}  // namespace engine
