/*
 * Decides which state plays and how far it has got, and leaves writing the pose to _binding.
 * SetController, Awake and Rebind lead to EnsureBound, which binds the controller and, when
 * needed, starts its default state. Play and CrossFade only change the bookkeeping, through
 * Switch; the next Advance moves the times on and writes. A fade lives in _source, _sourceKind and
 * the elapsed seconds until Advance finds the new state at full weight.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatorModule.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    // A hash of 0 matches no name, not even one that itself hashes to 0.
    return shortNameHash != 0 && shortNameHash == Animator::StringToHash(name);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
    _controller = std::move(controller);
    _bound = false;
    // Dropping _compiled is what makes EnsureBound treat the next binding as fresh and start from
    // the default state.
    _compiled.reset();
    _binding.Clear();
    if (awoken()) EnsureBound();
}

// Keeps _compiled, so the state playing and its time survive as long as the state's index is still
// in range.
void Animator::Rebind() {
    _bound = false;
    EnsureBound();
}

void Animator::Awake() { EnsureBound(); }

void Animator::OnEnable() { Engine::Current().Module<AnimatorModule>().Register(*this); }

void Animator::OnDisable() {
    // FindModule can come back null, in which case there is nothing to unregister from.
    if (auto* m = Engine::Current().FindModule<AnimatorModule>()) m->Unregister(*this);
}

bool Animator::EnsureBound() {
    if (_bound) return true;
    if (!_controller) return false;
    // Must be read before the next line fills _compiled.
    const bool fresh = !_compiled;
    _compiled = _controller->Compiled();
    _binding.Bind(*_compiled, transform(), Engine::Current().Module<AnimatorModule>().spriteResolver(),
                  *this);
    // Adds only parameters not yet present, so a value set before binding, or kept from an earlier
    // one, wins over the controller's default.
    for (const CompiledParameter& p : _compiled->parameters) {
        const bool present = std::any_of(_parameters.begin(), _parameters.end(),
                                         [&](const Parameter& x) { return x.hash == p.hash; });
        if (!present) _parameters.push_back({p.hash, p.defaultValue});
    }
    _bound = true;
    if (fresh || _current.state < 0 || _current.state >= static_cast<int>(_compiled->states.size())) {
        _current = {_compiled->defaultState, 0.0f};
        _sourceKind = Source::None;
        _inTransition = false;
    }
    return true;
}

bool Animator::CheckLayer(int layer) const {
    if (layer == -1 || layer == 0) return true;
    Log::Error("Animator: layer " + std::to_string(layer) + " does not exist (a controller has one layer)",
               this);
    return false;
}

inline float Animator::Multiplier(const CompiledState& s) const {
    // A speedParameter of 0 means the state has none.
    return s.speedParameter ? GetFloat(s.speedParameter) : 1.0f;
}

inline void Animator::Step(Playing& p, float dt) const {
    if (p.state < 0) return;
    const CompiledState& s = _compiled->states[static_cast<size_t>(p.state)];
    // A state without length has no normalised time to advance, and would divide by zero below.
    if (s.length <= 0) return;
    // Turns seconds into a share of the state: dt 0.1 at speed 1.5 over a length of 2 adds 0.075.
    // The time is not wrapped here, so 2.3 means two full rounds and a bit; wrapping happens when
    // the binding samples.
    p.time += dt * s.speed * Multiplier(s) / s.length;
}

void Animator::Switch(int state, float normalizedTime, float seconds) {
    if (_sourceKind != Source::None) {
        // Interrupting a fade: fade from the pose as it was last written, reporting the state
        // that weighed more in it.
        const bool sourceHeavier = _inTransition && _transitionElapsed < 0.5f * _transitionSeconds;
        // With 0.1 s of a 0.4 s fade gone the old source stays; at 0.3 s the state that was fading
        // in takes its place. This has to precede the new value of _current below.
        if (!sourceHeavier) _source = _current;
        _sourceKind = Source::Snapshot;
        _binding.TakeSnapshot();
    } else {
        _source = _current;
        _sourceKind = _current.state >= 0 ? Source::State : Source::None;
    }
    _current = {state, normalizedTime};
    _transitionSeconds = seconds;
    _transitionElapsed = 0;
    // A jump (seconds 0) is no transition but keeps its source: the next Advance blends at weight
    // 1, which returns whatever only the old state moved to its rest value.
    _inTransition = seconds > 0 && _sourceKind != Source::None;
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!CheckLayer(layer) || !EnsureBound()) return;
    const int s = _compiled->Find(stateHash);
    if (s < 0) {
        Log::Error("Animator: no state with hash " + std::to_string(stateHash), this);
        return;
    }
    Switch(s, normalizedTime, 0.0f);
}

void Animator::CrossFade(int stateHash, float normalizedTransitionDuration, int layer,
                         float normalizedTimeOffset) {
    if (!CheckLayer(layer) || !EnsureBound()) return;
    const int s = _compiled->Find(stateHash);
    if (s < 0) {
        Log::Error("Animator: no state with hash " + std::to_string(stateHash), this);
        return;
    }
    // Outside a fade `_current` is the state playing; during one it is the state fading in.
    if (s == _current.state) return;
    // A fraction of 0.25 into a state 2 s long makes a fade of 0.5 s; a negative fraction becomes
    // a jump.
    const float seconds =
        std::max(0.0f, normalizedTransitionDuration) * _compiled->states[static_cast<size_t>(s)].length;
    Switch(s, normalizedTimeOffset, seconds);
}

void Animator::SetFloat(int hash, float value) {
    for (Parameter& p : _parameters) {
        if (p.hash == hash) {
            p.value = value;
            return;
        }
    }
    // Before a controller is compiled an unknown hash is stored without a warning, as the
    // controller may yet declare it.
    if (_compiled &&
        std::find(_warnedParameters.begin(), _warnedParameters.end(), hash) == _warnedParameters.end()) {
        _warnedParameters.push_back(hash);
        Log::Warning("Animator: the controller \"" +
                         (_controller->path.empty() ? _controller->name : _controller->path) +
                         "\" has no float parameter with hash " + std::to_string(hash) +
                         "; it is kept but drives nothing",
                     this);
    }
    _parameters.push_back({hash, value});
}

float Animator::GetFloat(int hash) const {
    for (const Parameter& p : _parameters)
        if (p.hash == hash) return p.value;
    return 0.0f;
}

AnimatorStateInfo Animator::Info(const Playing& p) const {
    AnimatorStateInfo info;
    // Without a compiled controller or a state the caller gets a default info.
    if (!_compiled || p.state < 0) return info;
    const CompiledState& s = _compiled->states[static_cast<size_t>(p.state)];
    info.shortNameHash = s.hash;
    info.normalizedTime = p.time;
    info.length = s.length;
    info.speed = s.speed;
    info.speedMultiplier = Multiplier(s);
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer)) return {};
    return Info(_inTransition ? _source : _current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    if (!CheckLayer(layer) || !_inTransition) return {};
    return Info(_current);
}

bool Animator::IsInTransition(int layer) const { return CheckLayer(layer) && _inTransition; }

bool Animator::HasState(int layer, int stateHash) const {
    return CheckLayer(layer) && _compiled && _compiled->Find(stateHash) >= 0;
}

void Animator::Advance(float dt) {
    if (!_bound || _current.state < 0) return;
    // Scales the states and the fade alike: at speed 2, a dt of 0.1 takes a 0.5 s fade 0.4 of the
    // way.
    dt *= speed;
    Step(_current, dt);
    // For a snapshot this moves only the time reported for the source; the pose being faded from
    // stays frozen.
    if (_sourceKind != Source::None) Step(_source, dt);
    float weight = 1.0f;
    if (_inTransition) {
        _transitionElapsed += dt;
        // Division is sound because Switch sets _inTransition only for a duration above 0.
        weight = std::min(1.0f, _transitionElapsed / _transitionSeconds);
    }
    if (_sourceKind == Source::None) {
        _binding.WriteState(_current.state, _current.time);
        return;
    }
    if (_sourceKind == Source::State) {
        _binding.WriteBlend(_current.state, _current.time, _source.state, _source.time, weight);
    } else {
        AnimatorBinding::Pose& target = _binding.target();
        _binding.Sample(target, _current.state, _current.time);
        _binding.Write(target, &_binding.snapshot(), weight);
    }
    // Cleared after the write, so the last step of a fade still goes out at weight 1 with its
    // source.
    if (weight >= 1.0f) {
        _sourceKind = Source::None;
        _inTransition = false;
    }
}

DF_REFLECT(Animator, "Animator") {
    type.Base<Behaviour>();
    type.Field("controller", &Animator::_controller);
    type.Field("speed", &Animator::speed);
    type.Field("unscaledTime", &Animator::unscaledTime);
}

}  // namespace engine
