/*
 * Drives a BallMan in the fight: it finds the nearest enemy, picks a state and turns contacts into
 * pauses or a strike on the enemy tower. Each active frame first refreshes TowerInRange, _target
 * and TargetInRange, then updates the state machine, whose transitions only read those flags and
 * _stop. Init must come before activation takes effect, since it builds the machine and puts the
 * body in its resting form. Collisions arrive outside that frame path and can raise _stop or end
 * the unit. Halt blocks later activation, while Deactivate only returns the unit to ball mode.
 */
#include "combat/BallmanAI.h"

#include <algorithm>
#include <cmath>

#include "combat/FightManager.h"
#include "combat/States.h"
#include "combat/Targeting.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "game/ResourcesManager.h"
#include "tower/Tower.h"

DF_REFLECT(BallmanAI, "BallmanAI") {
    type.Base<QSBehaviour>();
    type.Field("_context", &BallmanAI::_context);
}

namespace {

using StatSystem::StatType;

// The enemy tower is in reach when the squared distance to it, less its half width squared, is
// at most this.
constexpr float TOWER_REACH_SQ = 200;
// How long a contact straight ahead keeps the unit stopped.
constexpr float HOLD_SECONDS = 0.5f;
// Normalised x beyond which a touching entity counts as straight ahead.
constexpr float AHEAD = 0.75f;

// Squared length, so distances can be compared without a square root.
float Dot(engine::Vector3 v) { return glm::dot(v, v); }

}  // namespace

// Activate may already have run Init. Repeating it would disable the controller and hide the
// weapon of a unit in combat, and replace its running machine.
void BallmanAI::Start() {
    if (!_isInit) Init();
}

void BallmanAI::Init() {
    _context->Controller()->SetEnabled(false);
    _context->Weapon()->Hide();
    _statemachine = std::make_unique<FSM::Statemachine<BallmanAI>>();
    InitStates();

    States& s = States::Current();
    auto& m = *_statemachine;
    // Transitions given only a destination name no source state; the others apply from the state
    // listed first. The lambdas capture this object, which holds the machine, and read the flags
    // at the time of the check.
    m.AddTransition(&s.TowerAttack, [this] { return TowerInRange; });
    m.AddTransition(&s.Dead, [this] { return !_context->IsAlive(); });
    m.AddTransition(&s.Idle, &s.Move, [this] { return !_stop && _target && !TargetInRange; });
    // _stop is not tested on the way into Attack, here or from Move, so a unit held by a contact
    // can still fight an enemy within range.
    m.AddTransition(&s.Idle, &s.Attack, [this] { return TargetInRange; });
    m.AddTransition(&s.Attack, &s.Idle,
                    [this] { return !TargetInRange && (!_target || !_target->IsAlive()); });
    m.AddTransition(&s.Attack, &s.Move, [this] { return !TargetInRange && !_stop; });
    m.AddTransition(&s.Move, &s.Idle, [this] { return !_target || _stop; });
    m.AddTransition(&s.Move, &s.Attack, [this] { return TargetInRange; });
    _isInit = true;
}

void BallmanAI::InitStates() {
    States& s = States::Current();
    for (FSM::AState<BallmanAI>* state :
         {static_cast<FSM::AState<BallmanAI>*>(&s.Idle), static_cast<FSM::AState<BallmanAI>*>(&s.Move),
          static_cast<FSM::AState<BallmanAI>*>(&s.Attack), static_cast<FSM::AState<BallmanAI>*>(&s.Dead),
          static_cast<FSM::AState<BallmanAI>*>(&s.TowerAttack)})
        state->Init(*this);
    _statemachine->Init(&s.Idle);
}

void BallmanAI::Update() {
    if (!_isActivated) return;
    // Both range updates must precede the machine, or its transitions would act on the previous
    // frame's target and distances.
    UpdateRangeToTower();
    UpdateTarget();
    _statemachine->Update(*this);
}

void BallmanAI::Activate() {
    if (_halted) return;
    // Init has to run before CombatMode: it disables the controller and hides the weapon, which
    // CombatMode then enables and shows.
    if (!_isInit) Init();
    _isActivated = true;
    _statemachine->Start(*this);
    _context->CombatMode();
    FightManager::Instance()->Register(*_context);
    if (engine::Trace::enabled())
        engine::Trace::Write("activate", {{"team", engine::EnumToString(_context->team)}, {"kind", name()}});
}

void BallmanAI::Deactivate() {
    _isActivated = false;
    _context->BallMode();
}

void BallmanAI::Halt() {
    _halted = true;
    // Clearing _isActivated is what keeps Update idle from here on; a pending release from
    // ShouldStop may still reset _stop afterwards.
    _isActivated = false;
    _stop = true;
    _context->Stop();
    if (_context->Controller()) _context->Controller()->SetEnabled(false);
    if (auto* rb = GetComponent<engine::Rigidbody2D>()) {
        // Both velocities are zeroed before the switch to kinematic, so the body carries no motion
        // into it.
        rb->SetVelocity(engine::Vector2(0));
        rb->SetAngularVelocity(0);
        rb->SetIsKinematic(true);
    }
}

engine::Ref<Entity> BallmanAI::EnemyTower() const {
    const FightManager& fight = *FightManager::Instance();
    return _context->team == Team::Blue ? engine::Ref<Entity>(fight.RedTower)
                                        : engine::Ref<Entity>(fight.BlueTower);
}

void BallmanAI::UpdateRangeToTower() {
    // Read in place: a Ref copied every frame costs two atomic counts.
    const FightManager& fight = *FightManager::Instance();
    const Entity* tower = (_context->team == Team::Blue ? fight.RedTower : fight.BlueTower).TryGet();
    if (!tower) {
        TowerInRange = false;
        return;
    }
    const float sq = Dot(tower->transform().position() - transform().position());
    const float e = tower->Extents().x;
    // With a tower half width of 5, the limit is 225 squared, so the tower counts as in reach up
    // to 15 units from its centre.
    TowerInRange = (sq - e * e) <= TOWER_REACH_SQ;
}

void BallmanAI::UpdateTarget() {
    const FightManager& fight = *FightManager::Instance();
    const BallMan& self = *_context;
    float sq = 0;
    // Copied only when it changes: a Ref copy costs two atomic counts, and the nearest enemy
    // stays the same over most frames.
    const engine::Ref<Entity>* nearest = fight.NearestAliveEnemyEntry(self, sq);
    // The address alone does not prove it is the same entity, since a later one may occupy freed
    // memory; the life token tells them apart.
    if (!nearest)
        _target.Reset();
    else if (nearest->GetUnchecked() != _target.GetUnchecked() || nearest->lifeToken() != _target.lifeToken())
        _target = *nearest;
    const Entity* target = _target.TryGet();
    if (!target) {
        TargetInRange = false;
        _stop = true;
        return;
    }
    const float r = self.statSystem->Get(StatType::Range).Value();
    const float reach = target->Extents().x + self.Extents().x;
    // Compares squares: range 3 and half widths of 0.5 each give 9 + 1 = 10, a distance of about
    // 3.16. A tower never counts here, so it cannot trigger Attack; it is handled through
    // TowerInRange.
    TargetInRange = sq <= r * r + reach * reach && !dynamic_cast<const Tower*>(target);
}

void BallmanAI::ShouldStop(const engine::Collision2D& contact) {
    // Leaving early while already stopped keeps repeated contacts from queuing a new release on
    // every physics step.
    if (!_isActivated || _stop) return;
    const engine::GameObject& other = contact.gameObject();
    if (!other.GetComponent<Entity>()) return;
    engine::Vector3 d = other.transform().position() - transform().position();
    const float length = glm::length(d);
    // Coinciding centres have no direction; the zero vector fails both tests below and so does not
    // stop the unit.
    d = length <= 1e-5f ? engine::Vector3(0) : d / length;
    const bool facesRight = transform().localScale().x < 0;
    // Only contacts within about 41 degrees of the facing direction stop the unit. Facing right,
    // an offset of (3, 1) gives x = 0.95 and stops it, while (1, 1) gives 0.71 and does not. The
    // entity's team plays no part.
    _stop = facesRight ? d.x > AHEAD : d.x < -AHEAD;
    if (!_stop) return;
    // Linked to this behaviour, the call never runs once it is gone: a plain pointer fits the
    // callback's own storage where a Ref would be allocated.
    engine::tween::DelayedCall(
        HOLD_SECONDS, [self = this] { self->_stop = false; }, true)
        .SetLink(*this);
}

void BallmanAI::TowerKill(const engine::Collision2D& contact) {
    // One jump ends once, even if it touches several of the tower's colliders in one step.
    if (!TowerInRange || gameObject().pendingDestroy()) return;
    const engine::Rigidbody2D* body = contact.rigidbody();
    // The door and the floor move on bodies of their own but are parts of the tower: a jump that
    // lands on the open door strikes the tower too.
    Tower* tower = body ? body->GetComponentInParent<Tower>() : nullptr;
    if (!tower) return;

    BallMan& self = *_context;
    tower->TakeDamages(_context, self.statSystem->Get(StatType::Damage).Value());
    // The unit spends itself on the strike, taking its whole current health as damage from the
    // tower. Damage to the tower comes first, while the attacker is still alive.
    self.TakeDamages(engine::Ref<Entity>(tower), self.health()->Value());
    engine::Object::Destroy(gameObject());

    // Smoke appears at the first contact point, or at the unit's own position when the collision
    // reports none.
    const engine::Vector2 at =
        contact.contactCount() > 0 ? contact.GetContact(0).point : engine::Vector2(transform().position());
    engine::GameObject* smoke = engine::Instantiate(resourcesManager()->smokeFX, engine::Vector3(at, 0),
                                                    engine::Quaternion(1, 0, 0, 0));
    if (smoke)
        smoke->transform().SetLocalScale(smoke->transform().localScale() * self.transform().localScale().x);
}

void BallmanAI::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (_halted) return;
    ShouldStop(collision);
    TowerKill(collision);
}

// Only a new contact can strike the tower; a lasting one merely renews the stop once the previous
// hold has run out.
void BallmanAI::OnCollisionStay2D(const engine::Collision2D& collision) { ShouldStop(collision); }

void BallmanAI::PlayAttack() {
    BallMan& self = *_context;
    ::Weapon<BallMan>& weapon = *self.Weapon();
    weapon.Use();

    const float duration = weapon.AnimationDuration();
    float a = self.statSystem->Get(StatType::AttackSpeed).Value() * weapon.UseSpeed() / weapon.UseSpeed();
    if (std::isnan(a)) a = 1;
    const float m = std::max(a, 1.0f);
    // Maps speeds 1 to 2 onto 0 to 1, and the next line shortens the attack from its full length
    // towards 0.1 s. For a 0.5 s animation, speed 1.5 gives t = 0.5, d = 0.3 and a playback rate
    // of about 1.67; from speed 2 upwards d stays at 0.1.
    const float t = std::clamp((m - 2) + 1, 0.0f, 1.0f);
    const float d = duration + (0.1f - duration) * t;
    self.SetFloat(BallMan::ATTACK_ANIM_SPEED, duration / d);
    self.CrossFade(BallMan::ATTACK_ANIM, 0, 0, 0);
    if (d > 0) {
        engine::tween::DelayedCall(
            d,
            [driver = engine::Ref<BallmanAI>(this)] {
                // By now the unit may be gone, deactivated or in another state, and the idle
                // animation must not override what plays then. Requesting idle also changes the
                // remembered hash, without which the next attack's CrossFade would be ignored as a
                // repeat.
                if (driver && driver->_isActivated && driver->CurrentState() == &States::Current().Attack)
                    driver->_context->CrossFade(BallMan::IDLE_ANIM, 0.25f, 0, 0);
            },
            true);
    }
}
