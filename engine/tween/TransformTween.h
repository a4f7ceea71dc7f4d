#pragma once
// Tweens a transform's position, rotation or scale, in world or local space. Rotations take the
// shortest way between the start and end orientation.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

namespace engine::tween {

enum class TransformProperty : uint8_t {
    Position,
    LocalPosition,
    Rotation,
    LocalRotation,
    Scale,
    LocalScale
};

class TransformTween final : public TweenCore {
public:
    TransformTween(Transform& target, TransformProperty property, const Vector3& end, float duration);
    TransformTween(Transform& target, TransformProperty property, const Quaternion& end, float duration);

protected:
    void Capture() override;
    void Apply(float k) override;

private:
    Ref<Transform> _transform;
    TransformProperty _property;
    Vector3 _startV{0}, _endV{0};
    Quaternion _startQ{1, 0, 0, 0}, _endQ{1, 0, 0, 0};
};

// Spherical interpolation along the shorter arc; `k` outside [0, 1] extrapolates.
Quaternion SlerpShortest(const Quaternion& a, const Quaternion& b, float k);

}  // namespace engine::tween
