#pragma once
// Destroys the object that carries it (a projectile) when it strikes an enemy ball-man; anything
// else stops the chain.
#include "combat/Addon.h"

class DestroyOnHitAddon : public Addon {
public:
    DF_REFLECTED(DestroyOnHitAddon);

    bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider, engine::Vector2 position,
             engine::Vector2 normal) override;
};
