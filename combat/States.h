#pragma once
// The shared state objects of every ball-man's machine, created once on first use (in the order
// Idle, Move, Attack, Dead, TowerAttack) and kept for the life of the program.
#include "combat/BallmanStates.h"

class States {
public:
    BallmanStates::Idle Idle;
    BallmanStates::Move Move;
    BallmanStates::Attack Attack;
    BallmanStates::Dead Dead;
    BallmanStates::TowerAttack TowerAttack;

    static States& Current() {
        static States states;
        return states;
    }

private:
    States() = default;
};
