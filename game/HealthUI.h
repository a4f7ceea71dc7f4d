#pragma once
// A health bar bound to one entity (in practice a tower): the fill follows Value / Max of the
// entity's health, tweened with a flash and a double white blink on every change. At most one
// fill and one colour tween run per bar: each change completes the running ones first.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "foundation/QSBehaviour.h"

class Entity;

class HealthUI : public QSBehaviour {
public:
    DF_REFLECTED(HealthUI);

    // For bars built by code; templates set these as fields. Call before the bar starts.
    void Bind(engine::Ref<Entity> entity, engine::Ref<engine::Image> bar) {
        _entity = std::move(entity);
        _iHealth = std::move(bar);
    }

    // The argument is not used: the bar always reads the entity's health.
    void OnHealthChanged(float health);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Ref<Entity> _entity;
    engine::Ref<engine::Image> _iHealth;
    bool _listening = false;
};
