/*
 * Passes enabled changes and coroutine calls on to the engine that is current at the time of the
 * call.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    _enabled = value;
    // The flag is already stored when the engine is told. On an asset object it is only recorded.
    if (!gameObject().isAsset()) detail::EngineAccess::OnEnabledChanged(Engine::Current(), *this);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    return detail::EngineAccess::StartRoutine(Engine::Current(), *this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    detail::EngineAccess::StopRoutine(Engine::Current(), handle);
}

void Behaviour::StopAllCoroutines() { detail::EngineAccess::StopRoutines(Engine::Current(), *this); }

}  // namespace engine
