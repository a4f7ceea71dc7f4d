/*
 * Carries out what each behaviour state does to the ball-man on entry and, for Move and Attack, on
 * each machine step. The states reach all data through the driver passed in, and the driver's
 * transitions decide when they change. Dead and TowerAttack deactivate the driver on entry, so
 * nothing leads out of them by a machine step; destruction ends them.
 */
#include "combat/BallmanStates.h"

#include "combat/BallmanAI.h"
#include "combat/FightManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/ServiceLayer.h"

namespace {

// The jump at the enemy tower, towards it.
constexpr engine::Vector2 TOWER_JUMP{18.75f, 27.5f};
constexpr float DEATH_SECONDS = 1;

void TraceOf(const char* event, const BallMan& self) {
    // Testing first spares building the strings when tracing is off.
    if (engine::Trace::enabled())
        engine::Trace::Write(event, {{"team", engine::EnumToString(self.team)}, {"kind", self.name()}});
}

}  // namespace

void BallmanStates::Idle::Enter(BallmanAI& ai) {
    BallMan& self = *ai.Context();
    self.Stop();
    self.CrossFade(BallMan::IDLE_ANIM, 0.25f, 0, 0);
    self.LookAt(self.team == Team::Red ? -1.0f : 1.0f);
}

void BallmanStates::Move::Enter(BallmanAI& ai) { ai.Context()->CrossFade(BallMan::MOVE_ANIM, 0.25f, 0, 0); }

void BallmanStates::Move::Update(BallmanAI& ai) {
    BallMan& self = *ai.Context();
    // Direction is worked out anew at each step, so the unit turns round when the nearest enemy
    // changes sides.
    self.Move(ai.target()->transform().position().x > self.transform().position().x ? 1.0f : -1.0f);
}

void BallmanStates::Attack::Enter(BallmanAI& ai) {
    ai.Context()->Stop();
    // The first attack starts without asking whether the weapon is usable; only the repeats in
    // Update wait for that.
    ai.PlayAttack();
}

void BallmanStates::Attack::Update(BallmanAI& ai) {
    if (ai.Context()->Weapon()->IsUsable()) ai.PlayAttack();
}

void BallmanStates::Dead::Enter(BallmanAI& ai) {
    BallMan& self = *ai.Context();
    self.Stop();
    // Comes before the controller and body settings, so the ball mode it switches to cannot have
    // the last word on them.
    ai.Deactivate();
    RB2Controller& controller = *self.Controller();
    controller.SetEnabled(false);
    controller.BodyCollider()->SetEnabled(false);
    controller.Body()->SetIsKinematic(true);
    self.CrossFade(BallMan::DEATH_ANIM, 0, 0, 0);
    // The unit leaves the roster at once, though its object stays for another second to show the
    // death clip.
    FightManager::Instance()->Unregister(self);
    engine::Object::Destroy(self.gameObject(), DEATH_SECONDS);
    TraceOf("death", self);
    ServiceLayer::PlayEffect("Death", 0.7f);
}

void BallmanStates::TowerAttack::Enter(BallmanAI& ai) {
    BallMan& self = *ai.Context();
    self.Stop();
    ai.Deactivate();
    self.Trail()->emitting = true;
    RB2Controller& controller = *self.Controller();
    controller.SetEnabled(false);
    engine::Rigidbody2D& body = *controller.Body();
    // Clearing the speed first makes the jump the same whether the unit was walking or standing.
    body.SetVelocity(engine::Vector2(0));
    // The tower exists here, because TowerInRange is true only when one was found earlier in the
    // same update.
    const bool towerOnTheRight = ai.EnemyTower()->transform().position().x > self.transform().position().x;
    body.AddForce(engine::Vector2(towerOnTheRight ? TOWER_JUMP.x : -TOWER_JUMP.x, TOWER_JUMP.y),
                  engine::ForceMode2D::Impulse);
    TraceOf("tower_attack", self);
}
