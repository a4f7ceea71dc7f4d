#pragma once
// The root of one level instance: the two towers, the computer's operator and the decoration.
// On creation it hands the player's operator the blue tower. Owned by Game, which destroys it
// (with every ball-man spawned under it) at the next Home.
#include "engine/core/Ref.h"
#include "foundation/QSBehaviour.h"

class Tower;

class Map : public QSBehaviour {
public:
    DF_REFLECTED(Map);

    const engine::Ref<Tower>& blueTower() const { return _blueTower; }
    const engine::Ref<Tower>& redTower() const { return _redTower; }

protected:
    void Awake() override;

private:
    engine::Ref<Tower> _blueTower;
    // Not read by the game.
    engine::Ref<Tower> _redTower;
};
