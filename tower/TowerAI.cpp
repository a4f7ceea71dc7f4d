/*
 * Plays the computer's side on top of TowerUser's spawn cycle. The Playing state permits drops and
 * spawns the first ball-man; Update then runs a timer and calls Drop, which picks the x and leaves
 * the release and the next spawn to the base class.
 */
#include "tower/TowerAI.h"

#include "combat/BallMan.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/Game.h"
#include "tower/Tower.h"

DF_REFLECT(TowerAI, "TowerAI") {
    type.Base<TowerUser>();
    type.Field("_tower", &TowerAI::_tower);
    type.Field("_timeDrop", &TowerAI::_timeDrop);
}

void TowerAI::Awake() {
    TowerUser::Awake();
    SetTower(_tower);
    if (game())
        game()->onStateChange.Add(this, [this](Game::States state) {
            if (state != Game::States::Playing) return;
            _canDrop = true;
            Spawn();
        });
}

void TowerAI::Update() {
    // A ball-man put on the line just before the fight opened the door would hang there for
    // good: it goes in after the others.
    if (currentBall && tower && tower->IsOpen()) {
        Drop();
        return;
    }
    if (!currentBall || !_canDrop) return;
    if (_dropTimer > 0) _dropTimer -= engine::Time::deltaTime();
    if (_dropTimer <= 0) {
        // The timer counts down only while a ball-man is held, so the base's wait for the next
        // spawn comes on top: with the defaults, 1 + (1.5 to 2.5), or 2.5 to 3.5 seconds between
        // drops at normal game speed.
        _dropTimer = spawnDelay + engine::Random::Range(_timeDrop.x, _timeDrop.y);
        Drop();
    }
}

void TowerAI::Drop() {
    if (!currentBall) return;
    position = spawnLineY->position();
    const float e = currentBall->GetBounds().extents.x;
    position.x += engine::Random::Range(e - clampX, clampX - e);
    currentBall->transform().SetPosition(position);
    TowerUser::Drop();
}

void TowerAI::OnKillzoneTrigger() {
    SetActiveSpawnLines(false);
    _canDrop = false;
    DestroyCurrentBall();
}
