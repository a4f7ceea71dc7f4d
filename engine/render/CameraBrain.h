#pragma once
// Places the main camera from the virtual cameras, once per frame before drawing. Owned by the
// render module.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class VirtualCamera;

class CameraBrain {
public:
    // `cameras`: the enabled virtual cameras in the order they were enabled.
    void Update(float dt, Camera* camera, const std::vector<VirtualCamera*>& cameras);

    // The virtual camera driving the main camera, or nullptr.
    VirtualCamera* activeCamera() const { return _live; }
    bool isBlending() const { return _blending; }
    // A virtual camera left (disabled or destroyed); a blend away from it starts next frame.
    void Forget(VirtualCamera& v);

private:
    struct Pose {
        Vector3 position{0};
        float size = 5.0f;
    };
    static Pose PoseOf(const Camera& c);

    VirtualCamera* _live = nullptr;
    bool _liveLeft = false;
    float _leftBlendTime = 0;
    Pose _rest, _from, _last;
    bool _driving = false;
    bool _blending = false;
    float _blendElapsed = 0, _blendDuration = 0;
};

}  // namespace engine
