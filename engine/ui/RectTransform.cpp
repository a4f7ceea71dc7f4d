/*
 * Works out each UI rectangle from its stored anchors, pivot, position and size, and writes the
 * resulting place into the object's Transform. Setters change the stored values and then run
 * ApplyLayout, which carries each parent's rectangle down through the children. Queries such as
 * rect() and the canvas and screen corners cache nothing: they walk up the parentRect() chain when
 * called, so their cost grows with depth.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiMath.h"

namespace engine {

namespace {

Rect RectFor(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
             const Vector2& sizeDelta, const Rect* parent) {
    // Anchors are fractions of the parent. With an 800 x 600 parent, anchors (0, 0) to (1, 0.5)
    // and sizeDelta (-20, 40), the size is (780, 340); a centred pivot then puts the lower-left
    // corner at (-390, -170).
    const Vector2 size = parent ? parent->size() * (anchorMax - anchorMin) + sizeDelta : sizeDelta;
    const Vector2 min = -pivot * size;
    return {min.x, min.y, size.x, size.y};
}

// Translation × rotation × scale, built in place.
Matrix4x4 LocalMatrix(const Transform& t) {
    const glm::mat3 r = glm::mat3_cast(t.localRotation());
    const Vector3 s = t.localScale(), p = t.localPosition();
    // glm matrices are stored by column, so scaling the rotation's columns applies the scale
    // before the rotation.
    return Matrix4x4(Vector4(r[0] * s.x, 0.0f), Vector4(r[1] * s.y, 0.0f), Vector4(r[2] * s.z, 0.0f),
                     Vector4(p, 1.0f));
}

// Starts from a real corner rather than zero, so rectangles wholly on one side of the origin stay
// tight. Turning a 100 x 100 square by 45 degrees gives a box about 141 wide.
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

// Stores both anchors before the single layout pass, so children are never placed from a
// half-changed pair.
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
    // Read before the fields change, because offsetMax() is derived from the two values
    // overwritten below.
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
    // The inverse of RectFor: a width of 300 under an 800 wide parent with anchors 0 to 1 stores a
    // sizeDelta of -500.
    SetSizeDelta(size - parentSize * (_anchorMax - _anchorMin));
}

RectTransform* RectTransform::Of(const GameObject& obj) {
    // The class is final: a remembered cast is a test of the component's type. The first
    // component is the object's Transform.
    const auto& components = obj.components();
    for (size_t i = 1; i < components.size(); ++i)
        if (auto* rt = ComponentCast<RectTransform>(components[i].get())) return rt;
    return nullptr;
}

// Looks only at the immediate parent, so a plain Transform in between ends the chain, as does an
// object driven by a canvas.
RectTransform* RectTransform::parentRect() const {
    if (_drivenBy) return nullptr;
    const Transform* p = transform().parent();
    return p ? Of(p->gameObject()) : nullptr;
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
    // The result is in the parent's own space, measured from its pivot. In a 200 x 100 parent with
    // a centred pivot, both anchors at (1, 1) and an offset of (-10, -10) give (90, 40).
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
        // Each ancestor's matrix goes on the left, so the innermost transform applies first. The
        // topmost object's own matrix is left out.
        m = LocalMatrix(rt->transform()) * m;
        rt = p;
    }
    const Vector2 origin = rt->rect().min();
    // Moves the origin from the topmost pivot to its lower-left corner: for a centred 1920 x 1080
    // canvas, the pivot maps to (960, 540).
    return glm::translate(Matrix4x4(1.0f), Vector3(-origin.x, -origin.y, 0.0f)) * m;
}

std::array<Vector2, 4> RectTransform::GetCanvasCorners() const {
    const Matrix4x4 m = localToCanvasMatrix();
    const Rect r = rect();
    return {MapPoint(m, {r.x, r.y}), MapPoint(m, {r.x, r.yMax()}), MapPoint(m, {r.xMax(), r.yMax()}),
            MapPoint(m, {r.xMax(), r.y})};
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
    return UnmapPoint(localToCanvasMatrix(), inCanvas, local);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screen) const {
    Vector2 local;
    // The mapping must succeed before `local` is read, since it has no value otherwise.
    return ScreenToLocalPoint(screen, local) && ContainsClosed(rect(), local);
}

void RectTransform::ApplyLayout() {
    // Counted once per call here, not for every descendant the private overload visits.
    transform().CountLayoutChange();
    const RectTransform* parent = parentRect();
    if (!parent) {
        ApplyLayout(nullptr);
        return;
    }
    const Rect pr = parent->rect();
    ApplyLayout(&pr);
}

Rect RectTransform::RectIn(const Rect* parent) const {
    return RectFor(_anchorMin, _anchorMax, _pivot, _sizeDelta, parent);
}

void RectTransform::PlaceIn(const Rect& parent) {
    const Vector2 p = PositionIn(parent);
    const Vector3 current = transform().localPosition();
    // Skips the write when nothing moved, and passes the current z through so that layout never
    // alters depth.
    if (current.x != p.x || current.y != p.y) transform().SetLocalPosition({p.x, p.y, current.z});
}

Matrix4x4 RectTransform::localMatrix() const { return LocalMatrix(transform()); }

void RectTransform::ApplyLayout(const Rect* parent) {
    if (parent) PlaceIn(*parent);
    // Computed once and handed down, which spares each child a walk back up through rect().
    // Descent stops at a child without a RectTransform.
    const Rect own = RectIn(parent);
    for (Transform* child : transform().children())
        if (RectTransform* rt = Of(child->gameObject())) rt->ApplyLayout(&own);
}

// Registered with the setters rather than the fields, so a write through them also updates the
// layout.
DF_REFLECT(RectTransform, "RectTransform") {
    type.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
    type.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
    type.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
    type.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    type.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
}

}  // namespace engine
