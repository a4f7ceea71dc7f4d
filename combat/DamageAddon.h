#pragma once
// Deals the wielder's Damage, as read at the last Init, to an enemy ball-man; anything else
// (a friend, a tower, scenery) stops the chain.
#include "combat/Addon.h"

class DamageAddon : public Addon {
public:
    DF_REFLECTED(DamageAddon);

    // Throws std::out_of_range when the source's stats lack Damage.
    void Init(const engine::Ref<Entity>& source) override;
    bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
             engine::Vector2 normal) override;

private:
    float _damages = 0;
};
