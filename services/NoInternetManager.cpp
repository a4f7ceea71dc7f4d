/*
 * Shows or hides the no-internet panel to match the network state each time CheckInternet is
 * called. The panel's own active flag serves as the previous state.
 */
#include "services/NoInternetManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "services/QSManager.h"

DF_REFLECT(NoInternetManager, "NoInternetManager") {
    type.Base<BaseManager>();
    type.Field("canvas", &NoInternetManager::canvas);
}

void NoInternetManager::Awake() {
    qsManager()->noInternetManager = this;
    // Starting hidden means a first check with a network logs nothing, and one without logs once.
    canvas->SetActive(false);
}

void NoInternetManager::CheckInternet() {
    const bool offline =
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    // Logged on each change only: this runs every frame on the home screen.
    if (offline != canvas->activeSelf())
        engine::Log::Info(offline ? "[NoInternet] no network: the no-internet panel is shown"
                                  : "[NoInternet] network back: the no-internet panel is hidden");
    canvas->SetActive(offline);
}
