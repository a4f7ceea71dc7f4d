#pragma once
// A melee weapon: a use plays its effect and refreshes the hit chain with the wielder's current
// Damage; hits land whenever a collider starts touching the weapon's trigger (at any time, not
// only during an attack), except the wielder's own body. A collider inside the trigger is hit
// again only after it leaves and enters anew.
#include <vector>

#include "combat/Addon.h"
#include "combat/BallMan.h"
#include "combat/Weapon.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"

class Melee : public Weapon<BallMan> {
public:
    DF_REFLECTED(Melee);

    const std::vector<engine::Ref<Addon>>& addons() const { return _addons; }
    // For code-built weapons; templates set these as fields.
    void SetAddons(std::vector<engine::Ref<Addon>> addons) { _addons = std::move(addons); }
    void SetPointHit(engine::Vector2 pointHit) { _pointHit = pointHit; }

protected:
    void OnUse() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    // Where hits are measured from, in the weapon's local space.
    engine::Vector2 _pointHit{0, 0};
    engine::Ref<engine::Collider2D> _collider;
    engine::Ref<engine::ParticleSystem> _useVFX;
    std::vector<engine::Ref<Addon>> _addons;
};
