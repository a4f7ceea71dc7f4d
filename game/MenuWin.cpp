/*
 * Leads the next button to Home. The level and the map choice were already moved on when Win was
 * entered.
 */
#include "game/MenuWin.h"

#include "engine/assets/Reflect.h"
#include "game/Game.h"
#include "game/PrevisionUI.h"
#include "game/ServiceLayer.h"

DF_REFLECT(MenuWin, "MenuWin") {
    type.Base<QSBehaviour>();
    type.Field("bNext", &MenuWin::bNext);
}

void MenuWin::Start() { bNext->onClick.Add(this, &MenuWin::OnNext); }

void MenuWin::OnNext() {
    ServiceLayer::PlayEffect("Click");
    ServiceLayer::ShowInterstitial([] { game()->SetState(Game::States::Home); }, -1.0f, false);
}
