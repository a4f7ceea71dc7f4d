#include "game/SuddenDeathUI.h"

#include <cmath>

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

DF_REFLECT(SuddenDeathUI, "SuddenDeathUI") {
    type.Base<QSBehaviour>();
    type.Field("_tCountdown", &SuddenDeathUI::_tCountdown);
}

std::string SuddenDeathUI::Caption(float left) {
    return "Sudden death " + std::to_string(static_cast<int>(std::ceil(left)));
}

void SuddenDeathUI::Update() {
    if (!_tCountdown) return;
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    const bool shown = fight && fight->started() && !fight->decided() && fight->suddenDeath().counting();
    engine::GameObject& object = _tCountdown->gameObject();
    if (object.activeSelf() != shown) object.SetActive(shown);
    if (shown) _tCountdown->text = Caption(fight->suddenDeath().left());
}
