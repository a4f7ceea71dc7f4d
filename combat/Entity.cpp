/*
 * Turns damage into health changes and health changes into trace events. Awake builds the health
 * on statSystem and subscribes OnHealthChanged; TakeDamages writes the lowered value, whose
 * announcement comes back through that handler.
 */
#include "combat/Entity.h"

#include <stdexcept>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"

DF_REFLECT(Entity, "Entity") {
    type.Base<QSBehaviour>();
    type.Field("team", &Entity::team);
    type.Field("statSystem", &Entity::statSystem);
}

void Entity::Awake() {
    QSBehaviour::Awake();
    if (!GetComponent<StatSystem::StatBehaviour>()) gameObject().AddComponent<StatSystem::StatBehaviour>();
    _health = std::make_unique<StatSystem::Health>(*statSystem);
    // Taken before any change can be announced, so the first traced amount is measured from the
    // starting health.
    _tracedHealth = _health->Value();
    _health->onHealthChanged.Add(this, &Entity::OnHealthChanged);
}

void Entity::Reset() { statSystem = GetComponent<StatSystem::StatBehaviour>(); }

void Entity::SetTeam(Team value) { team = value; }

void Entity::TakeDamages(const engine::Ref<Entity>& source, float damages) {
    if (!_health)
        throw std::logic_error("Entity on " + name() + " has no health (not created, or no Health stat)");
    _health->SetValue(_health->Value() - damages);
}

engine::Bounds Entity::GetBounds() const { return engine::Bounds(); }

engine::Vector2 Entity::Extents() const { return engine::Vector2(GetBounds().extents); }

void Entity::OnHealthChanged(float value) {
    const float amount = _tracedHealth - value;
    // Updated even while tracing is off, so that amounts stay right if it is enabled later. A fall
    // from 50 to 38 gives amount 12; a rise gives a negative one.
    _tracedHealth = value;
    if (!engine::Trace::enabled()) return;
    engine::Trace::Write("damage", {{"team", engine::EnumToString(team)},
                                    {"target", TraceKind()},
                                    {"amount", amount},
                                    {"health", value}});
}
