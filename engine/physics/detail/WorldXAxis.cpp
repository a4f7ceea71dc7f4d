#include "engine/physics/detail/WorldXAxis.h"

#include <cstring>

#include "engine/core/Transform.h"

namespace engine::detail {

namespace {

#if defined(__GNUC__) || defined(__clang__)
// Columns as four lanes, each lane taking the very operation GLM's column arithmetic takes for
// that component in the same order, as Transform's world matrix does.
using Lanes = float __attribute__((vector_size(16)));

#define DF_LANE(v, i) __builtin_shufflevector(v, v, i, i, i, i)

// One column of glm's mat4 product: a0 * b[0] + a1 * b[1] + a2 * b[2] + a3 * b[3], left to right.
[[gnu::always_inline]] inline Lanes Product(Lanes a0, Lanes a1, Lanes a2, Lanes a3, Lanes b) {
    return a0 * DF_LANE(b, 0) + a1 * DF_LANE(b, 1) + a2 * DF_LANE(b, 2) + a3 * DF_LANE(b, 3);
}

#undef DF_LANE

Vector4 XAxis(const Transform* parent, const Vector3& p, const Quaternion& q, const Vector3& s) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    const Lanes moved = e0 * p.x + e1 * p.y + e2 * p.z + e3;
    const glm::mat3 r = glm::mat3_cast(q);
    const Lanes r0{r[0][0], r[0][1], r[0][2], 0}, r1{r[1][0], r[1][1], r[1][2], 0},
        r2{r[2][0], r[2][1], r[2][2], 0};
    // Every column of translate * rotate feeds the first of its product with the scale.
    const Lanes t0 = Product(e0, e1, e2, moved, r0), t1 = Product(e0, e1, e2, moved, r1),
                t2 = Product(e0, e1, e2, moved, r2), t3 = Product(e0, e1, e2, moved, e3);
    Lanes local = Product(t0, t1, t2, t3, e0 * s.x);
    if (parent) {
        const Matrix4x4 above = parent->localToWorldMatrix();
        Lanes a[4];
        std::memcpy(a, &above, sizeof a);
        local = Product(a[0], a[1], a[2], a[3], local);
    }
    Vector4 out;
    std::memcpy(&out, &local, sizeof out);
    return out;
}
#else
// Column `b` of a * B, summed as the matrix product sums it.
Vector4 Column(const Matrix4x4& a, const Vector4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

Vector4 XAxis(const Transform* parent, const Vector3& p, const Quaternion& q, const Vector3& s) {
    // localToWorldMatrix() is (translate * rotate) * scale, then parent * local.
    const Matrix4x4 tm = glm::translate(Matrix4x4(1.0f), p);
    const Matrix4x4 rm = glm::mat4_cast(q);
    const Matrix4x4 sm = glm::scale(Matrix4x4(1.0f), s);
    const Matrix4x4 tr(Column(tm, rm[0]), Column(tm, rm[1]), Column(tm, rm[2]), Column(tm, rm[3]));
    const Vector4 local = Column(tr, sm[0]);
    return parent ? Column(parent->localToWorldMatrix(), local) : local;
}
#endif

}  // namespace

Vector4 WorldXAxis(const Transform& t) {
    return XAxis(t.parent(), t.localPosition(), t.localRotation(), t.localScale());
}

}  // namespace engine::detail
