/*
 * OnEnable binds a bar to each tower of the current map, and LateUpdate writes the labels from the
 * towers that BindBar stored. Until a binding has succeeded a label is left untouched. Blue and
 * red share the same helpers, each with its own state.
 */
#include "game/TowerHealthHUD.h"

#include <cmath>
#include <string>

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/Game.h"
#include "game/HealthUI.h"
#include "game/Map.h"
#include "tower/Tower.h"

DF_REFLECT(TowerHealthHUD, "TowerHealthHUD") {
    type.Base<QSBehaviour>();
    type.Field("_iBlue", &TowerHealthHUD::_iBlue);
    type.Field("_iRed", &TowerHealthHUD::_iRed);
    type.Field("_tBlue", &TowerHealthHUD::_tBlue);
    type.Field("_tRed", &TowerHealthHUD::_tRed);
}

namespace {

void Label(engine::Text* text, int& shown, const engine::Ref<Tower>& tower) {
    if (!text || !tower) return;
    const int health = TowerHealthHUD::HealthShown(tower->health()->Value());
    // The text is rewritten only when the whole number changes. The cache starts at -1, which
    // HealthShown never returns, so the first value is written.
    if (health == shown) return;
    shown = health;
    text->text = std::to_string(health);
}

}  // namespace

int TowerHealthHUD::HealthShown(float health) {
    // Taking off 1e-4 before rounding up absorbs float error: 50.00005 shows 50, not 51, while 0.3
    // still shows 1.
    return health <= 0 ? 0 : static_cast<int>(std::ceil(health - 1e-4f));
}

void TowerHealthHUD::LateUpdate() {
    Label(_tBlue.TryGet(), _blueShown, _blueTower);
    Label(_tRed.TryGet(), _redShown, _redTower);
}

void TowerHealthHUD::OnEnable() { Rebind(); }

void TowerHealthHUD::Rebind() {
    if (!game() || !game()->map()) return;
    const Map& map = *game()->map();
    BindBar(gameObject(), _blueBar, _blueTower, map.blueTower(), _iBlue);
    BindBar(gameObject(), _redBar, _redTower, map.redTower(), _iRed);
}

void TowerHealthHUD::BindBar(engine::GameObject& owner, engine::Ref<HealthUI>& bar, engine::Ref<Tower>& bound,
                             const engine::Ref<Tower>& tower, const engine::Ref<engine::Image>& fill) {
    if (!tower || !fill) return;
    // Showing the screen again on the same map keeps the bar; a different tower gets a new one.
    if (bar && bound && bound.TryGet() == tower.TryGet()) return;
    if (bar) engine::Object::Destroy(*bar);
    HealthUI* made = owner.AddComponent<HealthUI>();
    made->Bind(engine::Ref<Entity>(tower.TryGet()), fill);
    bar = engine::Ref<HealthUI>(made);
    bound = tower;
}
