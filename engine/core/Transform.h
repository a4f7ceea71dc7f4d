#pragma once
// Position, rotation and scale of a GameObject, relative to its parent. Every change made
// through these setters marks the transform (and its children) moved, so that physics
// teleports bodies at the next step.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/InlineList.h"
#include "engine/core/Math.h"

namespace engine {

namespace detail {
struct PhysicsAccess;
}  // namespace detail

class Transform final : public Component {
public:
    Vector3 localPosition() const { return _localPosition; }
    Quaternion localRotation() const { return _localRotation; }
    Vector3 localScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);

    Vector3 position() const;
    Quaternion rotation() const;
    // World scale, ignoring rotation (exact for unrotated or uniformly scaled parents).
    Vector3 lossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 eulerAngles() const { return EulerAngles(rotation()); }
    Vector3 localEulerAngles() const { return EulerAngles(_localRotation); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Euler(e)); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Euler(e)); }

    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    // Kept until this transform or one above it changes (the same product of the parent chain's
    // local matrices as computed afresh).
    const Matrix4x4& localToWorldMatrix() const;
    // The first column of localToWorldMatrix() (the world x axis), bit for bit, made without
    // keeping this transform's own matrix (its parent's is made and kept as usual): for poses read
    // where the matrix would be dropped again before it is used.
    Vector4 WorldXAxis() const;
    // Grows each time the world matrix is made again (after a change of this transform or of one
    // above): what is drawn from the matrix may be kept while this number stays.
    uint32_t worldMatrixStamp() const {
        if (!WorldKept()) World();
        return _worldStamp;
    }
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(rotation()) * d; }
    void Translate(const Vector3& d) { SetPosition(position() + d); }

    Transform* parent() const { return _parent; }
    Transform& root();
    // worldPositionStays keeps the world placement; else the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(static_cast<size_t>(index)); }
    using Children = InlineList<Transform*, 4>;
    const Children& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Child by name, or a path of names separated by '/'. nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Set by every change made through the setters, for this transform and its children.
    bool hasChanged = false;

    // Counts, from now on, every change that may move this transform's world position (its own
    // moves, its ancestors' moves, rotations and scales, a new parent) in WatchedMoves(). Caches of
    // world positions compare that count instead of reading every position again. Stays on.
    void WatchPosition();
    // Changes so far that may have moved a watched transform.
    static uint64_t WatchedMoves() { return s_stamps.watchedMoves; }
    // Changes so far of any parent or sibling order: caches of the scene's depth-first order
    // compare it.
    static uint64_t HierarchyChanges() { return s_stamps.hierarchyChanges; }
    // Counts, from now on, in `count` every change of this transform's own local pose (by code or
    // by physics), of its parent or of its place among its siblings, and every child made or
    // attached under it; children made under it count there too. A canvas gives its tree its
    // count and compares it instead of laying the tree out again.
    void CountLayoutChangesIn(const std::shared_ptr<uint64_t>& count) {
        if (_layoutCount != count) _layoutCount = count;
    }
    // A change of the layout that the transform does not see (a graphic shown or hidden).
    void CountLayoutChange() const {
        if (_layoutCount) ++*_layoutCount;
    }

private:
    friend class GameObject;
    friend class Engine;
    // Physics reads and clears the moved mark, and writes body poses back without setting it.
    friend struct detail::PhysicsAccess;
    void SetWorldPoseFromPhysics(const Vector3& p, const Quaternion& q);
    // The kept world matrix, made again first if this transform or one above it changed since.
    const Matrix4x4& World() const;
    // Whether the kept matrix is known current without looking above: no body pose was written
    // back since this one last checked its parent's stamp.
    bool WorldKept() const { return _worldValid && (!_parent || _seenPoseWrites == s_stamps.poseWrites); }
    // `movesSelf`: the change moves this transform's own world position (a rotation or scale of
    // its own moves only its children).
    void MarkChanged(bool movesSelf = true);
    // Drops the kept world matrix of this transform and those below it. Below a transform
    // without one, none has one still in use (those under a pose written by physics are checked
    // against their parent's stamp), so the walk stops there.
    void InvalidateWorld();
    void CountLayoutChangeOfParents(const Transform* oldParent);
    void MakeRootMatrix() const;

    // Change stamps for caches, which only compare a stamp with the one they last read. They
    // are kept for the whole process, not per engine: a stamp only grows, so sharing it between
    // engines can make a cache rebuild for nothing but never keep a stale one. Main thread only.
    struct ChangeStamps {
        uint64_t watchedMoves;
        uint64_t hierarchyChanges;
        // Body poses written back by physics, whose children keep their matrices: a child
        // compares its parent's _worldStamp when this moved since it last looked.
        uint64_t poseWrites;
    };
    static inline ChangeStamps s_stamps{0, 0, 0};

    // What a change's walk down the tree reads and writes first, then the pose, then the
    // kept matrix; the children live in place, as most transforms have few.
    Transform* _parent = nullptr;
    mutable bool _worldValid = false;
    bool _movedByCode = false;
    bool _watched = false;
    mutable uint32_t _worldStamp = 0;
    Children _children;
    Vector3 _localPosition{0};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1};
    mutable Matrix4x4 _world{1.0f};
    mutable uint32_t _parentStamp = 0;     // the parent's _worldStamp when _world was made
    mutable uint64_t _seenPoseWrites = 0;  // s_stamps.poseWrites when _world was last checked
    // What the last matrix made as a root was made from (position by its signs alone), and its
    // last column's products by zero.
    mutable bool _rootKept = false;
    mutable uint8_t _rootSigns = 0;
    mutable Quaternion _rootRotation{1, 0, 0, 0};
    mutable Vector3 _rootScale{1};
    mutable Vector4 _rootZeros{0};
    std::shared_ptr<uint64_t> _layoutCount;
};

}  // namespace engine
