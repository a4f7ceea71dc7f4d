/*
 * Implements the body of a ball-man, switching it between a freely rolling ball and an upright
 * fighter. CombatMode and BallMode move the rotation constraint, the controller, the animation and
 * the weapon together, so callers should use them rather than set one part alone. Animation
 * requests go through CrossFade, which remembers the last hash and drops repeats. Facing lives in
 * the sign of the horizontal scale, and LookAt and LateUpdate both correct the rank badge for it.
 * Collisions end in a merge attempt when both sides are free to merge.
 */
#include "combat/BallMan.h"

#include <cmath>
#include <memory>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "foundation/StatModifier.h"
#include "tower/Mergable.h"

DF_REFLECT(BallMan, "BallMan") {
    type.Base<Entity>();
    type.Field("_weapon", &BallMan::_weapon);
    type.Field("_mergable", &BallMan::_mergable);
    type.Field("_controller", &BallMan::_controller);
    type.Field("BodySprite", &BallMan::BodySprite);
    type.Field("_trailRenderer", &BallMan::_trailRenderer);
    type.Field("_animator", &BallMan::_animator);
    type.Field("_rankBadge", &BallMan::_rankBadge);
}

namespace {

using engine::RigidbodyConstraints2D;
namespace tween = engine::tween;

// Gives the badge's x scale the same sign as its parent's mirror, so the two cancel on screen:
// under a parent at -1, a badge at 0.5 becomes -0.5 and is drawn at +0.5. Calling it again with
// the same flag changes nothing.
void MirrorBack(engine::Transform& badge, bool mirrored) {
    engine::Vector3 own = badge.localScale();
    if ((own.x < 0) == mirrored) return;
    own.x = -own.x;
    badge.SetLocalScale(own);
}

// A frozen Y position marks a ball still held before its drop; such a ball neither starts nor
// receives a merge.
bool HeldOnSpawnLine(const engine::Rigidbody2D& body) {
    return engine::HasConstraint(body.constraints(), RigidbodyConstraints2D::FreezePositionY);
}

}  // namespace

void BallMan::Awake() {
    Entity::Awake();
    // Runs before anything here dereferences the component, so an object built without a Mergable
    // still meets the class's requirement.
    if (!GetComponent<Mergable>()) gameObject().AddComponent<Mergable>();
    _currentAnim = NOTHING_ANIM;
}

void BallMan::Start() {
    // Adds half the body's width to Range as a flat amount, so a Range of 3 on a body 1 wide
    // becomes 3.5 before other modifiers. It reads the collider, which must therefore exist by
    // Start.
    statSystem->AddModifier(StatSystem::StatType::Range,
                            std::make_shared<StatSystem::StatModifier>(GetBounds().extents.x,
                                                                       StatSystem::StatModType::Flat, this));
    _weapon->Init(*this);
}

void BallMan::LateUpdate() {
    engine::Transform* badge = _rankBadge.TryGet();
    if (!badge || !badge->parent()) return;
    // The parent as drawn: the roll, the body's own sway and the facing mirror (a scale tween
    // may have set the facing afresh since LookAt).
    const engine::Matrix4x4 drawn = badge->parent()->localToWorldMatrix();
    // The determinant of the 2D part is negative exactly when an odd number of axes is flipped,
    // whatever the rotation, so it detects a mirror that a single scale sign could miss.
    const bool mirrored = drawn[0][0] * drawn[1][1] - drawn[0][1] * drawn[1][0] < 0;
    MirrorBack(*badge, mirrored);
    // The turn taking the parent's up axis to the screen's, by its half angle (no trigonometry):
    // (1 + cos, sin) points along (cos/2, sin/2). Under a mirror, mirrored back, it reads the
    // other way round.
    const float upX = drawn[1][0], upY = drawn[1][1];
    const float length = std::sqrt(upX * upX + upY * upY);
    const float sine = mirrored ? -upX : upX;
    // A parent rolled 90 degrees anticlockwise has its up axis at (-1, 0), giving (w, z) = (1,
    // -1), which normalises to a turn of -90 degrees. With the up axis pointing straight down both
    // terms vanish and cannot be normalised, so a half turn about z is used instead.
    const engine::Quaternion upright = length + upY > 1e-6f * length
                                           ? glm::normalize(engine::Quaternion(length + upY, 0, 0, sine))
                                           : engine::Quaternion(0, 0, 0, 1);
    // Writes the rotation only on a change, so a badge that is already upright leaves its
    // transform untouched.
    if (upright != badge->localRotation()) badge->SetLocalRotation(upright);
}

void BallMan::OnDestroy() {
    Entity::OnDestroy();
    SetEnabled(false);
    // Ends the tweens on this transform, such as the turn upright from CombatMode, so that none
    // goes on driving it after destruction.
    tween::Kill(transform(), true);
}

void BallMan::Reset() {
    Entity::Reset();
    _mergable = GetComponent<Mergable>();
    _controller = GetComponent<RB2Controller>();
    _animator = GetComponentInChildren<engine::Animator>(true);
    _weapon = GetComponentInChildren<::Weapon<BallMan>>(true);
    _trailRenderer = GetComponentInChildren<engine::TrailRenderer>(true);
    if (!BodySprite) BodySprite = GetComponentInChildren<engine::SpriteRenderer>(true);
}

engine::Bounds BallMan::GetBounds() const { return _controller->BodyCollider()->bounds(); }

engine::Vector2 BallMan::Extents() const { return _controller->BodyCollider()->extents(); }

void BallMan::CombatMode() {
    engine::Rigidbody2D& body = *_controller->Body();
    // Spin is cleared and rotation frozen before the tween below, so physics does not turn the
    // body against it. The OR keeps other constraints that are already set; BallMode clears the
    // rotation bit alone.
    body.SetAngularVelocity(0);
    body.SetConstraints(body.constraints() | RigidbodyConstraints2D::FreezeRotation);
    body.AddForce(engine::Vector2(0, 4), engine::ForceMode2D::Impulse);
    _controller->SetEnabled(true);
    tween::Rotate(transform(), engine::Vector3(0), 0.25f).SetEase(tween::Ease::Linear);
    DisplayWeapon();
}

void BallMan::BallMode() {
    _controller->SetEnabled(false);
    engine::Rigidbody2D& body = *_controller->Body();
    body.SetConstraints(body.constraints() & ~RigidbodyConstraints2D::FreezeRotation);
    // Does nothing if no other state was requested since Awake, because _currentAnim already holds
    // this hash.
    CrossFade(NOTHING_ANIM, 0, 0, 0);
    HideWeapon();
}

void BallMan::Move(float x) {
    LookAt(x);
    const float s = statSystem->Get(StatSystem::StatType::MoveSpeed).Value();
    _controller->Move(s * x, s * 10);
}

void BallMan::LookAt(float x) {
    engine::Vector3 scale = transform().localScale();
    // The art faces -x, so a scale with the same sign as x points the wrong way: x = 1 with scale
    // 2 flips to -2. The size is kept, and a zero x matches neither case.
    if ((x < 0 && scale.x < 0) || (x > 0 && scale.x > 0)) {
        scale.x = -scale.x;
        transform().SetLocalScale(scale);
        // The rank badge turns back, so its number never reads mirrored.
        if (engine::Transform* badge = _rankBadge.TryGet()) MirrorBack(*badge, scale.x < 0);
    }
}

void BallMan::Stop() { _controller->Stop(); }

void BallMan::SetFloat(int animHash, float value) { _animator->SetFloat(animHash, value); }

void BallMan::CrossFade(int animHash, float transition, int layer, float normalizedOffset) {
    if (animHash == _currentAnim) return;
    _currentAnim = animHash;
    _animator->CrossFade(animHash, transition, layer, normalizedOffset);
}

void BallMan::DisplayWeapon() {
    _weapon->Display();
    engine::Transform& weapon = _weapon->transform();
    tween::Kill(weapon, false);
    weapon.SetLocalScale(engine::Vector3(0.5f));
    tween::LocalScale(weapon, engine::Vector3(1), 0.35f).SetEase(tween::Ease::OutBack);
}

void BallMan::HideWeapon() {
    engine::Transform& weapon = _weapon->transform();
    // Stops a show tween still running, so two tweens never drive the weapon's scale at once.
    tween::Kill(weapon, false);
    tween::LocalScale(weapon, engine::Vector3(0), 0.35f)
        .SetEase(tween::Ease::OutBack)
        .OnComplete([held = _weapon] {
            // The callback holds its own reference and does not touch the ball-man, which may be
            // gone when the 0.35 s end; the weapon is checked for the same reason.
            if (held) held->Hide();
        });
}

void BallMan::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // A merge needs both sides enabled and off the spawn line. Another ball-man must also share
    // the team, while other mergable objects need only be enabled.
    if (!_mergable->enabled() || HeldOnSpawnLine(*_controller->Body())) return;
    engine::GameObject& other = collision.gameObject();
    if (auto* twin = other.GetComponent<BallMan>()) {
        if (twin->team != team || !twin->_mergable->enabled() || HeldOnSpawnLine(*twin->_controller->Body()))
            return;
        _mergable->TryMerge(*twin->_mergable);
    } else if (auto* mergable = other.GetComponent<Mergable>(); mergable && mergable->enabled()) {
        _mergable->TryMerge(*mergable);
    }
}
