#pragma once
// What the damage and destroy links strike: a ball-man on the struck collider's object whose
// team differs from the source's. None when there is no source (a projectile not yet launched).
#include "combat/BallMan.h"
#include "combat/Entity.h"
#include "engine/physics/Collider2D.h"

inline BallMan* EnemyBallMan(const engine::Ref<Entity>& source, const engine::Collider2D& collider) {
    const Entity* from = source.TryGet();
    if (!from) return nullptr;
    auto* target = collider.gameObject().GetComponent<BallMan>();
    return target && target->team != from->team ? target : nullptr;
}
