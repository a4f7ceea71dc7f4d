#pragma once
// A virtual camera: while its object is active, it is enabled and it has the highest priority
// (ties: the one enabled last), it drives the main camera's position and orthographic size.
// Its own transform is its pose: each frame it moves towards the Follow target with damping, so
// that the target appears at `screenOffset` from the centre of the screen. When the live virtual
// camera changes, the main camera blends from where it was to the new one over the new one's
// `blendTime`; when the last one leaves, it blends back to the pose the camera had before any
// virtual camera took it, over the leaving one's `blendTime`.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;

class VirtualCamera : public Behaviour {
public:
    DF_REFLECTED(VirtualCamera);

    int priority = 10;
    // The point to keep in view; none leaves the virtual camera where it is.
    Ref<Transform> follow;
    // Seconds of game time after which a still target is within 1% of where it should be, per axis;
    // 0 follows rigidly.
    Vector2 damping{1.0f, 1.0f};
    // The orthographic size the main camera takes.
    float lensOrthographicSize = 5.0f;
    // Where the target sits, as a fraction of the screen from its centre ((0.25, 0) = a quarter of
    // the screen's width right of the centre).
    Vector2 screenOffset{0.0f, 0.0f};
    // Seconds of game time to blend in (and out, when it is the last to leave).
    float blendTime = 1.0f;
    // Added to the pose as it reaches the main camera, undamped (a shake); not stored in files.
    Vector2 shakeOffset{0.0f, 0.0f};

    void SetFollow(Transform* target) { follow = Ref<Transform>(target); }
    // The live virtual camera is driving the main camera.
    bool isLive() const;
    // Jumps to the follow target without damping (done on the first frame after enabling).
    void SnapToTarget(float aspect);

    void OnEnable() override;
    void OnDisable() override;
    ~VirtualCamera() override;

private:
    friend class CameraBrain;
    Vector3 Desired(float aspect) const;
    void UpdateState(float dt, float aspect);
    bool _snapPending = true;
};

}  // namespace engine
