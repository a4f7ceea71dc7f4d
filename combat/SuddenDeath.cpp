#include "combat/SuddenDeath.h"

void SuddenDeath::Reset() {
    _quiet = 0;
    _left = 0;
    _expired = false;
}

bool SuddenDeath::Step(float dt, bool towerDamaged) {
    if (_expired) return false;
    if (towerDamaged) {
        _quiet = 0;
        _left = 0;
        return false;
    }
    if (_left > 0) {
        _left -= dt;
        if (_left > 0) return false;
        _left = 0;
        _expired = true;
        return true;
    }
    _quiet += dt;
    if (_quiet >= QUIET) _left = COUNTDOWN;
    return false;
}

Team SuddenDeath::Fallen(float blueRatio, float redRatio) {
    // The lost shares are 1 - ratio: red lost more exactly when its ratio is lower.
    return redRatio < blueRatio ? Team::Red : Team::Blue;
}
