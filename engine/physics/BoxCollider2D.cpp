/*
 * Builds a rectangle around the collider's offset: SetSize stores an accepted size and asks for a
 * rebuild, and BuildShapes maps the four corners into the body's frame.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRange.h"

namespace engine {

DF_REFLECT(BoxCollider2D, "BoxCollider2D") {
    type.Base<Collider2D>();
    type.Property("size", &BoxCollider2D::size, &BoxCollider2D::SetSize);
}

void BoxCollider2D::SetSize(Vector2 s) {
    if (!PhysicsRange::Accept(*this, "BoxCollider2D.size", PhysicsRange::Beyond(s, PhysicsRange::MAX_LENGTH)))
        return;
    _size = s;
    Rebuild();
}

ShapeError BoxCollider2D::BuildShapes(const ShapeFrame& frame) {
    // Tested as "not above 0" so that a NaN side fails here too.
    if (!(_size.x > 0) || !(_size.y > 0) || !std::isfinite(_size.x) || !std::isfinite(_size.y))
        return "size must be above 0 on both sides (got " + std::to_string(_size.x) + ", " +
               std::to_string(_size.y) + ")";
    // Half sides: size (2, 1) gives corners at plus and minus (1, 0.5), counter-clockwise before
    // the scale.
    const Vector2 h = _size * 0.5f;
    const Vector2 corners[4] = {frame.Map({-h.x, -h.y}), frame.Map({h.x, -h.y}), frame.Map({h.x, h.y}),
                                frame.Map({-h.x, h.y})};
    return AddRectangle(corners);
}

}  // namespace engine
