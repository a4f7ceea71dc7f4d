/*
 * Leads the back button to the Home state. The change is handed to the interstitial step as a
 * callback, not made by the click handler itself.
 */
#include "game/MenuGame.h"

#include "engine/assets/Reflect.h"
#include "game/Game.h"
#include "game/PrevisionUI.h"
#include "game/ServiceLayer.h"

DF_REFLECT(MenuGame, "MenuGame") {
    type.Base<QSBehaviour>();
    type.Field("bBack", &MenuGame::bBack);
    type.Field("previsionUI", &MenuGame::previsionUI);
}

void MenuGame::Start() { bBack->onClick.Add(this, &MenuGame::OnBack); }

void MenuGame::OnBack() {
    ServiceLayer::PlayEffect("Click");
    ServiceLayer::ShowInterstitial([] { game()->SetState(Game::States::Home); }, -1.0f, false);
}
