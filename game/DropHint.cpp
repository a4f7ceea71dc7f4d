/*
 * Decides each frame whether the hand shows and, while it does, swings it sideways around its rest
 * position.
 */
#include "game/DropHint.h"

#include <cmath>

#include "engine/assets/Reflect.h"
#include "engine/core/Time.h"
#include "game/DataManager.h"
#include "game/Game.h"
#include "tower/Player.h"

DF_REFLECT(DropHint, "DropHint") {
    type.Base<QSBehaviour>();
    type.Field("level", &DropHint::level);
    type.Field("reach", &DropHint::reach);
    type.Field("period", &DropHint::period);
    type.Field("_hand", &DropHint::_hand);
}

void DropHint::LateUpdate() {
    if (!_hand) return;
    if (!_restKnown) {
        // Taken once, before the first move; reading it again later would include the swing and
        // let the hand drift.
        _rest = _hand->anchoredPosition();
        _restKnown = true;
    }
    const engine::Ref<Player>& p = player();
    const bool show = p && p->currentBall && p->dropsThisLevel() == 0 && game() &&
                      game()->state() == Game::States::Playing && dataManager() &&
                      dataManager()->GetLevel() == level;
    engine::GameObject& hand = _hand->gameObject();
    if (hand.activeSelf() != show) hand.SetActive(show);
    if (!show || period <= 0) return;
    // One full sine per period: with period 1.6 and reach 260, a quarter turn (0.4 s) puts the
    // hand 260 units to the right.
    const float phase = std::sin(engine::Time::realtimeSinceStartup() * 6.2831853f / period);
    _hand->SetAnchoredPosition({_rest.x + reach * phase, _rest.y});
}
