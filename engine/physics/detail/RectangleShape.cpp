#include "engine/physics/detail/RectangleShape.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

namespace {

// b2PolygonShape::ComputeMass at density 1 for four vertices. Its fan from the first vertex
// starts and ends with a triangle of no area, whose terms add only zeros while every product
// stays finite; the other two are summed with its operations in its order.
void FourCornerMass(const b2Vec2* v, b2MassData& out) {
    const b2Vec2 s = v[0];
    const float k_inv3 = 1.0f / 3.0f;
    b2Vec2 center(0.0f, 0.0f);
    float area = 0.0f;
    float inertia = 0.0f;
    for (int i = 1; i < 3; ++i) {
        const b2Vec2 e1 = v[i] - s;
        const b2Vec2 e2 = v[i + 1] - s;
        const float d = b2Cross(e1, e2);
        const float triangleArea = 0.5f * d;
        area += triangleArea;
        center += triangleArea * k_inv3 * (e1 + e2);
        const float intx2 = e1.x * e1.x + e2.x * e1.x + e2.x * e2.x;
        const float inty2 = e1.y * e1.y + e2.y * e1.y + e2.y * e2.y;
        inertia += (0.25f * k_inv3 * d) * (intx2 + inty2);
    }
    out.mass = area;
    center *= 1.0f / area;
    out.center = center + s;
    out.I = inertia;
    out.I += out.mass * (b2Dot(out.center, out.center) - b2Dot(center, center));
}

}  // namespace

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
    // Squares of such coordinates stay finite, so the empty triangles add nothing.
    if (extent < 1e15f)
        FourCornerMass(shape.m_vertices, mass);
    else
        shape.ComputeMass(&mass, 1.0f);
    shape.m_centroid = mass.center;
    return true;
}

}  // namespace engine::detail
