/*
 * Moves, turns or scales a transform from the state read in Capture to a fixed end. The property
 * picks both the getter and the setter, and whether the vector or the quaternion pair is used, so
 * Capture must precede Apply.
 */
#include "engine/tween/TransformTween.h"

#include <cmath>

namespace engine::tween {

namespace {

Vector3 ParentScale(const Transform& t) { return t.parent() ? t.parent()->lossyScale() : Vector3(1); }

// A parent scale near zero has no usable inverse, so the value passes through undivided.
float SafeDiv(float a, float b) { return std::abs(b) < EPSILON ? a : a / b; }

}  // namespace

Quaternion SlerpShortest(const Quaternion& a, const Quaternion& bIn, float k) {
    // The ends return exact inputs, free of rounding and of the sign flip below.
    if (k == 0.0f) return a;
    if (k == 1.0f) return bIn;
    Quaternion b = bIn;
    float cosTheta = glm::dot(a, b);
    // q and -q are the same rotation, so flipping picks the shorter arc: an end three quarters of
    // a turn away is reached by a quarter turn the other way.
    if (cosTheta < 0) {
        b = -b;
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sinTheta approach zero, so a normalised linear blend replaces
    // the division.
    if (cosTheta > 0.9995f) return glm::normalize(a + (b - a) * k);
    const float theta = std::acos(std::min(cosTheta, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - k) * theta) / sinTheta;
    const float wb = std::sin(k * theta) / sinTheta;
    return glm::normalize(a * wa + b * wb);
}

TransformTween::TransformTween(Transform& target, TransformProperty property, const Vector3& end,
                               float duration)
    : TweenCore(duration, TweenTarget(target), target.lifeToken()),
      _transform(target),
      _property(property),
      _endV(end) {
    // Converted once here, so Apply blends quaternions rather than separate angles.
    if (property == TransformProperty::Rotation || property == TransformProperty::LocalRotation)
        _endQ = Euler(end);
}

TransformTween::TransformTween(Transform& target, TransformProperty property, const Quaternion& end,
                               float duration)
    : TweenCore(duration, TweenTarget(target), target.lifeToken()),
      _transform(target),
      _property(property),
      _endQ(glm::normalize(end)) {}

void TransformTween::Capture() {
    Transform& t = *_transform;
    switch (_property) {
        case TransformProperty::Position:
            _startV = t.position();
            break;
        case TransformProperty::LocalPosition:
            _startV = t.localPosition();
            break;
        case TransformProperty::Rotation:
            _startQ = t.rotation();
            break;
        case TransformProperty::LocalRotation:
            _startQ = t.localRotation();
            break;
        case TransformProperty::Scale:
            _startV = t.lossyScale();
            break;
        case TransformProperty::LocalScale:
            _startV = t.localScale();
            break;
    }
}

void TransformTween::Apply(float k) {
    Transform& t = *_transform;
    const Vector3 v = _startV * (1.0f - k) + _endV * k;  // exact at both ends
    switch (_property) {
        case TransformProperty::Position:
            t.SetPosition(v);
            break;
        case TransformProperty::LocalPosition:
            t.SetLocalPosition(v);
            break;
        case TransformProperty::Rotation:
            t.SetRotation(SlerpShortest(_startQ, _endQ, k));
            break;
        case TransformProperty::LocalRotation:
            t.SetLocalRotation(SlerpShortest(_startQ, _endQ, k));
            break;
        case TransformProperty::Scale: {
            // World scale has no setter here, so it is divided by the parent's: a wanted 6 under a
            // parent of 2 sets 3. Reading the parent on each step follows its changes.
            const Vector3 p = ParentScale(t);
            t.SetLocalScale({SafeDiv(v.x, p.x), SafeDiv(v.y, p.y), SafeDiv(v.z, p.z)});
            break;
        }
        case TransformProperty::LocalScale:
            t.SetLocalScale(v);
            break;
    }
}

}  // namespace engine::tween
