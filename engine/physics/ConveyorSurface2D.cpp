/*
 * Marks every collider of its object with itself as their surface while enabled, and derives the
 * carrying direction from the transform.
 */
#include "engine/physics/ConveyorSurface2D.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/detail/PhysicsAccess.h"

namespace engine {

DF_REFLECT(ConveyorSurface2D, "ConveyorSurface2D") {
    type.Base<Behaviour>();
    type.Field("speed", &ConveyorSurface2D::speed);
}

Vector2 ConveyorSurface2D::direction() const {
    const Vector3 r = transform().right();
    const float len = std::sqrt(r.x * r.x + r.y * r.y);
    // An x axis pointing along z has no length in the plane, so world right replaces a division by
    // zero.
    return len > EPSILON ? Vector2(r.x / len, r.y / len) : Vector2(1, 0);
}

void ConveyorSurface2D::OnEnable() {
    for (Collider2D* c : GetComponents<Collider2D>()) detail::PhysicsAccess::SetSurface(*c, this);
}

void ConveyorSurface2D::OnDisable() {
    // Skips colliders whose surface has since become another component.
    for (Collider2D* c : GetComponents<Collider2D>())
        if (detail::PhysicsAccess::Surface(*c) == this) detail::PhysicsAccess::SetSurface(*c, nullptr);
}

}  // namespace engine
