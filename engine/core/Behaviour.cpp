#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    if (!gameObject().isAsset()) Engine::Current().OnEnabledChanged(*this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) { Engine::Current().StopRoutine(handle); }

void Behaviour::StopAllCoroutines() { Engine::Current().StopRoutines(*this); }

}  // namespace engine
