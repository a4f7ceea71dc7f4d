#include "services/NoInternetManager.h"

#include "engine/assets/Reflect.h"
#include "engine/platform/Application.h"
#include "services/QSManager.h"

DF_REFLECT(NoInternetManager, "NoInternetManager") {
    type.Base<BaseManager>();
    type.Field("canvas", &NoInternetManager::canvas);
}

void NoInternetManager::Awake() {
    qsManager()->noInternetManager = this;
    canvas->SetActive(false);
}

void NoInternetManager::CheckInternet() {
    const bool offline =
        engine::Application::internetReachability() == engine::NetworkReachability::NotReachable;
    canvas->SetActive(offline);
}
