/*
 * Each Update works out from the fight whether the countdown shows, then writes the caption
 * straight into the text or, with an I18nElement, fills its placeholder. Visibility is settled
 * first, and a hidden countdown ends the update there. _shownSeconds carries the last number
 * between frames.
 */
#include "game/SuddenDeathUI.h"

#include <cmath>

#include "combat/FightManager.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "services/I18nElement.h"

DF_REFLECT(SuddenDeathUI, "SuddenDeathUI") {
    type.Base<QSBehaviour>();
    type.Field("_tCountdown", &SuddenDeathUI::_tCountdown);
}

// 9.2 seconds left shows 10 and 0.3 shows 1.
int SuddenDeathUI::Seconds(float left) { return static_cast<int>(std::ceil(left)); }

std::string SuddenDeathUI::Caption(float left) { return "Sudden death " + std::to_string(Seconds(left)); }

void SuddenDeathUI::Update() {
    if (!_tCountdown) return;
    const engine::Ref<FightManager>& fight = FightManager::Instance();
    const bool shown = fight && fight->started() && !fight->decided() && fight->suddenDeath().counting();
    engine::GameObject& object = _tCountdown->gameObject();
    if (object.activeSelf() != shown) object.SetActive(shown);
    if (!shown) {
        // No countdown reads -1, so the next one fills the placeholder even if it starts at the
        // number last shown.
        _shownSeconds = -1;
        return;
    }
    const float left = fight->suddenDeath().left();
    auto* element = object.GetComponent<I18nElement>();
    if (!element) {
        _tCountdown->text = Caption(left);
    } else if (Seconds(left) != _shownSeconds) {
        _shownSeconds = Seconds(left);
        element->SetPlaceholder(SECONDS, std::to_string(_shownSeconds));
    }
}
