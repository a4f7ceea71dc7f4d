#pragma once
// One link of a hit chain on a weapon or projectile. A chain calls Hit on its add-ons in order
// and stops at the first that returns false. Init is called with the wielder when a melee weapon
// is used and when a projectile is launched.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

class Entity;
namespace engine {
class Collider2D;
}

class Addon : public QSBehaviour {
public:
    DF_REFLECTED(Addon);

    virtual void Init(const engine::Ref<Entity>& source) {}
    // `collider`: what was struck; `position`, `normal`: where and which way (world space).
    // True lets the chain go on.
    virtual bool Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider,
                     engine::Vector2 position, engine::Vector2 normal) = 0;

protected:
    Addon() = default;
};
