#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/detail/EngineAccess.h"

namespace engine {

void Transform::MarkChanged(bool movesSelf) {
    hasChanged = true;
    _movedByCode = true;
    _worldValid = false;
    if (_watched && movesSelf) ++s_stamps.watchedMoves;
    for (Transform* c : _children) c->MarkChanged();
}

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

Matrix4x4 Transform::localToWorldMatrix() const {
    if (!_worldValid) {
        const Matrix4x4 local = glm::translate(Matrix4x4(1.0f), _localPosition) *
                                glm::mat4_cast(_localRotation) * glm::scale(Matrix4x4(1.0f), _localScale);
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _worldValid = true;
        ++_worldStamp;
    }
    return _world;
}

Vector3 Transform::position() const {
    return _parent ? _parent->TransformPoint(_localPosition) : _localPosition;
}

Quaternion Transform::rotation() const {
    return _parent ? _parent->rotation() * _localRotation : _localRotation;
}

Vector3 Transform::lossyScale() const {
    return _parent ? _parent->lossyScale() * _localScale : _localScale;
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    const Vector3 local = _localRotation * (_localScale * p) + _localPosition;
    return _parent ? _parent->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    const Vector3 inParent = _parent ? _parent->InverseTransformPoint(p) : p;
    const Vector3 unrotated = glm::inverse(_localRotation) * (inParent - _localPosition);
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
    InvalidateWorld();
    if (_watched) ++s_stamps.watchedMoves;
    CountLayoutChange();
    // Children follow without being teleported themselves.
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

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
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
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
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
    ++s_stamps.hierarchyChanges;
    CountLayoutChangeOfParents(_parent);
}

// Both trees lay out again; the moved transform counts in the new one from now on.
void Transform::CountLayoutChangeOfParents(const Transform* oldParent) {
    if (oldParent) oldParent->CountLayoutChange();
    if (_parent && _parent != oldParent) _parent->CountLayoutChange();
    CountLayoutChange();
    if (_parent && _parent->_layoutCount) CountLayoutChangesIn(_parent->_layoutCount);
}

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
