#pragma once
// The five behaviour states of a ball-man. They hold no data: one object of each serves every
// ball-man (see States). Only the hooks listed in each class are overridden.
#include "foundation/AState.h"

class BallmanAI;

struct BallmanStates {
    // Halts, plays idle, faces the enemy side.
    class Idle final : public FSM::AState<BallmanAI> {
    public:
        void Enter(BallmanAI& ai) override;
    };
    // Walks towards the target.
    class Move final : public FSM::AState<BallmanAI> {
    public:
        void Enter(BallmanAI& ai) override;
        void Update(BallmanAI& ai) override;
    };
    // Stands and attacks whenever the weapon is usable.
    class Attack final : public FSM::AState<BallmanAI> {
    public:
        void Enter(BallmanAI& ai) override;
        void Update(BallmanAI& ai) override;
    };
    // Falls out of the fight and is destroyed 1 s later.
    class Dead final : public FSM::AState<BallmanAI> {
    public:
        void Enter(BallmanAI& ai) override;
    };
    // Jumps at the enemy tower; the contact with it ends the ball-man.
    class TowerAttack final : public FSM::AState<BallmanAI> {
    public:
        void Enter(BallmanAI& ai) override;
    };
};
