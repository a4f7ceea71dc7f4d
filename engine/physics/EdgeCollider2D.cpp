/*
 * Turns a list of points into separate two-sided Box2D edges, one for each neighbouring pair that
 * is long enough. SetPoints checks and stores the list, then calls the base's Rebuild; BuildShapes
 * maps the points into the body's space and passes the edges to AddShape.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <cmath>

#include <box2d/b2_edge_shape.h>

#include "engine/assets/Reflect.h"
#include "engine/physics/PhysicsRange.h"

namespace engine {

DF_REFLECT(EdgeCollider2D, "EdgeCollider2D") {
    type.Base<Collider2D>();
    type.Property("points", &EdgeCollider2D::points, &EdgeCollider2D::SetPoints);
}

void EdgeCollider2D::SetPoints(std::vector<Vector2> points) {
    // One refused point drops the whole list before anything is stored, so the previous line and
    // its shapes stay.
    for (const Vector2& p : points)
        if (!PhysicsRange::Accept(*this, "EdgeCollider2D.points",
                                  PhysicsRange::Beyond(p, PhysicsRange::MAX_LENGTH)))
            return;
    _points = std::move(points);
    Rebuild();
}

ShapeError EdgeCollider2D::BuildShapes(const ShapeFrame& frame) {
    if (_points.size() < 2)
        return "an edge needs at least 2 points (got " + std::to_string(_points.size()) + ")";
    for (const Vector2& p : _points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a point is not a number";
    int made = 0;
    for (size_t i = 0; i + 1 < _points.size(); ++i) {
        const Vector2 a = frame.Map(_points[i]), b = frame.Map(_points[i + 1]);
        if (const std::string beyond = PhysicsRange::Beyond(a, PhysicsRange::MAX_LENGTH) +
                                       PhysicsRange::Beyond(b, PhysicsRange::MAX_LENGTH);
            !beyond.empty())
            return "a point with the scale " + beyond;
        const Vector2 d = b - a;
        // Squared lengths are compared after mapping, so scale counts: a 1 m segment at scale
        // 0.001 is skipped. Written negated, the test also skips a NaN length.
        if (!(d.x * d.x + d.y * d.y > b2_linearSlop * b2_linearSlop)) continue;
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
        AddShape(edge);
        ++made;
    }
    if (made == 0) return "its points make no segment longer than " + std::to_string(b2_linearSlop) + " m";
    return {};
}

}  // namespace engine
