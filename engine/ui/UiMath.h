#pragma once
// Small geometry shared by the UI's layout, hits and drawing.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace engine {

inline Vector2 MapPoint(const Matrix4x4& m, const Vector2& p) {
    return {m[0][0] * p.x + m[1][0] * p.y + m[3][0], m[0][1] * p.x + m[1][1] * p.y + m[3][1]};
}

// The point that `m` (a UI object's own space to its canvas, in the z = 0 plane) maps to `p`;
// false when the mapping is flat (a zero scale).
inline bool UnmapPoint(const Matrix4x4& m, const Vector2& p, Vector2& out) {
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const Vector2 q = p - Vector2(m[3][0], m[3][1]);
    out = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

// Edges included, so that a tap on the border of two rectangles hits one of them.
inline bool ContainsClosed(const Rect& r, const Vector2& p) {
    return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

}  // namespace engine
