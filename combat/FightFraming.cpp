#include "combat/FightFraming.h"

#include <algorithm>
#include <cmath>

FightFraming::Shot FightFraming::Frame(const Scene& s) {
    Shot shot;
    const float aspect = s.aspect > 0 ? s.aspect : 9.0f / 16.0f;
    if (s.redFalls || s.blueFalls) {
        shot.kind = Kind::Fall;
        shot.lens = TOWER_LENS;
        shot.x = s.redFalls ? s.redTower : s.blueTower;
    } else if (s.blueFront && s.redTower - *s.blueFront <= ASSAULT_REACH) {
        shot.kind = Kind::AssaultRed;
        shot.lens = TOWER_LENS;
        shot.x = s.redTower + s.redHalfWidth + WALL_MARGIN - shot.lens * aspect;
    } else if (s.redFront && *s.redFront - s.blueTower <= ASSAULT_REACH) {
        shot.kind = Kind::AssaultBlue;
        shot.lens = TOWER_LENS;
        shot.x = s.blueTower - s.blueHalfWidth - WALL_MARGIN + shot.lens * aspect;
    } else if (s.blueFront && s.redFront) {
        const float span = std::abs(*s.redFront - *s.blueFront) + 2 * MARGIN;
        shot.lens = std::clamp(span / (2 * aspect), CLASH_LENS, MAX_CLASH_LENS);
        shot.x = (*s.blueFront + *s.redFront) * 0.5f;
    } else if (s.blueFront || s.redFront) {
        shot.x = s.blueFront ? *s.blueFront : *s.redFront;
    } else {
        shot.x = s.blueTower + s.blueHalfWidth + CLASH_LENS * aspect * 0.6f;
    }
    // Never past the outer walls of the towers by more than the margin.
    const float halfWidth = shot.lens * aspect;
    const float low = s.blueTower - s.blueHalfWidth - WALL_MARGIN + halfWidth;
    const float high = s.redTower + s.redHalfWidth + WALL_MARGIN - halfWidth;
    if (low <= high) shot.x = std::clamp(shot.x, low, high);
    shot.y = s.ground + shot.lens * (1 - 2 * GROUND_SHARE);
    return shot;
}
