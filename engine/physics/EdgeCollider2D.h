#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A line through two or more points, solid from both sides. Segments shorter than Box2D's
// linear slop are skipped; a line left with no segment is rejected with an error.
class EdgeCollider2D : public Collider2D {
public:
    DF_REFLECTED(EdgeCollider2D);
    const std::vector<Vector2>& points() const { return _points; }
    void SetPoints(std::vector<Vector2> points);

protected:
    ShapeError BuildShapes(const ShapeFrame& frame) override;
    const char* ColliderTypeName() const override { return "EdgeCollider2D"; }

private:
    std::vector<Vector2> _points{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace engine
