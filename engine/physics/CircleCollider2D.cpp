/*
 * Builds one circle from the radius: SetRadius stores an accepted value and asks for a rebuild,
 * and BuildShapes scales it, checks it and hands a b2CircleShape to AddShape.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>
#include <string>

#include <box2d/b2_circle_shape.h>

#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRange.h"

namespace engine {

DF_REFLECT(CircleCollider2D, "CircleCollider2D") {
    type.Base<Collider2D>();
    type.Property("radius", &CircleCollider2D::radius, &CircleCollider2D::SetRadius);
}

void CircleCollider2D::SetRadius(float r) {
    if (!PhysicsRange::Accept(*this, "CircleCollider2D.radius",
                              PhysicsRange::Beyond(r, PhysicsRange::MAX_LENGTH)))
        return;
    _radius = r;
    Rebuild();
}

ShapeError CircleCollider2D::BuildShapes(const ShapeFrame& frame) {
    if (!(_radius > 0) || !std::isfinite(_radius))
        return "radius must be above 0 (got " + std::to_string(_radius) + ")";
    const float r = _radius * frame.RadiusScale();
    // Radius 0.5 at scale (0.001, 0.002) gives 0.001, less than Box2D's slop, so no circle is
    // made.
    if (!(r > b2_linearSlop) || !std::isfinite(r))
        return "radius is scaled to nothing (scale " + std::to_string(frame.RadiusScale()) + ")";
    // Checked again after scaling: a radius within the range can leave it once multiplied.
    if (const std::string beyond = PhysicsRange::Beyond(r, PhysicsRange::MAX_LENGTH); !beyond.empty())
        return "radius with the scale " + beyond;
    b2CircleShape circle;
    const Vector2 c = frame.Map(Vector2(0));
    if (!std::isfinite(c.x) || !std::isfinite(c.y)) return "offset is not a number";
    circle.m_p.Set(c.x, c.y);
    circle.m_radius = r;
    AddShape(circle);
    return {};
}

}  // namespace engine
