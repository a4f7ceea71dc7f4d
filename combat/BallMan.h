#pragma once
// The unit the operators drop, that merges with its twins and fights once activated. This is
// its body: the two physical modes, horizontal movement, facing, animation requests, showing and
// hiding the weapon, the contact-triggered merge attempt and the extra attack range.
//
// Modes: ball (free rotation, controller off, weapon hidden, "Nothing" playing) from the start
// until activated; combat (rotation frozen and tweened upright, controller on, weapon shown).
// Facing: the art faces -x; a positive horizontal scale faces -x, a negative one +x.
//
// The object must carry a Mergable; the configured refs (_weapon, _mergable, _controller,
// _animator, and the controller's body and collider) are required and not checked.
#include <cstdint>

#include "combat/Entity.h"
#include "combat/RB2Controller.h"
#include "combat/Weapon.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

class Mergable;
namespace engine {
class Collision2D;
}

class BallMan : public Entity {
public:
    DF_REFLECTED(BallMan);

    static constexpr int NOTHING_ANIM = engine::Animator::StringToHash("Nothing");
    static constexpr int IDLE_ANIM = engine::Animator::StringToHash("Idle");
    static constexpr int MOVE_ANIM = engine::Animator::StringToHash("Move");
    static constexpr int DEATH_ANIM = engine::Animator::StringToHash("Death");
    static constexpr int ATTACK_ANIM = engine::Animator::StringToHash("Attack");
    // Float parameter: playback speed of the attack state.
    static constexpr int ATTACK_ANIM_SPEED = engine::Animator::StringToHash("AttackSpeed");

    // Shown by the next-ball preview.
    engine::Ref<engine::SpriteRenderer> BodySprite;

    const engine::Ref<::Weapon<BallMan>>& Weapon() const { return _weapon; }
    const engine::Ref<RB2Controller>& Controller() const { return _controller; }
    const engine::Ref<engine::TrailRenderer>& Trail() const { return _trailRenderer; }
    const engine::Ref<Mergable>& mergable() const { return _mergable; }
    // Hash of the state last cross-faded to (NOTHING_ANIM from creation on).
    int32_t currentAnim() const { return _currentAnim; }

    // Also fills the mergable, controller, animator, weapon, trail and (when unset) body sprite
    // from the object and its children (code-built ball-men; templates set them as fields).
    void Reset() override;
    // World bounds of the controller's collider.
    engine::Bounds GetBounds() const override;
    engine::Vector2 Extents() const override;

    void CombatMode();
    void BallMode();
    // x = +1 or -1: faces that way and wants +-MoveSpeed, reached at 10 x MoveSpeed per second.
    void Move(float x);
    // Faces the sign of x (x = 0 changes nothing).
    void LookAt(float x);
    void Stop();
    void SetFloat(int animHash, float value);
    // Ignored when `animHash` is the state already requested, even if its clip has ended.
    // `transition` is a fraction of the target state's length.
    void CrossFade(int animHash, float transition, int layer, float normalizedOffset);
    void DisplayWeapon();
    // Scales the weapon to 0 over 0.35 s, then hides its object; a DisplayWeapon before the end
    // cancels the hide.
    void HideWeapon();
    // Holds the rank badge upright on screen, after the roll, the tweens and the animators.
    void LateUpdate() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    std::string TraceKind() const override { return name(); }

private:
    engine::Ref<::Weapon<BallMan>> _weapon;
    engine::Ref<Mergable> _mergable;
    engine::Ref<RB2Controller> _controller;
    engine::Ref<engine::TrailRenderer> _trailRenderer;
    engine::Ref<engine::Animator> _animator;
    // The rank's badge over the body, kept upright and unmirrored whichever way the ball-man rolls
    // or faces; optional.
    engine::Ref<engine::Transform> _rankBadge;
    int32_t _currentAnim = 0;
};
