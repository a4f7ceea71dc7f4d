/*
 * Destroys its own object once the struck collider proves to be an enemy's.
 */
#include "combat/DestroyOnHitAddon.h"

#include "combat/EnemyBallMan.h"
#include "engine/assets/Reflect.h"

DF_REFLECT(DestroyOnHitAddon, "DestroyOnHitAddon") { type.Base<Addon>(); }

bool DestroyOnHitAddon::Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider,
                            engine::Vector2 position, engine::Vector2 normal) {
    // Tested first, so that touching a friend does not use up the projectile.
    if (!EnemyBallMan(source, collider)) return false;
    engine::Object::Destroy(gameObject());
    return true;
}
