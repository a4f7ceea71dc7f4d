/*
 * Turns the editable controller asset into the hashed, indexed form that animators play, and
 * registers its fields for loading. Parameters are compiled before states, because states check
 * their speed parameters against that list, and the default state is looked up last among the
 * accepted states. Problems are collected on the way and do not stop the build.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

namespace engine {

// Compiled calls this while the list is still growing, so there it finds just the states accepted
// so far.
int CompiledController::Find(int hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].hash == hash) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<const CompiledController> AnimatorController::Compiled() const {
    if (_compiled) return _compiled;
    auto out = std::make_shared<CompiledController>();
    const std::string who = "AnimatorController \"" + (path.empty() ? name : path) + "\"";
    auto problem = [&](const std::string& text) { out->errors.push_back(who + ": " + text); };

    for (const auto& [paramName, value] : parameters)
        out->parameters.push_back({Animator::StringToHash(paramName), paramName, value});

    for (const AnimatorState& s : states) {
        const int hash = Animator::StringToHash(s.name);
        if (out->Find(hash) >= 0) {
            problem("the state name \"" + s.name + "\" is used twice; the second is ignored");
            // Skipping shifts later states, so an index into the compiled list can differ from the
            // one in the asset.
            continue;
        }
        CompiledState cs;
        cs.hash = hash;
        cs.name = s.name;
        cs.speed = s.speed;
        cs.loop = s.loop;
        if (s.clip) {
            if (std::string p = s.clip->Check(); !p.empty()) {
                const std::string clipName = s.clip->path.empty() ? s.clip->name : s.clip->path;
                problem("state \"" + s.name + "\": clip \"" + clipName + "\": " + p +
                        "; it animates nothing");
            } else {
                cs.clip = s.clip;
            }
        }
        if (cs.clip) {
            cs.length = cs.clip->length;
            // Either side can turn looping off. A state without a clip keeps its own setting and a
            // length of 0.
            cs.loop = s.loop && cs.clip->loop;
        }
        if (!s.speedParameter.empty()) {
            cs.speedParameter = Animator::StringToHash(s.speedParameter);
            bool declared = false;
            for (const auto& p : out->parameters) declared = declared || p.hash == cs.speedParameter;
            if (!declared) {
                problem("state \"" + s.name + "\": the speed parameter \"" + s.speedParameter +
                        "\" is not among the parameters; it starts at 1");
                // Once added here, a second state naming the same parameter finds it declared and
                // reports nothing.
                out->parameters.push_back({cs.speedParameter, s.speedParameter, 1.0f});
            }
        }
        out->states.push_back(std::move(cs));
    }

    if (!out->states.empty()) {
        out->defaultState = 0;
        if (!defaultState.empty()) {
            const int d = out->Find(Animator::StringToHash(defaultState));
            if (d >= 0)
                out->defaultState = d;
            else
                problem("the default state \"" + defaultState + "\" is not a state; \"" +
                        out->states[0].name + "\" is used");
        }
    } else {
        problem("it has no states");
    }
    for (const std::string& e : out->errors) Log::Error(e);
    // Stored even when there were errors, so they are logged once per compile. After Recompile,
    // holders of the old result keep it alive until they let go.
    _compiled = std::move(out);
    return _compiled;
}

DF_REFLECT(AnimatorController, "AnimatorController") {
    type.Base<DataAsset>();
    type.Field("defaultState", &AnimatorController::defaultState);
    type.Field("states", &AnimatorController::states);
    type.Field("parameters", &AnimatorController::parameters);
}

}  // namespace engine
