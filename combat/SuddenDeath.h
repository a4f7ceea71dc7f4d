#pragma once
// The stalled-fight rule: once no tower has lost health for QUIET seconds of the fight, a
// countdown of COUNTDOWN seconds runs; any tower damage cancels it (and starts the quiet time
// again). When it runs out, the tower that lost the larger share of its health falls.
#include "combat/Team.h"

class SuddenDeath {
public:
    static constexpr float QUIET = 20.0f;
    static constexpr float COUNTDOWN = 10.0f;

    // Back to the start of a fight: no quiet time, no countdown.
    void Reset();
    // One frame of `dt` game seconds; `towerDamaged` when a tower lost health since the last
    // frame. True in the frame in which the countdown runs out (once; then it stays expired).
    bool Step(float dt, bool towerDamaged);

    bool counting() const { return _left > 0; }
    // Seconds left on the countdown; 0 when none runs.
    float left() const { return _left > 0 ? _left : 0; }
    float quiet() const { return _quiet; }

    // The tower that falls: the one whose lost share (1 - health / max) is larger; Blue on equal
    // shares.
    static Team Fallen(float blueRatio, float redRatio);

private:
    float _quiet = 0;
    float _left = 0;
    bool _expired = false;
};
