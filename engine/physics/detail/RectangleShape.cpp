#include "engine/physics/detail/RectangleShape.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

bool MakeRectangleShape(const b2Vec2* corners, b2PolygonShape& shape, b2MassData& mass) {
    float extent = 0;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
        extent = std::max(extent, std::max(std::abs(corners[i].x), std::abs(corners[i].y)));
    }
    // With such sides no corner welds and every turn Set's hull tests has its exact sign, so
    // its hull is the four corners counter-clockwise from the rightmost (the lower of two).
    const float shortest = std::max(4 * b2_linearSlop, 2e-3f * extent);
    const b2Vec2 a = corners[1] - corners[0], b = corners[2] - corners[1];
    if (!(a.LengthSquared() > shortest * shortest) || !(b.LengthSquared() > shortest * shortest))
        return false;
    const bool clockwise = b2Cross(a, b) < 0;
    int first = 0;
    for (int i = 1; i < 4; ++i)
        if (corners[i].x > corners[first].x ||
            (corners[i].x == corners[first].x && corners[i].y < corners[first].y))
            first = i;
    shape.m_count = 4;
    for (int i = 0; i < 4; ++i) shape.m_vertices[i] = corners[(first + (clockwise ? 4 - i : i)) % 4];
    for (int i = 0; i < 4; ++i) {
        shape.m_normals[i] = b2Cross(shape.m_vertices[(i + 1) % 4] - shape.m_vertices[i], 1.0f);
        shape.m_normals[i].Normalize();
    }
    // Box2D's centroid and the centre of its mass are the same sums over the same triangles.
    shape.ComputeMass(&mass, 1.0f);
    shape.m_centroid = mass.center;
    return true;
}

}  // namespace engine::detail
