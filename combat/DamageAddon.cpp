/*
 * Stores the source's Damage at Init and takes that amount from each enemy struck, so later stat
 * changes wait for the next Init.
 */
#include "combat/DamageAddon.h"

#include "combat/EnemyBallMan.h"
#include "engine/assets/Reflect.h"
#include "game/ServiceLayer.h"

DF_REFLECT(DamageAddon, "DamageAddon") { type.Base<Addon>(); }

void DamageAddon::Init(const engine::Ref<Entity>& source) {
    _damages = source->statSystem->Get(StatSystem::StatType::Damage).Value();
}

bool DamageAddon::Hit(const engine::Ref<Entity>& source, engine::Collider2D& collider,
                      engine::Vector2 position, engine::Vector2 normal) {
    BallMan* target = EnemyBallMan(source, collider);
    // Ends the chain before any damage or sound.
    if (!target) return false;
    target->TakeDamages(source, _damages);
    ServiceLayer::PlayEffect("Hit", 0.6f);
    return true;
}
