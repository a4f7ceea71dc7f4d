#pragma once
// Plays the states of an AnimatorController on the object it sits on and on its children. States
// and float parameters are addressed by StringToHash of their names. An animator advances once a
// frame, after the tweens (AnimatorModule), on game time unless `unscaledTime` is set.
//
// Switching states: Play jumps; CrossFade blends from what plays now into the new state over a
// fraction of the new state's length. Both change the state at the call (the pose follows at the
// next advance). During a cross-fade, GetCurrentAnimatorStateInfo reports the state fading out
// and GetNextAnimatorStateInfo the one fading in. A controller has one layer: layer -1 or 0.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorBinding.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/assets/ReflectDecl.h"
#include "engine/core/Behaviour.h"

namespace engine {

class Animator : public Behaviour {
public:
    DF_REFLECTED(Animator);

    // 32-bit FNV-1a of the name's bytes: stable across runs and builds.
    static constexpr int StringToHash(std::string_view name) {
        uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    float speed = 1.0f;         // multiplies every state's speed and the transitions
    bool unscaledTime = false;  // advance on real time (keeps playing while the time scale is 0)

    // Binds the controller's tracks to this object's tree now (or at Awake when not yet awoken)
    // and starts its default state. Children added later are not seen until Rebind.
    void SetController(std::shared_ptr<AnimatorController> controller);
    const std::shared_ptr<AnimatorController>& controller() const { return _controller; }
    void Rebind();

    // Starts the state at once at `normalizedTime`, also when it is already playing.
    void Play(int stateHash, int layer = -1, float normalizedTime = 0.0f);
    // Blends into the state over `normalizedTransitionDuration` × its length, the new state
    // starting at `normalizedTimeOffset`. A request for the state already playing (outside a
    // cross-fade) or already fading in does nothing; a request for the state fading out turns
    // the fade back.
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = 0.0f);

    void SetFloat(int hash, float value);
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    float GetFloat(int hash) const;
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    bool HasState(int layer, int stateHash) const;
    int layerCount() const { return 1; }

    // Advances by `dt` seconds and writes the pose. Called by AnimatorModule.
    void Advance(float dt);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0;  // normalised
    };
    struct Parameter {
        int hash;
        float value;
    };
    enum class Source : uint8_t { None, State, Snapshot };

    bool EnsureBound();
    bool CheckLayer(int layer) const;
    void Switch(int state, float normalizedTime, float seconds);
    inline void Step(Playing& p, float dt) const;
    inline float Multiplier(const CompiledState& s) const;
    AnimatorStateInfo Info(const Playing& p) const;

    std::shared_ptr<AnimatorController> _controller;
    std::shared_ptr<const CompiledController> _compiled;
    AnimatorBinding _binding;
    bool _bound = false;
    Playing _current;  // the state playing, or fading in
    Playing _source;   // the state fading out
    Source _sourceKind = Source::None;
    bool _inTransition = false;
    float _transitionSeconds = 0, _transitionElapsed = 0;
    std::vector<Parameter> _parameters;
    std::vector<int> _warnedParameters;
};

}  // namespace engine
