/*
 * Stretches a random point of the unit circle or sphere outwards between two radii, and compares
 * lengths by their squares, which needs no square root. The 2D and 3D overloads share the two
 * helpers below.
 */
#include "foundation/QsVectorExtensions.h"

#include "engine/core/Random.h"

using engine::Vector2;
using engine::Vector3;

namespace {
template <class V>
V Between(V p, float minRadius, float maxRadius) {
    const float len = glm::length(p);
    const V n = len <= 0.00001f ? V(0) : p / len;
    // The distance becomes minRadius + (maxRadius - minRadius) * len: radii 2 and 5 with len 0.5
    // give 3.5.
    return (maxRadius - minRadius) * p + minRadius * n;
}
int Compare(float squared, float m) {
    const float m2 = m * m;
    // The vector (3, 4) against 6 compares 25 with 36 and gives 1.
    return squared > m2 ? -1 : squared < m2 ? 1 : 0;
}
}  // namespace

Vector2 QsVectorExtensions::GetPointBetweenCircle(float minRadius, float maxRadius) {
    return Between(engine::Random::insideUnitCircle(), minRadius, maxRadius);
}

Vector3 QsVectorExtensions::GetPointBetweenSphere(float minRadius, float maxRadius) {
    return Between(engine::Random::insideUnitSphere(), minRadius, maxRadius);
}

int QsVectorExtensions::CompareMagnitude(Vector2 v, float m) { return Compare(glm::dot(v, v), m); }
int QsVectorExtensions::CompareMagnitude(Vector3 v, float m) { return Compare(glm::dot(v, v), m); }
int QsVectorExtensions::CompareDistance(Vector2 a, Vector2 b, float d) { return Compare(glm::dot(a - b, a - b), d); }
int QsVectorExtensions::CompareDistance(Vector3 a, Vector3 b, float d) { return Compare(glm::dot(a - b, a - b), d); }
