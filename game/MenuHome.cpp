/*
 * Connects the home screen's two buttons, one to the start of play and one to the settings.
 */
#include "game/MenuHome.h"

#include "engine/assets/Reflect.h"
#include "game/Game.h"
#include "game/ServiceLayer.h"

DF_REFLECT(MenuHome, "MenuHome") {
    type.Base<QSBehaviour>();
    type.Field("bPlay", &MenuHome::bPlay);
    type.Field("bSetting", &MenuHome::bSetting);
}

void MenuHome::Start() {
    bPlay->onClick.Add(this, &MenuHome::OnPlay);
    bSetting->onClick.Add(this, &MenuHome::OnSetting);
}

void MenuHome::OnPlay() {
    ServiceLayer::PlayEffect("Click");
    // The change to Playing is passed as a callback, so ServiceLayer decides when the level
    // begins.
    ServiceLayer::ShowInterstitial([] { game()->SetState(Game::States::Playing); }, -1.0f, false);
}

void MenuHome::OnSetting() {
    ServiceLayer::PlayEffect("Click");
    ServiceLayer::ShowSettings();
}

void MenuHome::LateUpdate() {
    if (!ServiceLayer::IsInterstitialOrRewardedVisible()) ServiceLayer::CheckInternet();
}
