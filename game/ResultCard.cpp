/*
 * Holds back the card of a result screen, then pops it in. It reads the state when enabled, which
 * works because Game stores the new state before it displays the menu.
 */
#include "game/ResultCard.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/Game.h"

DF_REFLECT(ResultCard, "ResultCard") {
    type.Base<QSBehaviour>();
    type.Field("delay", &ResultCard::delay);
    type.Field("_panel", &ResultCard::_panel);
    type.Field("_shade", &ResultCard::_shade);
}

void ResultCard::OnEnable() {
    // Only a result waits: the scene's first enabling (before any state) leaves the card be.
    const Game::States state = game() ? game()->state() : Game::States::None;
    if (state != Game::States::Win && state != Game::States::Lose) return;
    // No delay means the card appears at once, without being hidden first.
    if (delay <= 0) {
        Show();
        return;
    }
    if (_panel) _panel->SetActive(false);
    if (_shade) _shade->SetActive(false);
    InvokeCallback(
        delay, [this] { Show(); }, true);
}

void ResultCard::Show() {
    if (_shade) _shade->SetActive(true);
    if (!_panel) return;
    _panel->SetActive(true);
    engine::Transform& card = _panel->transform();
    // Finishes a pop still running, so two never drive the same scale.
    engine::tween::Kill(card, true);
    card.SetLocalScale(engine::Vector3(0.6f));
    engine::tween::LocalScale(card, engine::Vector3(1.0f), 0.35f)
        .SetEase(engine::tween::Ease::OutBack)
        .SetUpdate(true);
}
