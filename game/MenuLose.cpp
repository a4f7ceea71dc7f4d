/*
 * Leads the retry button to Home, where Game rebuilds the map from the template remembered since
 * the level was lost.
 */
#include "game/MenuLose.h"

#include "engine/assets/Reflect.h"
#include "game/Game.h"
#include "game/PrevisionUI.h"
#include "game/ServiceLayer.h"

DF_REFLECT(MenuLose, "MenuLose") {
    type.Base<QSBehaviour>();
    type.Field("bRetry", &MenuLose::bRetry);
}

void MenuLose::Start() { bRetry->onClick.Add(this, &MenuLose::OnRetry); }

void MenuLose::OnRetry() {
    ServiceLayer::PlayEffect("Click");
    ServiceLayer::ShowInterstitial([] { game()->SetState(Game::States::Home); }, -1.0f, false);
}
