#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

void Transform::MarkChanged(bool movesSelf) {
    hasChanged = true;
    _movedByCode = true;
    _worldValid = false;
    if (_watched && movesSelf) ++s_stamps.watchedMoves;
    for (Transform* c : _children) {
        if (!c->_children.empty()) {
            c->MarkChanged();
            continue;
        }
        // Most children are leaves (a badge, a weapon): marked here, without a call.
        c->hasChanged = true;
        c->_movedByCode = true;
        c->_worldValid = false;
        if (c->_watched) ++s_stamps.watchedMoves;
    }
}

// SetWorldPoseFromPhysics tests only the flag of the transform it moves and does not visit the
// children, so a watched child is noticed there only if its ancestors carry the flag too.
void Transform::WatchPosition() {
    // Its ancestors too, all the way up: it may have been given a new parent since.
    for (Transform* t = this; t; t = t->_parent) t->_watched = true;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkChanged();
    CountLayoutChange();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Kept at unit length because mat4_cast and quaternion-vector products assume it; otherwise a
    // rotation would also distort sizes.
    _localRotation = glm::normalize(q);
    MarkChanged(false);
    // A hidden tree is laid out only for where its parts stand: a turn or a scale there (a
    // spinner kept turning) shows with the tree, which its graphics count when shown.
    if (_layoutCount && gameObject().activeInHierarchy()) CountLayoutChange();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkChanged(false);
    if (_layoutCount && gameObject().activeInHierarchy()) CountLayoutChange();  // as for a turn
}

void Transform::InvalidateWorld() {
    if (!_worldValid) return;
    _worldValid = false;
    for (Transform* c : _children) c->InvalidateWorld();
}

namespace {

#if defined(__GNUC__) || defined(__clang__)
// A column as four lanes: each lane takes the very operation GLM's column arithmetic takes for
// that component, in the same order, so the matrices below are GLM's bit for bit (the compiler
// folds a product by one, which is exact, and keeps those by zero, whose sign counts).
using Lanes = float __attribute__((vector_size(16)));

#define DF_LANE(v, i) __builtin_shufflevector(v, v, i, i, i, i)

// One column of glm's mat4 product: a0 * b[0] + a1 * b[1] + a2 * b[2] + a3 * b[3], left to right.
[[gnu::always_inline]] inline Lanes Product(Lanes a0, Lanes a1, Lanes a2, Lanes a3, Lanes b) {
    return a0 * DF_LANE(b, 0) + a1 * DF_LANE(b, 1) + a2 * DF_LANE(b, 2) + a3 * DF_LANE(b, 3);
}

// translate(I, p): its last column I[0] * p.x + I[1] * p.y + I[2] * p.z + I[3].
[[gnu::always_inline]] inline Lanes Moved(const Vector3& p) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    return e0 * p.x + e1 * p.y + e2 * p.z + e3;
}

// The last column of translate * mat4_cast(q).
[[gnu::always_inline]] inline Lanes Translation(Lanes moved) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    return Product(e0, e1, e2, moved, e3);
}

// The first `N` columns of the world matrix: the local one, translate(I, p) * mat4_cast(q) *
// scale(I, s), then parent * local; every column takes the same operations whatever N is.
// `zeros`: the sum of products by zero in the local matrix's last column, which with the
// translation makes that column.
template <int N>
[[gnu::always_inline]] inline void WorldColumns(const Matrix4x4* parent, const Vector3& p,
                                                const Quaternion& q, const Vector3& s, Lanes (&out)[N],
                                                Lanes* zeros = nullptr) {
    const Lanes e0{1, 0, 0, 0}, e1{0, 1, 0, 0}, e2{0, 0, 1, 0}, e3{0, 0, 0, 1};
    const Lanes moved = Moved(p);
    const glm::mat3 r = glm::mat3_cast(q);
    const Lanes r0{r[0][0], r[0][1], r[0][2], 0}, r1{r[1][0], r[1][1], r[1][2], 0},
        r2{r[2][0], r[2][1], r[2][2], 0};
    // translate * mat4_cast(q)
    const Lanes t0 = Product(e0, e1, e2, moved, r0), t1 = Product(e0, e1, e2, moved, r1),
                t2 = Product(e0, e1, e2, moved, r2), t3 = Translation(moved);
    // ... * scale(I, s)
    const Lanes scaled[4] = {e0 * s.x, e1 * s.y, e2 * s.z, e3};
    for (int c = 0; c < N; ++c) out[c] = Product(t0, t1, t2, t3, scaled[c]);
    // Product(t0, t1, t2, t3, e3) summed as it sums.
    if (zeros) *zeros = t0 * 0.0f + t1 * 0.0f + t2 * 0.0f;
    if (parent) {
        Lanes a[4];
        std::memcpy(a, parent, sizeof a);
        for (Lanes& c : out) c = Product(a[0], a[1], a[2], a[3], c);
    }
}

// Per component of a position, 1 when positive, 2 when negative, 0 for a zero of either sign;
// NOT_FINITE when one is not finite. Besides the turn and the scale, a root's first three
// columns depend on the position only through its products by zero, which these classes decide.
constexpr uint8_t NOT_FINITE = 0xFF;
uint8_t SignClasses(const Vector3& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return NOT_FINITE;
    auto of = [](float v) { return v > 0 ? 1 : v < 0 ? 2 : 0; };
    return static_cast<uint8_t>(of(p.x) | of(p.y) << 2 | of(p.z) << 4);
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

void WorldMatrix(const Matrix4x4* parent, const Vector3& p, const Quaternion& q, const Vector3& s,
                 Matrix4x4& out) {
    Lanes local[4];
    WorldColumns(parent, p, q, s, local);
    std::memcpy(&out, local, sizeof out);
}

#undef DF_LANE

}  // namespace

// Only the last column is made again when just the position moved and kept its signs: the rest
// is what the full product would give, bit for bit.
void Transform::MakeRootMatrix() const {
    const uint8_t signs = SignClasses(_localPosition);
    if (_rootKept && signs == _rootSigns && SameBits(_localRotation, _rootRotation) &&
        SameBits(_localScale, _rootScale)) {
        Lanes zeros;
        std::memcpy(&zeros, &_rootZeros, sizeof zeros);
        const Lanes last = zeros + Translation(Moved(_localPosition));
        std::memcpy(&_world[3], &last, sizeof last);
        return;
    }
    Lanes columns[4], zeros;
    WorldColumns(nullptr, _localPosition, _localRotation, _localScale, columns, &zeros);
    std::memcpy(&_world, columns, sizeof _world);
    std::memcpy(&_rootZeros, &zeros, sizeof zeros);
    _rootRotation = _localRotation;
    _rootScale = _localScale;
    _rootSigns = signs;
    _rootKept = signs != NOT_FINITE;
}

namespace {

// A point carried up the chain, in lanes x, y, z (the fourth is left over).
using Point = Lanes;
Point ToPoint(const Vector3& p) { return Point{p.x, p.y, p.z, 0}; }
Vector3 FromPoint(Point p) { return {p[0], p[1], p[2]}; }

// glm::cross: (a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y).
[[gnu::always_inline]] inline Lanes Cross(Lanes a, Lanes b) {
    return __builtin_shufflevector(a, a, 1, 2, 0, 3) * __builtin_shufflevector(b, b, 2, 0, 1, 3) -
           __builtin_shufflevector(b, b, 1, 2, 0, 3) * __builtin_shufflevector(a, a, 2, 0, 1, 3);
}

// q * (s * v) + at, as GLM computes it: a quaternion turns v into
// v + ((u x v) * w + u x (u x v)) * 2, u its vector part.
[[gnu::always_inline]] inline Point Place(const Quaternion& q, const Vector3& s, const Vector3& at, Point v) {
    v = Lanes{s.x, s.y, s.z, 0} * v;
    const Lanes u{q.x, q.y, q.z, 0};
    const Lanes uv = Cross(u, v);
    const Lanes uuv = Cross(u, uv);
    return v + (uv * q.w + uuv) * 2.0f + Lanes{at.x, at.y, at.z, 0};
}
#else
void WorldMatrix(const Matrix4x4* parent, const Vector3& p, const Quaternion& q, const Vector3& s,
                 Matrix4x4& out) {
    const Matrix4x4 local =
        glm::translate(Matrix4x4(1.0f), p) * glm::mat4_cast(q) * glm::scale(Matrix4x4(1.0f), s);
    out = parent ? *parent * local : local;
}

}  // namespace

void Transform::MakeRootMatrix() const {
    WorldMatrix(nullptr, _localPosition, _localRotation, _localScale, _world);
}

namespace {

using Point = Vector3;
Point ToPoint(const Vector3& p) { return p; }
Vector3 FromPoint(const Point& p) { return p; }
Point Place(const Quaternion& q, const Vector3& s, const Vector3& at, const Point& v) {
    return q * (s * v) + at;
}
#endif

}  // namespace

const Matrix4x4& Transform::localToWorldMatrix() const { return WorldKept() ? _world : World(); }

Vector4 Transform::WorldXAxis() const {
    const Matrix4x4* above = _parent ? &_parent->localToWorldMatrix() : nullptr;
#if defined(__GNUC__) || defined(__clang__)
    Lanes x[1];
    WorldColumns(above, _localPosition, _localRotation, _localScale, x);
    Vector4 out;
    std::memcpy(&out, x, sizeof out);
    return out;
#else
    Matrix4x4 m;
    WorldMatrix(above, _localPosition, _localRotation, _localScale, m);
    return m[0];
#endif
}

const Matrix4x4& Transform::World() const {
    if (!_parent) {
        if (!_worldValid) {
            MakeRootMatrix();
            _worldValid = true;
            ++_worldStamp;
        }
        return _world;
    }
    if (WorldKept()) return _world;
    const Matrix4x4& above = _parent->World();
    if (!_worldValid || _parentStamp != _parent->_worldStamp) {
        // Made in place: the parent's kept matrix is read where it is, never copied.
        WorldMatrix(&above, _localPosition, _localRotation, _localScale, _world);
        _rootKept = false;
        _parentStamp = _parent->_worldStamp;
        _worldValid = true;
        ++_worldStamp;
    }
    _seenPoseWrites = s_stamps.poseWrites;
    return _world;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

Vector3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Point point = ToPoint(p);
    for (const Transform* t = this; t; t = t->_parent)
        point = Place(t->_localRotation, t->_localScale, t->_localPosition, point);
    return FromPoint(point);
}

// Undoes TransformPoint from the root downwards and in reverse order: 12 - 10 = 2, then 2 / 2 = 1.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
    // An axis scaled to almost nothing has no inverse; 0 keeps the result finite, though the
    // original coordinate cannot be recovered.
    auto safeDiv = [](float a, float b) { return std::abs(b) < EPSILON ? 0.0f : a / b; };
    return {safeDiv(unrotated.x, _localScale.x), safeDiv(unrotated.y, _localScale.y),
            safeDiv(unrotated.z, _localScale.z)};
}

void Transform::SetPosition(const Vector3& p) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    MarkChanged();
    CountLayoutChange();
}

void Transform::SetRotation(const Quaternion& q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    MarkChanged(false);
    if (_layoutCount && gameObject().activeInHierarchy()) CountLayoutChange();  // as for a turn
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    MarkChanged();
    CountLayoutChange();
}

void Transform::SetWorldPoseFromPhysics(const Vector3& p, const Quaternion& q) {
    _localPosition = _parent ? _parent->InverseTransformPoint(p) : p;
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->rotation()) * q : q);
    hasChanged = true;
    // Children are not walked: they see the new pose by this one's stamp when they next read
    // their matrix (the walk would touch every child of every awake body after each step).
    _worldValid = false;
    ++s_stamps.poseWrites;
    if (_watched) ++s_stamps.watchedMoves;
    CountLayoutChange();
    // Children follow without being teleported themselves.
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to make one its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
    const Transform* oldParent = _parent;
    const Vector3 wp = position();
    const Quaternion wr = rotation();
    const Vector3 ws = lossyScale();
    if (_parent) {
        _parent->_children.Erase(this);
    }
    _parent = newParent;
    if (newParent) newParent->_children.push_back(this);
    ++s_stamps.hierarchyChanges;
    if (worldPositionStays) {
        _localPosition = newParent ? newParent->InverseTransformPoint(wp) : wp;
        _localRotation = glm::normalize(newParent ? glm::inverse(newParent->rotation()) * wr : wr);
        const Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
        auto safeDiv = [](float a, float b) { return std::abs(b) < EPSILON ? a : a / b; };
        _localScale = {safeDiv(ws.x, ps.x), safeDiv(ws.y, ps.y), safeDiv(ws.z, ps.z)};
    }
    MarkChanged();
    CountLayoutChangeOfParents(oldParent);
    if (Engine::HasCurrent() && !gameObject().isAsset())
        detail::EngineAccess::OnActivationChanged(Engine::Current(), gameObject());
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return 0;
    const auto& sib = _parent->_children;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& sib = _parent->_children;
    sib.Erase(this);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.Insert(static_cast<size_t>(index), this);
    ++s_stamps.hierarchyChanges;
    CountLayoutChangeOfParents(_parent);
}

// Both trees lay out again; the moved transform counts in the new one from now on.
void Transform::CountLayoutChangeOfParents(const Transform* oldParent) {
    if (oldParent) oldParent->CountLayoutChange();
    // SetSiblingIndex passes the current parent as the old one, and this test keeps it from being
    // counted twice.
    if (_parent && _parent != oldParent) _parent->CountLayoutChange();
    // Comes before the count is swapped, so that the tree being left also sees the change.
    CountLayoutChange();
    if (_parent && _parent->_layoutCount) CountLayoutChangesIn(_parent->_layoutCount);
}

// Each name is looked up among direct children only. Siblings may share a name: for "a/b", when
// the first "a" has no "b", the search goes on to the next "a".
Transform* Transform::Find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : _children) {
        if (c->gameObject().name == head) {
            if (slash == std::string_view::npos) return c;
            if (Transform* t = c->Find(path.substr(slash + 1))) return t;
        }
    }
    return nullptr;
}

}  // namespace engine
