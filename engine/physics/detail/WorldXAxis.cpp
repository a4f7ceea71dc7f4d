#include "engine/physics/detail/WorldXAxis.h"

#include "engine/core/Transform.h"

namespace engine::detail {

namespace {

// Column `b` of a * B, summed as the matrix product sums it.
Vector4 Column(const Matrix4x4& a, const Vector4& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
}

}  // namespace

Vector4 WorldXAxis(const Transform& t) {
    // localToWorldMatrix() is (translate * rotate) * scale, then parent * local.
    const Matrix4x4 tm = glm::translate(Matrix4x4(1.0f), t.localPosition());
    const Matrix4x4 rm = glm::mat4_cast(t.localRotation());
    const Matrix4x4 sm = glm::scale(Matrix4x4(1.0f), t.localScale());
    const Matrix4x4 tr(Column(tm, rm[0]), Column(tm, rm[1]), Column(tm, rm[2]), Column(tm, rm[3]));
    const Vector4 local = Column(tr, sm[0]);
    return t.parent() ? Column(t.parent()->localToWorldMatrix(), local) : local;
}

}  // namespace engine::detail
