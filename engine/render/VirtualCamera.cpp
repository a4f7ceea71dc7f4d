/*
 * Moves a camera pose after a target and registers it with the render module while enabled.
 * Enabling requests a snap; the first UpdateState performs it, and later ones close the remaining
 * gap by exponential decay.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderModule.h"

namespace engine {

namespace {
// ln(100): a gap shrinks to 1% after `damping` seconds.
constexpr float DAMPING_DECAY = 4.60517019f;

// The same time covers the same share of the gap however it is split: from 0 to 10 with damping 1,
// one step of 0.5 gives 9 and a second gives 9.9, as a single step of 1 would.
float Approach(float current, float target, float damping, float dt) {
    if (damping <= 0.0f) return target;
    return current + (target - current) * (1.0f - std::exp(-DAMPING_DECAY * dt / damping));
}
}  // namespace

bool VirtualCamera::isLive() const {
    return Engine::HasCurrent() && RenderModule::Current().brain().activeCamera() == this;
}

Vector3 VirtualCamera::Desired(float aspect) const {
    const Vector3 own = transform().position();
    Transform* target = follow.TryGet();
    if (!target) return own;
    const Vector3 p = target->position();
    const float height = 2.0f * lensOrthographicSize;
    // The offset is subtracted because moving the camera left shifts the target right. With size
    // 5, aspect 2 and offset 0.25, the view is 20 wide and the camera sits 5 left of the target.
    return {p.x - screenOffset.x * height * aspect, p.y - screenOffset.y * height, own.z};
}

void VirtualCamera::SnapToTarget(float aspect) {
    transform().SetPosition(Desired(aspect));
    // Cleared even when there is no target, so one assigned later is approached with damping.
    _snapPending = false;
}

void VirtualCamera::UpdateState(float dt, float aspect) {
    if (_snapPending) {
        SnapToTarget(aspect);
        return;
    }
    if (!follow) return;
    const Vector3 own = transform().position();
    const Vector3 want = Desired(aspect);
    transform().SetPosition(
        {Approach(own.x, want.x, damping.x, dt), Approach(own.y, want.y, damping.y, dt), own.z});
}

void VirtualCamera::OnEnable() {
    _snapPending = true;
    RenderModule::Current().Register(*this);
}

void VirtualCamera::OnDisable() { RenderModule::Current().Unregister(*this); }

VirtualCamera::~VirtualCamera() {
    // Looks the module up instead of assuming it, since a camera may be destroyed when the engine
    // or module is already gone.
    if (Engine::HasCurrent())
        if (auto* m = Engine::Current().FindModule<RenderModule>()) m->Unregister(*this);
}

DF_REFLECT(VirtualCamera, "VirtualCamera") {
    type.Base<Behaviour>();
    type.Field("priority", &VirtualCamera::priority);
    type.Field("follow", &VirtualCamera::follow);
    type.Field("damping", &VirtualCamera::damping);
    type.Field("lensOrthographicSize", &VirtualCamera::lensOrthographicSize);
    type.Field("screenOffset", &VirtualCamera::screenOffset);
    type.Field("blendTime", &VirtualCamera::blendTime);
}

}  // namespace engine
