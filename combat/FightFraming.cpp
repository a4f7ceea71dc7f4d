/*
 * Picks one framing case in a fixed order, then limits x to the towers' outer walls and sets the
 * height from the chosen lens. It keeps no state, so equal scenes give equal shots.
 */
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
        const float wall = s.redTower + s.redHalfWidth + WALL_MARGIN;
        // At aspect 0.5625, a wall at 23.6 and a front at 12 span 13.1 with the margin, which
        // gives a lens of about 11.6.
        shot.lens = std::clamp((wall - (*s.blueFront - MARGIN)) / (2 * aspect), TOWER_LENS, MAX_ASSAULT_LENS);
        shot.x = wall - shot.lens * aspect;
    } else if (s.redFront && *s.redFront - s.blueTower <= ASSAULT_REACH) {
        shot.kind = Kind::AssaultBlue;
        const float wall = s.blueTower - s.blueHalfWidth - WALL_MARGIN;
        shot.lens = std::clamp(((*s.redFront + MARGIN) - wall) / (2 * aspect), TOWER_LENS, MAX_ASSAULT_LENS);
        shot.x = wall + shot.lens * aspect;
    } else if (s.blueFront && s.redFront) {
        // Fronts 6 apart need 9 with both margins, so a lens of 8 at aspect 0.5625.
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
    // A shot wider than both walls leaves low above high, where std::clamp is undefined, so x then
    // stays as chosen.
    if (low <= high) shot.x = std::clamp(shot.x, low, high);
    // A wide shot keeps the ground higher rather than show what lies below the scenery.
    shot.y = s.ground + std::max(shot.lens * (1 - 2 * GROUND_SHARE), shot.lens - MAX_DEPTH);
    return shot;
}
