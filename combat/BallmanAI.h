#pragma once
// The behaviour driver of a ball-man. Passive until activated (by an activator zone or a merge);
// then, every frame: reach of the enemy tower, nearest alive enemy as target, one step of its
// state machine (Idle, Move, Attack, TowerAttack, Dead; the state objects are shared, all
// per-unit data lives here). Contacts with an entity ahead hold it for 0.5 s of real time; a
// contact with the enemy tower while it is in reach ends it against the tower.
#include <memory>

#include "combat/BallMan.h"
#include "combat/Entity.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "foundation/AState.h"
#include "foundation/QSBehaviour.h"
#include "foundation/Statemachine.h"

namespace engine {
class Collision2D;
}

class BallmanAI : public QSBehaviour {
public:
    DF_REFLECTED(BallmanAI);

    // Updated every frame while activated.
    bool TargetInRange = false;
    bool TowerInRange = false;

    const engine::Ref<BallMan>& Context() const { return _context; }
    // The nearest alive enemy of the last frame, or none.
    const engine::Ref<Entity>& target() const { return _target; }
    bool IsActivated() const { return _isActivated; }
    // The hold: while true the ball-man does not walk. Set by a contact ahead (released 0.5 s of
    // real time later) and for good once no alive enemy is left.
    bool Stop() const { return _stop; }
    FSM::AState<BallmanAI>* CurrentState() const {
        return _statemachine ? _statemachine->currentState() : nullptr;
    }

    // Initialises if needed, enters the current state, combat mode, registers with the fight
    // coordinator. Not guarded: a second call repeats every step.
    void Activate();
    // Ball mode; the machine keeps its state but is no longer stepped.
    void Deactivate();
    // The end of the fight: the machine is no longer stepped, contacts change nothing, and the
    // body stops where it is (velocity zero, no longer moved by forces or contacts).
    void Halt();
    bool IsHalted() const { return _halted; }

    // The weapon's Use, then the attack clip at a speed that fits AttackSpeed, and a return to
    // idle after the attack's duration (real time) if still attacking.
    void PlayAttack();
    // The enemy tower of this ball-man's team (may be none).
    engine::Ref<Entity> EnemyTower() const;

    // For code-built ball-men; templates set it as a field.
    void SetContext(engine::Ref<BallMan> context) { _context = std::move(context); }

    // While activated: tower reach, target, one machine step.
    void Update() override;

protected:
    void Start() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionStay2D(const engine::Collision2D& collision) override;

private:
    void Init();
    void InitStates();
    void UpdateRangeToTower();
    void UpdateTarget();
    void ShouldStop(const engine::Collision2D& contact);
    void TowerKill(const engine::Collision2D& contact);

    engine::Ref<BallMan> _context;
    std::unique_ptr<FSM::Statemachine<BallmanAI>> _statemachine;
    engine::Ref<Entity> _target;
    bool _isActivated = false;
    bool _stop = false;
    bool _isInit = false;
    bool _halted = false;
};
