#pragma once
// The tweening facility of the current engine. Each function starts a tween and returns its
// handle; the tween first advances in the next frame (or physics step, see Tween::SetUpdate).
// Defaults: linear easing, one loop, frame update on game time.
//
// A tween's target is the object it acts on: the Transform, or the object behind the IColored or
// IFillable. A tween whose target is destroyed stops quietly, without completion callbacks.
#include <functional>

#include "engine/core/GameObject.h"
#include "engine/core/Graphics.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace engine::tween {

// World and local position.
Tween Move(Transform& target, const Vector3& to, float duration);
Tween LocalMove(Transform& target, const Vector3& to, float duration);
// World and local rotation to Euler angles in degrees (or a quaternion), the shortest way.
Tween Rotate(Transform& target, const Vector3& toEulerDegrees, float duration);
Tween Rotate(Transform& target, const Quaternion& to, float duration);
Tween LocalRotate(Transform& target, const Vector3& toEulerDegrees, float duration);
Tween LocalRotate(Transform& target, const Quaternion& to, float duration);
// World scale (the local scale that gives this lossy scale under the current parent) and local
// scale; the float forms scale uniformly.
Tween Scale(Transform& target, const Vector3& to, float duration);
Tween Scale(Transform& target, float to, float duration);
Tween LocalScale(Transform& target, const Vector3& to, float duration);
Tween LocalScale(Transform& target, float to, float duration);
// Alpha only (red, green and blue are left alone), and the whole colour.
Tween Fade(IColored& target, float toAlpha, float duration);
Tween Color(IColored& target, const engine::Color& to, float duration);
Tween FillAmount(IFillable& target, float to, float duration);
// Calls `fn` after `delay` seconds of game time, or of real time when `realTime` is set. A delay
// of 0 calls it in the next frame. Give it an id (SetId) to kill it, a link (SetLink) to drop it
// with its owner.
Tween DelayedCall(float delay, TweenCallback fn, bool realTime = false);

// Stops the playing tweens of `target` (or with that id); with `complete`, each first jumps to
// its end value and runs its completion callbacks. Returns how many were stopped.
int Kill(TweenTarget target, bool complete = false);
// Jumps the playing tweens of `target` to their end (Kill with completion).
inline int Complete(TweenTarget target) { return Kill(target, true); }
bool IsTweening(TweenTarget target);
// Live tweens, for leak checks.
TweenCounts Counts();

}  // namespace engine::tween
