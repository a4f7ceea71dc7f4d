#pragma once
// The six slots of QSBehaviour's registry. The engine owns them (a module without phases), so
// each engine starts with every slot empty and no slot outlives the engine of its object.
#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"

class Game;
class DataManager;
class ResourcesManager;
class QSManager;
class Player;
class Cam;

struct QSRegistry final : engine::EngineModule {
    engine::Ref<Game> GAME;
    engine::Ref<DataManager> DATAMANAGER;
    engine::Ref<ResourcesManager> RESOURCESMANAGER;
    engine::Ref<QSManager> QSMANAGER;  // written only by QSBehaviour's creation step
    engine::Ref<Player> PLAYER;
    engine::Ref<Cam> CAM;
};
