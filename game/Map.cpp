#include "game/Map.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "tower/Player.h"
#include "tower/Tower.h"

DF_REFLECT(Map, "Map") {
    type.Base<QSBehaviour>();
    type.Field("_blueTower", &Map::_blueTower);
    type.Field("_redTower", &Map::_redTower);
}

void Map::Awake() {
    QSBehaviour::Awake();
    // A map built without the game scene (a tool, a test of the towers) has no operator to tell.
    if (player())
        player()->SetTower(_blueTower);
    else
        engine::Log::Warning("Map \"" + name() + "\": no player's operator to hand the blue tower to", this);
}
