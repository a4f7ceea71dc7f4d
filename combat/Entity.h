#pragma once
// Base of everything that belongs to a team and can be damaged: ball-men and towers.
//
// The object must carry a StatBehaviour (its stats); an Entity whose object has none adds an
// empty one on creation, so that the companion is always there. `statSystem` is configured (or
// filled by Reset) and must be set before creation: the health is built on it then.
// Every change of the health value is written to the trace as `damage` {team, target, amount,
// health}.
#include <memory>
#include <string>

#include "combat/Team.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/Health.h"
#include "foundation/QSBehaviour.h"
#include "foundation/StatBehaviour.h"

class Entity : public QSBehaviour {
public:
    DF_REFLECTED(Entity);

    Team team = Team::Blue;
    engine::Ref<StatSystem::StatBehaviour> statSystem;

    // Built on creation from the Health stat and owned by this entity; nullptr before creation.
    StatSystem::Health* health() const { return _health.get(); }
    // Health built and above 0.
    bool IsAlive() const { return _health && _health->Value() > 0; }

    // Fills statSystem from the StatBehaviour of the same object (editor-time or code-built
    // objects; templates set it as a field).
    virtual void Reset();
    // Stores the team; nothing else changes.
    virtual void SetTeam(Team value);
    // Health value minus `damages`, announced through onHealthChanged unless unchanged. No floor,
    // no clamp; `source` is not used here (may be none).
    virtual void TakeDamages(const engine::Ref<Entity>& source, float damages);
    // World bounds of the entity's body; empty bounds at the origin here.
    virtual engine::Bounds GetBounds() const;
    // GetBounds().extents in x and y, the same floats: what a reach needs, where the whole
    // bounds would read the transform for nothing.
    virtual engine::Vector2 Extents() const;

protected:
    Entity() = default;
    void Awake() override;

    // The entity's name in trace events: its kind for ball-men, "Tower" otherwise.
    virtual std::string TraceKind() const { return "Tower"; }

private:
    void OnHealthChanged(float value);

    std::unique_ptr<StatSystem::Health> _health;
    float _tracedHealth = 0;
};
