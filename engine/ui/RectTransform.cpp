#include "engine/ui/RectTransform.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

Rect RectFor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
             const Vector2& sizeDelta, const Rect* parent) {
    const Vector2 size = parent ? parent->size() * (anchorMax - anchorMin) + sizeDelta : sizeDelta;
    const Vector2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

Matrix4x4 LocalMatrix(const Transform& t) {
    return glm::translate(Matrix4x4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
           glm::scale(Matrix4x4(1.0f), t.localScale());
}

Vector2 Apply(const Matrix4x4& m, const Vector2& p) {
    const Vector4 r = m * Vector4(p.x, p.y, 0.0f, 1.0f);
    return {r.x, r.y};
}

Rect Bounding(const std::array<Vector2, 4>& c) {
    Vector2 mn = c[0], mx = c[0];
    for (const Vector2& p : c) {
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn.x, mn.y, mx.x, mx.y);
}

}  // namespace

void RectTransform::SetAnchorMin(const Vector2& v) {
    _anchorMin = v;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    _anchorMax = v;
    ApplyLayout();
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    _anchorMin = min;
    _anchorMax = max;
    ApplyLayout();
}

void RectTransform::SetPivot(const Vector2& v) {
    _pivot = v;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    _anchoredPosition = v;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    _sizeDelta = v;
    ApplyLayout();
}

void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 max = offsetMax();
    _sizeDelta = max - v;
    _anchoredPosition = v + _sizeDelta * _pivot;
    ApplyLayout();
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 min = offsetMin();
    _sizeDelta = v - min;
    _anchoredPosition = min + _sizeDelta * _pivot;
    ApplyLayout();
}

void RectTransform::SetSize(const Vector2& size) {
    const RectTransform* parent = parentRect();
    const Vector2 parentSize = parent ? parent->rect().size() : Vector2(0);
    SetSizeDelta(size - parentSize * (_anchorMax - _anchorMin));
}

RectTransform* RectTransform::parentRect() const {
    if (_drivenBy) return nullptr;
    const Transform* p = transform().parent();
    return p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::rect() const {
    const RectTransform* parent = parentRect();
    if (!parent) return RectFor(_anchorMin, _anchorMax, _pivot, _sizeDelta, nullptr);
    const Rect pr = parent->rect();
    return RectFor(_anchorMin, _anchorMax, _pivot, _sizeDelta, &pr);
}

Vector2 RectTransform::PositionIn(const Rect& parent) const {
    const Vector2 lo = parent.min() + _anchorMin * parent.size();
    const Vector2 hi = parent.min() + _anchorMax * parent.size();
    return lo + (hi - lo) * _pivot + _anchoredPosition;
}

Canvas* RectTransform::canvas() const {
    const RectTransform* rt = this;
    while (const RectTransform* p = rt->parentRect()) rt = p;
    return rt->_drivenBy;
}

Matrix4x4 RectTransform::localToCanvasMatrix() const {
    Matrix4x4 m(1.0f);
    const RectTransform* rt = this;
    while (const RectTransform* p = rt->parentRect()) {
        m = LocalMatrix(rt->transform()) * m;
        rt = p;
    }
    const Vector2 origin = rt->rect().min();
    return glm::translate(Matrix4x4(1.0f), Vector3(-origin.x, -origin.y, 0.0f)) * m;
}

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
    const Matrix4x4 m = localToCanvasMatrix();
    const Rect r = rect();
    return {Apply(m, {r.x, r.y}), Apply(m, {r.x, r.yMax()}), Apply(m, {r.xMax(), r.yMax()}),
            Apply(m, {r.xMax(), r.y})};
}

Rect RectTransform::canvasRect() const { return Bounding(GetCanvasCorners()); }

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
    std::array<Vector2, 4> c = GetCanvasCorners();
    if (const Canvas* cv = canvas())
        for (Vector2& p : c) p = cv->CanvasToScreen(p);
    return c;
}

Rect RectTransform::screenRect() const { return Bounding(GetScreenCorners()); }

bool RectTransform::ScreenToLocalPoint(const Vector2& screen, Vector2& local) const {
    Vector2 inCanvas = screen;
    if (const Canvas* cv = canvas())
        if (!cv->ScreenToCanvas(screen, inCanvas)) return false;
    // The UI lies in its z = 0 plane: invert the 2D part of the matrix.
    const Matrix4x4 m = localToCanvasMatrix();
    const float a = m[0][0], b = m[1][0], c = m[0][1], d = m[1][1];
    const float det = a * d - b * c;
    if (std::abs(det) < 1e-12f) return false;
    const Vector2 q = inCanvas - Vector2(m[3][0], m[3][1]);
    local = {(d * q.x - b * q.y) / det, (-c * q.x + a * q.y) / det};
    return true;
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    if (!ScreenToLocalPoint(screen, local)) return false;
    // Edges included, so that a tap on the border of two rectangles hits one of them.
    const Rect r = rect();
    return local.x >= r.x && local.x <= r.xMax() && local.y >= r.y && local.y <= r.yMax();
}

void RectTransform::ApplyLayout() {
    const RectTransform* parent = parentRect();
    if (!parent) {
        ApplyLayout(nullptr);
        return;
    }
    const Rect pr = parent->rect();
    ApplyLayout(&pr);
}

void RectTransform::ApplyLayout(const Rect* parent) {
    if (parent) {
        const Vector2 p = PositionIn(*parent);
        const Vector3 current = transform().localPosition();
        if (current.x != p.x || current.y != p.y) transform().SetLocalPosition({p.x, p.y, current.z});
    }
    const Rect own = RectFor(_anchorMin, _anchorMax, _pivot, _sizeDelta, parent);
    for (Transform* child : transform().children())
        if (RectTransform* rt = child->gameObject().GetComponent<RectTransform>()) rt->ApplyLayout(&own);
}

DF_REFLECT(RectTransform, "RectTransform") {
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    type.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    type.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

}  // namespace engine
