/*
 * Drives a list of add-ons from two events: a use initialises each with the wielder, and a trigger
 * contact hands them the struck collider, a point on it and a direction.
 */
#include "combat/Melee.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"

DF_REFLECT(Melee, "Melee") {
    type.Base<QSBehaviour>();
    type.Field<float>("useSpeed", &Melee::useSpeed);
    type.Field<float>("animationDuration", &Melee::animationDuration);
    type.Field("_pointHit", &Melee::_pointHit);
    type.Field("_collider", &Melee::_collider);
    type.Field("_useVFX", &Melee::_useVFX);
    type.Field("_addons", &Melee::_addons);
}

void Melee::OnUse() {
    if (_useVFX) _useVFX->Play(true);
    for (const engine::Ref<Addon>& addon : _addons) addon->Init(Context());
}

void Melee::OnTriggerEnter2D(engine::Collider2D& other) {
    // A weapon that was never given a wielder has nobody to strike for.
    const BallMan* wielder = Context().TryGet();
    if (!wielder) return;
    const engine::Rigidbody2D* body = other.attachedRigidbody();
    // A collider without a rigidbody skips this test and counts as a target.
    if (body && body == wielder->Controller()->Body().TryGet()) return;

    const engine::Vector2 w(transform().TransformPoint(engine::Vector3(_pointHit, 0)));
    const engine::Vector2 p = other.ClosestPoint(w);
    engine::Vector2 n = w - p;
    const float length = glm::length(n);
    // The direction runs from the struck collider towards the hit point; when the two points
    // coincide it stays zero, avoiding a division by zero.
    n = length <= 1e-5f ? engine::Vector2(0) : n / length;
    for (const engine::Ref<Addon>& addon : _addons)
        if (!addon->Hit(Context(), other, p, n)) break;
}
