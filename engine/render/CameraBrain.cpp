/*
 * Picks the enabled virtual camera with the highest priority each frame and moves the main camera
 * to its pose, easing over a blend time when the choice changes. _rest holds the pose the game
 * gave the camera, _last the pose written most recently, and _from the start of the current blend.
 */
#include "engine/render/CameraBrain.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"

namespace engine {

CameraBrain::Pose CameraBrain::PoseOf(const Camera& c) {
    return {c.transform().position(), c.orthographicSize};
}

// The pointer is dropped at once because the object may be going away; its blend time is kept for
// when no other camera takes over.
void CameraBrain::Forget(VirtualCamera& v) {
    if (_live != &v) return;
    _live = nullptr;
    _liveLeft = true;
    _leftBlendTime = v.blendTime;
}

void CameraBrain::Update(float dt, Camera* camera, const std::vector<VirtualCamera*>& cameras) {
    const float aspect = camera ? camera->aspect() : 1.0f;
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : cameras) {
        v->UpdateState(dt, aspect);
        // With equal priorities the camera enabled later wins.
        if (!best || v->priority >= best->priority) best = v;
    }
    if (!camera) {
        _live = best;
        _liveLeft = false;
        return;
    }
    // While no virtual camera drives it, the camera is the game's; remember where it was put.
    if (!_driving) _rest = PoseOf(*camera);

    bool released = false;
    if (best != _live || _liveLeft) {
        // Lets the rest pose be written in this frame even when the blend time is zero and nothing
        // is live or blending.
        released = !best && _driving;
        // Starting from the last written pose lets a change in mid-blend go on without a jump.
        _from = _driving ? _last : PoseOf(*camera);
        _blendDuration = best ? best->blendTime : _leftBlendTime;
        _blendElapsed = 0;
        _blending = _blendDuration > 0 && (_driving || best);
        _live = best;
        _liveLeft = false;
    }

    Pose target = _rest;
    if (_live)
        target = {_live->transform().position() + Vector3(_live->shakeOffset, 0.0f),
                  _live->lensOrthographicSize};
    Pose out = target;
    if (_blending) {
        _blendElapsed += dt;
        const float t = std::clamp(_blendElapsed / _blendDuration, 0.0f, 1.0f);
        // Smoothstep eases both ends: t = 0.25 gives 0.0625 * 2.5 = 0.156.
        const float s = t * t * (3.0f - 2.0f * t);
        out.position = _from.position + (target.position - _from.position) * s;
        out.size = _from.size + (target.size - _from.size) * s;
        if (t >= 1.0f) _blending = false;
    }
    if (_live || _blending || released) {
        camera->transform().SetPosition(out.position);
        camera->orthographicSize = out.size;
        _driving = _live || _blending;
        _last = out;
    } else {
        _driving = false;
    }
}

}  // namespace engine
