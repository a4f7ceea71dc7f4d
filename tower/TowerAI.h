#pragma once
// The computer's operator: lives in each map next to its tower. From Playing it drops each held
// ball-man after a hold of spawnDelay plus a random extra in [_timeDrop.x, _timeDrop.y] seconds
// of game time (the first one at once), at a random x within clampX of its fixed marker. Its
// killzone stops it; it does not start the fight.
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "tower/TowerUser.h"

class TowerAI : public TowerUser {
public:
    DF_REFLECTED(TowerAI);
    // Per-frame hook (public for the engine\'s schedule).
    void Update() override;

    void Drop() override;
    void OnKillzoneTrigger() override;

    float dropTimer() const { return _dropTimer; }
    bool canDrop() const { return _canDrop; }

protected:
    void Awake() override;

private:
    engine::Ref<Tower> _tower;
    engine::Vector2 _timeDrop{0.5f, 1.5f};
    float _dropTimer = 0;
    bool _canDrop = false;
};
