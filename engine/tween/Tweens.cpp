/*
 * Starts tweens on transforms, colours and fill amounts, and delayed calls, for the engine that is
 * current at the moment of the call. The start functions build the matching tween in that engine's
 * TweenModule and return its handle; the module does the advancing. Kill, IsTweening and Counts
 * use FindModule and handle a null result, so they may be called in an engine that has no tween
 * module.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Engine.h"
#include "engine/tween/CallTween.h"
#include "engine/tween/ColorTween.h"
#include "engine/tween/FillTween.h"
#include "engine/tween/TransformTween.h"

namespace engine::tween {

namespace {

TweenModule& Module() { return Engine::Current().Module<TweenModule>(); }

// `to` stays a template parameter because rotations arrive either as Euler angles or as a
// quaternion, and both go on to TransformTween as they are.
template <class V>
Tween TransformTo(Transform& target, TransformProperty p, const V& to, float duration) {
    return Module().Make<TransformTween>(target, p, to, duration);
}

}  // namespace

Tween Move(Transform& target, const Vector3& to, float duration) {
    return TransformTo(target, TransformProperty::Position, to, duration);
}
Tween LocalMove(Transform& target, const Vector3& to, float duration) {
    return TransformTo(target, TransformProperty::LocalPosition, to, duration);
}
Tween Rotate(Transform& target, const Vector3& toEulerDegrees, float duration) {
    return TransformTo(target, TransformProperty::Rotation, toEulerDegrees, duration);
}
Tween Rotate(Transform& target, const Quaternion& to, float duration) {
    return TransformTo(target, TransformProperty::Rotation, to, duration);
}
Tween LocalRotate(Transform& target, const Vector3& toEulerDegrees, float duration) {
    return TransformTo(target, TransformProperty::LocalRotation, toEulerDegrees, duration);
}
Tween LocalRotate(Transform& target, const Quaternion& to, float duration) {
    return TransformTo(target, TransformProperty::LocalRotation, to, duration);
}
Tween Scale(Transform& target, const Vector3& to, float duration) {
    return TransformTo(target, TransformProperty::Scale, to, duration);
}
Tween Scale(Transform& target, float to, float duration) { return Scale(target, Vector3(to), duration); }
Tween LocalScale(Transform& target, const Vector3& to, float duration) {
    return TransformTo(target, TransformProperty::LocalScale, to, duration);
}
Tween LocalScale(Transform& target, float to, float duration) {
    return LocalScale(target, Vector3(to), duration);
}

// The zeros only fill the colour: with the flag set, the tween changes alpha alone.
Tween Fade(IColored& target, float toAlpha, float duration) {
    return Module().Make<ColorTween>(target, engine::Color(0, 0, 0, toAlpha), true, duration);
}

Tween Color(IColored& target, const engine::Color& to, float duration) {
    return Module().Make<ColorTween>(target, to, false, duration);
}

Tween FillAmount(IFillable& target, float to, float duration) {
    return Module().Make<FillTween>(target, to, duration);
}

// The callback can be attached after Make because a new tween first advances in a later frame:
// even a delay of 0 cannot complete before OnComplete has been called.
Tween DelayedCall(float delay, TweenCallback fn, bool realTime) {
    Tween t = Module().Make<CallTween>(delay);
    t.SetUpdate(UpdateType::Normal, realTime).OnComplete(std::move(fn));
    return t;
}

// Without a module nothing can be playing, so the answer is 0.
int Kill(TweenTarget target, bool complete) {
    auto* m = Engine::Current().FindModule<TweenModule>();
    return m ? m->Kill(target, complete) : 0;
}

bool IsTweening(TweenTarget target) {
    auto* m = Engine::Current().FindModule<TweenModule>();
    return m && m->IsTweening(target);
}

TweenCounts Counts() {
    auto* m = Engine::Current().FindModule<TweenModule>();
    return m ? m->Counts() : TweenCounts{};
}

}  // namespace engine::tween
