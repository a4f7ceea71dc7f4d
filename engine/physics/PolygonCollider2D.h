#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A convex polygon of 3 to 8 points (Box2D's limit), in any winding; the convex hull of the
// points is used. Fewer or more points, or points with no area, are rejected with an error.
class PolygonCollider2D : public Collider2D {
public:
    DF_REFLECTED(PolygonCollider2D);
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    ShapeError BuildShapes(const ShapeFrame& frame) override;
    const char* ColliderTypeName() const override { return "PolygonCollider2D"; }

private:
    std::vector<Vector2> _points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
