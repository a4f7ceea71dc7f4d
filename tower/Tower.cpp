#include "tower/Tower.h"

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"
#include "tower/PinDoor.h"
#include "tower/SpawnTableSO.h"

namespace tween = engine::tween;

DF_REFLECT(Tower, "Tower") {
    type.Base<Entity>();
    type.Field("SpawnTable", &Tower::SpawnTable);
    type.Field("_collider2D", &Tower::_collider2D);
    type.Field("_blueFlag", &Tower::_blueFlag);
    type.Field("_redFlag", &Tower::_redFlag);
    type.Field("_tower", &Tower::_tower);
    type.Field("_pinDoor", &Tower::_pinDoor);
    type.Field("_floorDegree", &Tower::_floorDegree);
    type.Field("_floor", &Tower::_floor);
}

void Tower::Start() {
    _floor->gameObject().SetActive(false);
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    if (!fight) {
        engine::Log::Error("Tower \"" + name() + "\": no FightManager in the scene to register with", this);
        return;
    }
    fight->Register(*this);
    if (team == Team::Red) {
        if (_blueFlag) _blueFlag->SetActive(false);
        fight->RedTower = engine::Ref<Tower>(this);
    } else {
        if (_redFlag) _redFlag->SetActive(false);
        fight->BlueTower = engine::Ref<Tower>(this);
    }
}

void Tower::OnDestroy() {
    Entity::OnDestroy();
    if (const engine::Ref<FightManager>& fight = FightManager::Instance()) fight->Unregister(*this);
}

engine::Bounds Tower::GetBounds() const { return _collider2D->bounds(); }

void Tower::TakeDamages(const engine::Ref<Entity>& source, float damages) {
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    // Once the level's result is decided the fight is over: nothing hits a tower any more.
    if (fight && fight->decided()) return;
    Entity::TakeDamages(source, damages);
    if (health()->Value() > 0) return;
    if (fight) {
        fight->Decide(*this);
        return;
    }
    const engine::Ref<Game>& g = game();
    if (!g) return;
    if (team == Team::Red)
        g->Win();
    else
        g->Lose();
}

void Tower::KillzoneTriggered() {
    engine::Trace::Write("killzone", {{"team", engine::EnumToString(team)}});
    OnKillzoneTriggered.Invoke();
}

void Tower::OpenDoor() {
    _isOpen = true;
    _floor->gameObject().SetActive(true);
    if (_tower) tween::Fade(*_tower, 1.0f, 0.5f);
    _pinDoor->Open();
    tween::Kill(*_floor, false);
    tween::LocalRotate(*_floor, engine::Vector3(0, 0, _floorDegree), 0.25f)
        .SetUpdate(tween::UpdateType::Fixed);
}

void Tower::CloseDoor() {
    _isOpen = false;
    _floor->gameObject().SetActive(false);
    _pinDoor->Close();
    tween::Kill(*_floor, false);
    tween::LocalRotate(*_floor, engine::Vector3(0, 0, 0), 0.25f).SetUpdate(tween::UpdateType::Fixed);
}

void Tower::OpenCloseDoor() {
    if (_isOpen)
        CloseDoor();
    else
        OpenDoor();
}
