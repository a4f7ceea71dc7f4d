/*
 * Shows how full the rival tower's pile is, as a bar and a percentage, while a level is played and
 * that tower is not open. Everything is read afresh each frame, after the usual updates.
 */
#include "game/RivalGauge.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "game/Game.h"
#include "tower/Tower.h"
#include "tower/TowerPile.h"

DF_REFLECT(RivalGauge, "RivalGauge") {
    type.Base<QSBehaviour>();
    type.Field("_holder", &RivalGauge::_holder);
    type.Field("_fill", &RivalGauge::_fill);
    type.Field("_label", &RivalGauge::_label);
}

int RivalGauge::PercentShown(float fill) {
    // Clamps first, then rounds to the nearest: 0.456 gives 46, and 1.3 gives 100.
    return static_cast<int>(std::lround(std::clamp(fill, 0.0f, 1.0f) * 100.0f));
}

void RivalGauge::LateUpdate() {
    if (!_holder) return;
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    const engine::Ref<Tower> tower = fight ? fight->RedTower : engine::Ref<Tower>();
    const bool dropping = tower && !tower->IsOpen() && game() && game()->state() == Game::States::Playing;
    if (_holder->activeSelf() != dropping) _holder->SetActive(dropping);
    if (!dropping) return;
    // Each new map brings another tower, so the pile is looked up again when the tower changes or
    // the pile is gone.
    if (_tower.TryGet() != tower.TryGet() || !_pile) {
        _tower = tower;
        _pile = engine::Ref<TowerPile>(tower->gameObject().GetComponentInChildren<TowerPile>());
        // No percentage equals -1, so the label is written anew.
        _shown = -1;
    }
    if (!_pile) return;
    const float fill = std::min(_pile->Fill(), 1.0f);
    if (_fill) {
        if (_fill->type == engine::ImageType::Simple) _fill->type = engine::ImageType::Filled;
        _fill->SetFillAmount(fill);
    }
    const int percent = PercentShown(fill);
    if (percent == _shown || !_label) return;
    _shown = percent;
    _label->text = std::to_string(percent) + "%";
}
