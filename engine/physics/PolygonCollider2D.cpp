/*
 * Keeps a polygon's points and turns them into a Box2D shape: SetPoints checks and stores them and
 * asks for a rebuild, and BuildShapes maps them through the shape frame and hands them to
 * AddPolygon.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_settings.h>

#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRange.h"

namespace engine {

DF_REFLECT(PolygonCollider2D, "PolygonCollider2D") {
    type.Base<Collider2D>();
    type.Property("points", &PolygonCollider2D::points, &PolygonCollider2D::SetPoints);
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    // Every point is checked before the set is stored, so one refused point leaves the old polygon
    // whole.
    for (const Vector2& p : points)
        if (!PhysicsRange::Accept(*this, "PolygonCollider2D.points",
                                  PhysicsRange::Beyond(p, PhysicsRange::MAX_LENGTH)))
            return;
    _points = std::move(points);
    Rebuild();
}

ShapeError PolygonCollider2D::BuildShapes(const ShapeFrame& frame) {
    // Must come before the mapping: the array below has room for b2_maxPolygonVertices points and
    // no more.
    if (_points.size() < 3 || _points.size() > static_cast<size_t>(b2_maxPolygonVertices))
        return "a polygon needs 3 to " + std::to_string(b2_maxPolygonVertices) + " points (got " +
               std::to_string(_points.size()) + ")";
    Vector2 mapped[b2_maxPolygonVertices];
    for (size_t i = 0; i < _points.size(); ++i) mapped[i] = frame.Map(_points[i]);
    // The hull is rebuilt counter-clockwise, so a mirroring scale needs no other care.
    return AddPolygon(mapped, _points.size());
}

}  // namespace engine
